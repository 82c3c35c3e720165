#include "foundation/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask()
{
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

ReplaceFile::ReplaceFile(const std::string& path) : target(path)
{
    if (target.empty() || target.back() == '/')
        return;

    struct stat link {};
    if (lstat(target.c_str(), &link) == 0) {
        // A link is followed, so that the file it names is what gets the new
        // content (replacing the link itself would leave that file as it was).
        if (S_ISLNK(link.st_mode)) {
            char* resolved = realpath(target.c_str(), nullptr);
            if (!resolved)
                return;
            target = resolved;
            std::free(resolved);
        }
        // Only a regular file the user may write to is replaced: a device, a
        // folder or a write-protected photo is left alone.
        struct stat old {};
        if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0) {
            return;
        }
    }

    // A short fixed name: the temporary must be legal wherever the target is.
    std::string pattern = FolderOf(target) + "/.tessvale-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    if (fd < 0)
        return;
    close(fd);
    tempPath.assign(buffer.data());
}

ReplaceFile::~ReplaceFile()
{
    Abandon();
}

void ReplaceFile::Abandon()
{
    if (!tempPath.empty()) {
        unlink(tempPath.c_str());
        tempPath.clear();
    }
}

bool ReplaceFile::Commit()
{
    if (tempPath.empty())
        return false;

    // mkstemp makes the file private; give it what the old file had, or what
    // a newly created file would get.
    struct stat old {};
    mode_t mode = (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
                      ? (old.st_mode & 07777)
                      : (0666 & ~CurrentUmask());

    int fd = open(tempPath.c_str(), O_RDONLY);
    if (fd < 0) {
        Abandon();
        return false;
    }
    bool flushed = fchmod(fd, mode) == 0 && fsync(fd) == 0;
    close(fd);
    if (!flushed || rename(tempPath.c_str(), target.c_str()) != 0) {
        Abandon();
        return false;
    }
    tempPath.clear();
    return true;
}
