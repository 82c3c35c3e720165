#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xs {

// The one place where the harness starts a process. The child gets its own
// process group (so that a kill reaches what it starts in turn) and is sent
// `deathSignal` when the thread that started it ends: a test process killed
// by CTest's timeout takes its X server and programs with it.
struct SpawnRequest {
    std::string program; // a path, or a name looked up in PATH
    std::vector<std::string> arguments;
    std::optional<std::vector<std::string>> environment; // NAME=value; nothing: this process's own
    std::string workingDirectory; // "": this process's own
    int stdoutFd = -1; // -1: /dev/null
    int stderrFd = -1;
    int keepFd = -1; // one more descriptor the child inherits under its own number
    int deathSignal = 0;
};

struct Spawned {
    pid_t pid = -1;     // -1 when the program could not be started
    std::string problem; // why not: "cannot run 'x': No such file or directory"
};

Spawned Spawn(const SpawnRequest& request);

// The full path of an executable found in PATH, "" when there is none.
std::string FindInPath(const std::string& name);

} // namespace xs
