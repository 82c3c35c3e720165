/*
 * Gives each test its own X server, a client on it and temporary folders, and saves the screen at
 * the first failed check. SetUp builds in order of need: the test's name, the failure listener,
 * the server, then the client. TearDown takes the listener away first and drops the client before
 * the server it is connected to. Captures are named after the test, program logs by a running
 * number.
 */
#include "tests/xsession/x_session_test.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace xs {

class XSessionTest::FailureShot : public testing::EmptyTestEventListener {
public:
    explicit FailureShot(XSessionTest& test) : test(test) {}

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed() || taken || !test.client || !test.client->Connected())
            return;
        // Set before the capture, so that a failure reported while saving does not start another
        // one.
        taken = true;
        const std::string path = test.SaveScreen("at-failure");
        if (!path.empty())
            std::printf("The screen at the first failure: %s\n", path.c_str());
    }

private:
    XSessionTest& test;
    bool taken = false;
};

void XSessionTest::SetUp()
{
    // GoogleTest holds its lock while it reports a failure, so the name is
    // taken now, not at the failure.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    testName = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterized tests have slashes in their names, as in "Sizes/WindowTest.Opens/0", which
    // would act as folders in the capture's path.
    std::replace(testName.begin(), testName.end(), '/', '_');
    shot = new FailureShot(*this);
    testing::UnitTest::GetInstance()->listeners().Append(shot);
    server = std::make_unique<XServer>();
    if (server->NotInstalled())
        GTEST_SKIP() << server->Problem();
    ASSERT_TRUE(server->Running()) << server->Problem();
    client = std::make_unique<XClient>(server->Display());
    ASSERT_TRUE(client->Connected()) << client->Problem();
    ASSERT_FALSE(home.path().empty());
    ASSERT_FALSE(logs.path().empty());
}

void XSessionTest::TearDown()
{
    // Release takes the listener off the list and hands back its ownership, so it is deleted here.
    // It refers to this fixture and must not outlive it.
    delete testing::UnitTest::GetInstance()->listeners().Release(shot);
    shot = nullptr;
    client.reset();
    server.reset();
}

ProgramRun XSessionTest::Run(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory, const std::vector<std::string>& extra,
                             const std::string& name)
{
    ProgramOptions options;
    options.program = program;
    options.arguments = arguments;
    options.environment = SessionEnvironment(server->Display(), home.path(), extra);
    options.workingDirectory = workingDirectory.empty() ? home.path() : workingDirectory;
    const std::string base = name.empty() ? std::filesystem::path(program).filename().string() : name;
    // Numbered, so that a program started twice keeps both logs.
    options.logPrefix = logs.Path(std::to_string(++runs) + "-" + base);
    return ProgramRun(options);
}

std::string XSessionTest::SaveCapture(const RgbImage& image, const std::string& label)
{
    const char* chosen = std::getenv("TESSVALE_CAPTURES");
    const std::filesystem::path folder = chosen && *chosen ? chosen : "xwindow-captures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (testName + "-" + label + ".png")).string();
    return SavePng(image, path) ? std::filesystem::absolute(path).string() : "";
}

} // namespace xs
