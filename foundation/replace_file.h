#pragma once

#include <string>

// Replaces a user's file only whole. A writer puts the new content into a
// temporary file next to the target (same folder, so the final rename stays on
// one file system) and calls Commit once it has checked what it wrote. Commit
// gives the temporary the target's permissions (or the usual ones for a new
// file) and renames it over the target. Anything short of a successful Commit
// removes the temporary and leaves the target exactly as it was.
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
    bool Ok() const { return !tempPath.empty(); }
    const std::string& TempPath() const { return tempPath; }
    // The file that Commit replaces (a link's target already followed).
    const std::string& Target() const { return target; }

    // Flushes the temporary to disk and renames it over the target.
    bool Commit();

    // Removes the temporary; the target is untouched.
    void Abandon();

private:
    std::string target;
    std::string tempPath;
};
