#include "app/whole_text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/replace_file.h"

namespace {

bool WriteAll(int fd, const std::string& content)
{
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

} // namespace

bool WriteWholeTextFile(const std::string& path, const std::string& content)
{
    ReplaceFile replacement(path);
    if (!replacement.Ok())
        return false;
    const int fd = open(replacement.TempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, content);
    const bool closed = close(fd) == 0;
    return written && closed && replacement.Commit();
}
