/*
 * Checks ReplaceFile, which writes new content to a temporary file beside the target and puts it
 * in the target's place on Commit(). The constructor decides whether the target may be replaced,
 * Ok() and Reason() report that, and content goes in through Write() or the temporary's path.
 * Without a successful Commit() the target keeps its old content. Several tests put the object in
 * an inner block so that its destructor has run before they count files or read permissions.
 */
#include "foundation/replace_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Counts the direct entries of the folder, including subfolders and dangling links but not what
// subfolders contain. A temporary left behind shows up as one too many.
size_t FilesIn(const std::string& folder)
{
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReplaceFileTest, CommitReplacesTheTargetAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string target = dir.Path("photo.jpg");
    WriteWholeFile(target, "old");
    // 0640 is not what a new file gets under the usual umask of 022, so finding it after the
    // commit shows that it was carried over from the old file.
    chmod(target.c_str(), 0640);
    {
        ReplaceFile replacement(target);
        ASSERT_TRUE(replacement.Ok());
        // The temporary must be in the target's own folder, because a rename cannot cross file
        // systems.
        EXPECT_EQ(std::filesystem::path(replacement.TempPath()).parent_path(), dir.path());
        WriteWholeFile(replacement.TempPath(), "new content");
        // Until Commit() a reader of the target still sees the complete old content.
        EXPECT_EQ(ReadWholeFile(target), "old");
        EXPECT_TRUE(replacement.Commit());
    }
    EXPECT_EQ(ReadWholeFile(target), "new content");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ReplaceFileTest, WithoutCommitTheTargetStaysAndTheTemporaryGoes)
{
    TempDir dir;
    const std::string target = dir.Path("photo.jpg");
    WriteWholeFile(target, "old");
    {
        ReplaceFile replacement(target);
        ASSERT_TRUE(replacement.Ok());
        WriteWholeFile(replacement.TempPath(), "half");
    }
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ReplaceFileTest, NewFileGetsOrdinaryPermissions)
{
    TempDir dir;
    const std::string target = dir.Path("new.tif");
    // Set explicitly so that the result does not depend on the environment: a new file asks for
    // 0666, and 0666 without 022 is 0644.
    mode_t old = umask(022);
    {
        ReplaceFile replacement(target);
        ASSERT_TRUE(replacement.Ok());
        WriteWholeFile(replacement.TempPath(), "x");
        EXPECT_TRUE(replacement.Commit());
    }
    umask(old);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(ReplaceFileTest, MissingFolderOrEmptyNameIsNotOk)
{
    TempDir dir;
    // The last target ends in a slash and so names no file in an existing folder.
    for (const std::string& target : {dir.Path("no/such/folder/x.jpg"), std::string(), dir.path() + "/"}) {
        SCOPED_TRACE(target);
        ReplaceFile replacement(target);
        EXPECT_FALSE(replacement.Ok());
        // Commit() may be called on an object that is not Ok() and just returns false.
        EXPECT_FALSE(replacement.Commit());
    }
}

TEST(ReplaceFileTest, TargetsThatAreNotPlainWritableFilesAreRefused)
{
    TempDir dir;
    const std::string folder = dir.Path("taken");
    std::filesystem::create_directory(folder);
    WriteWholeFile(folder + "/inside", "keep");
    std::filesystem::create_symlink(dir.Path("nowhere"), dir.Path("dangling"));
    std::vector<std::string> refused = {folder, "/dev/null", dir.Path("dangling")};
    const std::string locked = dir.Path("locked.jpg");
    WriteWholeFile(locked, "protected");
    // A rename needs write permission on the folder and not on the file, so it would succeed here.
    // The refusal has to come from a check of the target's own permissions.
    chmod(locked.c_str(), 0444);
    if (geteuid() != 0) // root may write anything, so the protection means nothing to it
        refused.push_back(locked);
    for (const std::string& target : refused) {
        SCOPED_TRACE(target);
        ReplaceFile replacement(target);
        EXPECT_FALSE(replacement.Ok());
        EXPECT_FALSE(replacement.Commit());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadWholeFile(folder + "/inside"), "keep");
    EXPECT_EQ(ReadWholeFile(locked), "protected");
    EXPECT_EQ(FilesIn(dir.path()), 3u); // taken, dangling, locked.jpg
}

TEST(ReplaceFileTest, ALinkIsFollowedToTheFileItNames)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path("real"));
    const std::string photo = dir.Path("real/photo.jpg");
    WriteWholeFile(photo, "old");
    std::filesystem::create_symlink(photo, dir.Path("link.jpg"));
    {
        ReplaceFile replacement(dir.Path("link.jpg"));
        ASSERT_TRUE(replacement.Ok());
        // The temporary belongs beside the real file. Renaming onto the link's own path would
        // replace the link with a plain file and leave the photo unchanged.
        EXPECT_EQ(std::filesystem::path(replacement.TempPath()).parent_path(), dir.Path("real"));
        WriteWholeFile(replacement.TempPath(), "new");
        EXPECT_TRUE(replacement.Commit());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.jpg")));
    EXPECT_EQ(ReadWholeFile(photo), "new");
    EXPECT_EQ(FilesIn(dir.Path("real")), 1u);
}

TEST(ReplaceFileTest, FailedCommitLeavesTheTargetAlone)
{
    TempDir dir;
    const std::string target = dir.Path("photo.jpg");
    WriteWholeFile(target, "old");
    ReplaceFile replacement(target);
    ASSERT_TRUE(replacement.Ok());
    std::remove(replacement.TempPath().c_str()); // the temporary is gone before the rename
    EXPECT_FALSE(replacement.Commit());
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ReplaceFileTest, LongestLegalNameCanBeReplaced)
{
    TempDir dir;
    // 251 + 4 characters reach the usual limit for one file name, so the temporary's name cannot
    // be the target's name with something added.
    const std::string target = dir.Path(std::string(251, 'n') + ".jpg"); // 255 bytes
    WriteWholeFile(target, "old");
    ReplaceFile replacement(target);
    ASSERT_TRUE(replacement.Ok());
    WriteWholeFile(replacement.TempPath(), "new");
    EXPECT_TRUE(replacement.Commit());
    EXPECT_EQ(ReadWholeFile(target), "new");
}

TEST(ReplaceFileTest, TheUmaskIsLeftAsItIsAndAppliedByTheKernel)
{
    TempDir dir;
    const mode_t old = umask(077);
    {
        ReplaceFile replacement(dir.Path("private.jpg"));
        ASSERT_TRUE(replacement.Ok());
        // The umask can be read only by setting it. Setting 077 again returns the current value
        // and leaves it as it was.
        EXPECT_EQ(umask(077), mode_t(077)); // not changed to learn it
        ASSERT_TRUE(replacement.Write("x", 1));
        EXPECT_TRUE(replacement.Commit());
    }
    umask(old);
    struct stat info {};
    ASSERT_EQ(stat(dir.Path("private.jpg").c_str(), &info), 0);
    // The target did not exist before, so there are no permissions to keep: 0666 without 077 is
    // 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ReplaceFileTest, ContentGoesThroughTheDescriptorAndAReplacedTemporaryIsNotCommitted)
{
    TempDir dir;
    const std::string target = dir.Path("photo.jpg");
    const std::string victim = dir.Path("other.txt");
    WriteWholeFile(target, "old");
    WriteWholeFile(victim, "someone else's");
    ReplaceFile replacement(target);
    ASSERT_TRUE(replacement.Ok());
    ASSERT_GE(replacement.Descriptor(), 0);
    ASSERT_TRUE(replacement.Write("new", 3));
    // The bytes are visible through the path before Commit(), so Write() does not hold them back
    // in a buffer.
    EXPECT_EQ(ReadWholeFile(replacement.TempPath()), "new");
    // Another program puts a link to its own file in the temporary's place.
    const std::string temp = replacement.TempPath();
    // The descriptor still refers to the unlinked file while the path now leads to the victim.
    // Commit() has to notice that the two differ; trusting the path would put the link in the
    // target's place.
    ASSERT_EQ(unlink(temp.c_str()), 0);
    std::filesystem::create_symlink(victim, temp);
    EXPECT_FALSE(replacement.Commit());
    EXPECT_EQ(replacement.Reason(), "The temporary file was replaced by another program");
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(ReadWholeFile(victim), "someone else's");
    EXPECT_TRUE(std::filesystem::is_symlink(temp)); // not ours to remove
}

TEST(ReplaceFileTest, RefusalsSayWhy)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path("folder"));
    WriteWholeFile(dir.Path("plain"), "x");
    // The first three reasons are the system's own error texts for the failed path; the device
    // exists and can be opened, so its refusal needs a text of its own.
    const struct {
        std::string target;
        const char* reason;
    } cases[] = {
        {dir.Path("no/such/x.jpg"), "No such file or directory"},
        {dir.Path("plain/x.jpg"), "Not a directory"},
        {dir.Path("folder"), "Is a directory"},
        {"/dev/null", "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ReplaceFile replacement(c.target);
        EXPECT_FALSE(replacement.Ok());
        EXPECT_EQ(replacement.Reason(), c.reason);
    }
}

} // namespace
