/*
 * Runs the tests headless by default and creates the QApplication only when a test asks for it.
 */
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "tests/platform/application.h"

namespace {

// QApplication keeps a reference to the count, so both values have to outlive it.
int savedArgc = 1;
char** savedArgv = nullptr;
std::unique_ptr<QApplication> application;

} // namespace

void EnsureApplication()
{
    if (!QCoreApplication::instance())
        application = std::make_unique<QApplication>(savedArgc, savedArgv);
}

int main(int argc, char** argv)
{
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    const int result = RUN_ALL_TESTS();
    // Destroyed here, before main returns, not during static destruction.
    application.reset();
    return result;
}
