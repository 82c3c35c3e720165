/*
 * Points standard error at /dev/null and later back through a saved duplicate, flushing before
 * each switch so that buffered text goes where it was meant to.
 */
#include "platform/stderr_silencer.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

StderrSilencer::StderrSilencer()
{
    std::fflush(stderr);
    const int nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nullFd < 0)
        return;
    savedFd = dup(STDERR_FILENO);
    if (savedFd >= 0)
        dup2(nullFd, STDERR_FILENO);
    close(nullFd);
}

StderrSilencer::~StderrSilencer()
{
    if (savedFd < 0)
        return;
    std::fflush(stderr);
    dup2(savedFd, STDERR_FILENO);
    close(savedFd);
}
