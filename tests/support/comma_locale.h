#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

// Makes the process run in a locale whose decimal point is a comma, as Qt's
// application object does for a German user: de_DE.UTF-8 is built with
// localedef into a temporary folder (a fresh machine has no such locale
// installed) and switched on with setlocale. The C locale comes back when
// the object goes.
//
// Failure() is empty when the locale took and printf really writes "1,5";
// otherwise it says why. Tests assert on it: a test that silently ran in the
// C locale would prove nothing.
class CommaLocale {
public:
    CommaLocale()
    {
        const std::string built = folder.Path("de_DE.UTF-8");
        const std::string log = folder.Path("localedef.log");
        const std::string command = "localedef -i de_DE -f UTF-8 '" + built + "' >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        if (!std::filesystem::exists(built + "/LC_NUMERIC")) {
            failure = "localedef did not build de_DE.UTF-8 (status " + std::to_string(status) +
                      "; it needs Debian's locales package): " + ReadWholeFile(log);
            return;
        }
        setenv("LOCPATH", folder.path().c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            failure = "setlocale(LC_ALL, \"de_DE.UTF-8\") refused the locale built in " + folder.path();
            return;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        if (std::string(text) != "1,5")
            failure = std::string("the locale took, but printf wrote ") + text + " rather than 1,5";
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    const std::string& Failure() const { return failure; }

private:
    TempDir folder;
    std::string failure;
};
