#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/xsession/program_run.h"
#include "tests/xsession/x_client.h"
#include "tests/xsession/x_server.h"

namespace xs {

// A fixture for tests of real windows: a server of the test's own, a client
// on it, and a home folder for the programs it starts. The test is skipped
// when Xvfb is not installed, and fails when the server does not start for
// any other reason. The first failed check of a test saves a screenshot of
// the whole screen at that moment (while the test's programs still run) in
// the capture folder, to be looked at.
class XSessionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    XServer& Server() { return *server; }
    XClient& X() { return *client; }
    // HOME and XDG_RUNTIME_DIR of every program started here.
    const TempDir& Home() const { return home; }

    // Starts `program` in the session (SessionEnvironment plus `extra`), in
    // `workingDirectory` ("" for the home folder). Its output goes to a
    // folder of its own (not the home, where a file dialog would list it),
    // named by `name` ("" for the program's file name).
    ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory = "", const std::vector<std::string>& extra = {},
                   const std::string& name = "");

    // Saves a capture for a person to look at, as
    // "<capture folder>/<suite>.<test>-<label>.png", and returns its full
    // path ("" when it could not be written). The folder is $TESSVALE_CAPTURES,
    // else "xwindow-captures" in the current directory.
    std::string SaveCapture(const RgbImage& image, const std::string& label);
    std::string SaveScreen(const std::string& label) { return SaveCapture(client->CaptureScreen(), label); }

private:
    class FailureShot;
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> client;
    TempDir home;
    TempDir logs;
    std::string testName; // "<suite>.<test>"
    int runs = 0;
    FailureShot* shot = nullptr; // owned by GoogleTest's listener list while the test runs
};

} // namespace xs
