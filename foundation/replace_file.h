#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/early_write_back.h"

// Replaces a user's file only whole. A writer puts the new content into a
// temporary file next to the target (same folder, so the final rename stays on
// one file system), through the descriptor that created it, and calls Commit
// once it has checked what it wrote. Commit gives the temporary the target's
// permissions (a new file keeps what its creation gave it: 0666 less the
// umask), flushes it to disk and renames it over the target. Anything short
// of a successful Commit removes the temporary and leaves the target exactly
// as it was.
//
// The folder is opened once and every later step works inside it by
// descriptor, and the temporary is written and flushed through the one
// descriptor that created it: no name is looked up again that someone else
// could have replaced in between. A process ended by SIGHUP, SIGINT or SIGTERM
// while a temporary exists removes it first (for signals whose action was the
// default; the signal then ends the process as before).
//
// A target that is a symbolic link is followed: the file it names is
// replaced. An existing target that is not a regular file, or that the user
// may not write to, is refused (Ok is false).
class ReplaceFile {
public:
    explicit ReplaceFile(const std::string& path);
    ~ReplaceFile();

    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // False when the target is refused or no temporary file could be created
    // (missing or unwritable folder).
    bool Ok() const { return descriptor >= 0; }
    const std::string& TempPath() const { return tempPath; }
    // The temporary, open for reading and writing, until Commit or Abandon.
    int Descriptor() const { return descriptor; }
    // The file that Commit replaces (a link's target already followed).
    const std::string& Target() const { return target; }

    // Why the last step failed: the system's text for the error of the call
    // that failed ("Permission denied", "No space left on device"), or a short
    // plain reason ("Is a directory", "Not a regular file"); empty while
    // nothing has failed.
    const std::string& Reason() const { return reason; }

    // Appends n bytes to the temporary through its descriptor, handing them
    // to the disk already as the file grows; false, with Reason set, when
    // they could not all be written.
    bool Write(const void* data, size_t n);

    // Flushes the temporary to disk and renames it over the target.
    bool Commit();

    // Removes the temporary; the target is untouched.
    void Abandon();

private:
    void Fail(int errorNumber);

    std::string target;
    std::string tempPath;
    std::string targetName; // the names inside the folder
    std::string tempName;
    std::string reason;
    int folder = -1;
    int descriptor = -1;
    int cleanupSlot = -1; // where an interrupt finds the temporary
    int64_t appended = 0; // bytes that Write put into the temporary
    EarlyWriteBack writeBack{-1};
};
