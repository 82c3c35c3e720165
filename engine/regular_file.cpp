#include "engine/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const char* path)
{
    struct stat info {};
    // Asked by name first, so that a device is never opened at all; asked
    // again of the open file, which is what is read.
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return;
    }
    descriptor = fd;
    size = int64_t(info.st_size);
}

RegularFile::~RegularFile()
{
    if (descriptor >= 0)
        close(descriptor);
}

size_t RegularFile::ReadUpTo(uint64_t offset, void* buffer, size_t n) const
{
    if (descriptor < 0 || offset >= uint64_t(size))
        return 0;
    size_t done = 0;
    while (done < n) {
        const ssize_t got = pread(descriptor, static_cast<char*>(buffer) + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

bool RegularFile::ReadAt(uint64_t offset, void* buffer, size_t n) const
{
    return ReadUpTo(offset, buffer, n) == n;
}
