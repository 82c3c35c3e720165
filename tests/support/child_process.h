#pragma once

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a child process and answers its exit code (-1 when a
// signal ended it). The child leaves without cleaning anything up.
inline int InChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same in a child whose files cannot grow past `bytes`: a write beyond
// fails (EFBIG) as it would on a full disk, which permissions cannot make
// happen for tests that run as root. The limit ends with the child.
inline int InChildWritingAtMost(rlim_t bytes, const std::function<int()>& body)
{
    return InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        return body();
    });
}
