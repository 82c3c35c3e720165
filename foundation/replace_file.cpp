#include "foundation/replace_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/system_error.h"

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

// --- Removal of the temporaries when a signal ends the process ---
//
// Each live temporary has a slot holding its folder's descriptor and its
// name; the handler, which may run at any moment on any thread, only reads
// slots that are completely filled (state kArmed) and calls unlinkat, which
// is safe in a signal handler.

constexpr int kFree = 0, kFilling = 1, kArmed = 2;

struct PendingTemporary {
    std::atomic<int> state{kFree};
    int folder = -1;
    char name[32] = {};
};

constexpr int kSlots = 64; // more saves at once than this go without the cleanup
PendingTemporary pending[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");

constexpr int kCleanedSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void RemovePendingTemporaries(int signal)
{
    const int savedErrno = errno;
    for (PendingTemporary& slot : pending)
        if (slot.state.load(std::memory_order_acquire) == kArmed)
            unlinkat(slot.folder, slot.name, 0);
    errno = savedErrno;
    // The handler was reset to the default on entry (SA_RESETHAND): raised
    // again, the signal ends the process as it would have without us.
    raise(signal);
}

// Installed with each temporary, for each signal that has its default
// action then: a signal that the program ignores or handles itself is left
// as it is.
void InstallCleanupHandler()
{
    for (int signal : kCleanedSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = RemovePendingTemporaries;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

int ArmCleanup(int folder, const std::string& name)
{
    if (name.size() >= sizeof(PendingTemporary::name))
        return -1;
    InstallCleanupHandler();
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!pending[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        pending[i].folder = folder;
        std::memcpy(pending[i].name, name.c_str(), name.size() + 1);
        pending[i].state.store(kArmed, std::memory_order_release);
        return i;
    }
    return -1;
}

void DisarmCleanup(int& slot)
{
    if (slot >= 0)
        pending[slot].state.store(kFree, std::memory_order_release);
    slot = -1;
}

// A short fixed prefix and six random letters or digits: the name must be
// legal wherever the target is.
std::string TemporaryName()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        unsigned mix = unsigned(getpid()) * 2654435761u + counter.fetch_add(1) * 40503u + unsigned(time(nullptr));
        for (unsigned char& byte : random) {
            mix = mix * 1103515245u + 12345u;
            byte = (unsigned char)(mix >> 16);
        }
    }
    std::string name = ".tessvale-";
    for (unsigned char byte : random)
        name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

ReplaceFile::ReplaceFile(const std::string& path) : target(path)
{
    if (target.empty() || target.back() == '/') {
        Fail(target.empty() ? ENOENT : EISDIR);
        return;
    }

    struct stat link {};
    if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link is followed, so that the file it names is what gets the new
        // content (replacing the link itself would leave that file as it was).
        char* resolved = realpath(target.c_str(), nullptr);
        if (!resolved) {
            Fail(errno);
            return;
        }
        target = resolved;
        std::free(resolved);
    }
    targetName = BaseNameOf(target);
    folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        Fail(errno);
        return;
    }

    // Only a regular file the user may write to is replaced: a device, a
    // folder or a write-protected photo is left alone.
    struct stat old {};
    if (fstatat(folder, targetName.c_str(), &old, 0) == 0) {
        if (S_ISDIR(old.st_mode)) {
            Fail(EISDIR);
            return;
        }
        if (!S_ISREG(old.st_mode)) {
            reason = "Not a regular file";
            return;
        }
        if (faccessat(folder, targetName.c_str(), W_OK, 0) != 0) {
            Fail(errno);
            return;
        }
    } else if (errno != ENOENT) {
        Fail(errno);
        return;
    }

    // Created with 0666, so that the kernel applies the umask; O_EXCL never
    // opens a file (or follows a link) that was already there. The cleaned
    // signals wait while the file exists without its cleanup slot.
    sigset_t cleaned, previous;
    sigemptyset(&cleaned);
    for (int signal : kCleanedSignals)
        sigaddset(&cleaned, signal);
    pthread_sigmask(SIG_BLOCK, &cleaned, &previous);
    int failure = 0;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        const std::string name = TemporaryName();
        descriptor = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        failure = errno;
        if (descriptor >= 0)
            tempName = name;
        else if (failure != EEXIST)
            break;
    }
    if (descriptor >= 0)
        cleanupSlot = ArmCleanup(folder, tempName);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor < 0) {
        Fail(failure);
        return;
    }
    tempPath = FolderOf(target) + "/" + tempName;
    writeBack = EarlyWriteBack(descriptor);
}

ReplaceFile::~ReplaceFile()
{
    Abandon();
    if (folder >= 0)
        close(folder);
}

void ReplaceFile::Fail(int errorNumber)
{
    reason = SystemErrorText(errorNumber);
}

void ReplaceFile::Abandon()
{
    if (descriptor < 0)
        return;
    // The name goes only while it is still this temporary's.
    struct stat mine {}, there {};
    if (fstat(descriptor, &mine) == 0 && fstatat(folder, tempName.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(mine, there))
        unlinkat(folder, tempName.c_str(), 0);
    DisarmCleanup(cleanupSlot);
    close(descriptor);
    descriptor = -1;
    tempPath.clear();
}

bool ReplaceFile::Write(const void* data, size_t n)
{
    if (descriptor < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t written = write(descriptor, bytes, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Fail(written < 0 ? errno : EIO);
            return false;
        }
        bytes += written;
        n -= size_t(written);
        appended += written;
    }
    writeBack.WrittenUpTo(appended);
    return true;
}

bool ReplaceFile::Commit()
{
    if (descriptor < 0)
        return false;

    // A replaced file keeps its permissions.
    struct stat old {}, mine {}, there {};
    if (fstatat(folder, targetName.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode) &&
        fchmod(descriptor, old.st_mode & 07777) != 0) {
        Fail(errno);
        Abandon();
        return false;
    }
    if (fsync(descriptor) != 0 || fstat(descriptor, &mine) != 0) {
        Fail(errno);
        Abandon();
        return false;
    }
    // Only this temporary goes over the target, never a file that took its
    // name in the meantime.
    if (fstatat(folder, tempName.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(mine, there)) {
        reason = "The temporary file was replaced by another program";
        Abandon();
        return false;
    }
    if (renameat(folder, tempName.c_str(), folder, targetName.c_str()) != 0) {
        Fail(errno);
        Abandon();
        return false;
    }
    DisarmCleanup(cleanupSlot);
    // The new name is made durable too; the content already is.
    fsync(folder);
    close(descriptor);
    descriptor = -1;
    tempPath.clear();
    return true;
}
