#include "foundation/replace_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

size_t FilesIn(const std::string& folder)
{
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReplaceFileTest, CommitReplacesTheTargetAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string target = dir.Path("photo.jpg");
    WriteWholeFile(target, "old");
    chmod(target.c_str(), 0640);
    {
        ReplaceFile replacement(target);
        ASSERT_TRUE(replacement.Ok());
        EXPECT_EQ(std::filesystem::path(replacement.TempPath()).parent_path(), dir.path());
        WriteWholeFile(replacement.TempPath(), "new content");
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
    for (const std::string& target : {dir.Path("no/such/folder/x.jpg"), std::string(), dir.path() + "/"}) {
        SCOPED_TRACE(target);
        ReplaceFile replacement(target);
        EXPECT_FALSE(replacement.Ok());
        EXPECT_FALSE(replacement.Commit());
    }
}

TEST(ReplaceFileTest, FailedRenameLeavesTheTargetAlone)
{
    TempDir dir;
    // A folder in the target's place cannot be replaced by a file.
    const std::string target = dir.Path("taken");
    std::filesystem::create_directory(target);
    WriteWholeFile(target + "/inside", "keep");
    {
        ReplaceFile replacement(target);
        ASSERT_TRUE(replacement.Ok());
        WriteWholeFile(replacement.TempPath(), "x");
        EXPECT_FALSE(replacement.Commit());
    }
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(ReadWholeFile(target + "/inside"), "keep");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

} // namespace
