// The main of the test programs that open windows: the application object is
// made on first need and destroyed after the last test, so that a test of
// what happens without one can run first.

#include <gtest/gtest.h>

#include "platform/test_desktop.h"
#include "resources/program_resources.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    InstallProgramResources();
    const int result = RUN_ALL_TESTS();
    EndTestApplication();
    return result;
}
