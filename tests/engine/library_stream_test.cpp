#include "engine/library_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

// The library's calls on a stream, as its encoders make them.
class StreamCalls {
public:
    explicit StreamCalls(LibraryStream& stream) : stream(stream), io(*stream.Io()) {}

    unsigned Write(const std::string& bytes)
    {
        return io.write_proc(const_cast<char*>(bytes.data()), 1, unsigned(bytes.size()), stream.Handle());
    }
    int Seek(long offset, int origin) { return io.seek_proc(stream.Handle(), offset, origin); }
    long Tell() { return io.tell_proc(stream.Handle()); }
    std::string Read(unsigned n)
    {
        std::string bytes(n, '\0');
        bytes.resize(io.read_proc(bytes.data(), 1, n, stream.Handle()));
        return bytes;
    }

private:
    LibraryStream& stream;
    FreeImageIO& io;
};

std::string Pattern(size_t n, char first)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = char(first + char(i % 23));
    return bytes;
}

TEST(LibraryStreamTest, CollectedWritesLandWhereTheyWereAimed)
{
    // Small writes are collected; a seek back, a look at the end, a read and
    // a write larger than the block must each see the bytes already handed
    // over, in the file's order.
    TempDir folder;
    const std::string path = folder.Path("written");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        LibraryStream stream(fd);
        StreamCalls calls(stream);
        for (int i = 0; i < 40; ++i) {
            const std::string piece = Pattern(4096, char('a' + i % 3));
            ASSERT_EQ(calls.Write(piece), piece.size());
            expected += piece;
        }
        EXPECT_EQ(calls.Tell(), long(expected.size()));

        // A header patched after the data, as the TIFF writer does.
        ASSERT_EQ(calls.Seek(10, SEEK_SET), 0);
        ASSERT_EQ(calls.Write("HEAD"), 4u);
        expected.replace(10, 4, "HEAD");

        ASSERT_EQ(calls.Seek(0, SEEK_END), 0);
        EXPECT_EQ(calls.Tell(), long(expected.size()));
        const std::string large = Pattern(600 * 1024, 'K');
        ASSERT_EQ(calls.Write(large), large.size());
        expected += large;
        ASSERT_EQ(calls.Write("tail"), 4u);
        expected += "tail";

        ASSERT_EQ(calls.Seek(long(expected.size()) - 4, SEEK_SET), 0);
        EXPECT_EQ(calls.Read(4), "tail");
        ASSERT_EQ(calls.Seek(8, SEEK_SET), 0);
        EXPECT_EQ(calls.Read(8), expected.substr(8, 8));

        EXPECT_TRUE(stream.Flush());
        EXPECT_EQ(stream.Error(), 0);
    }
    close(fd);
    EXPECT_TRUE(ReadWholeFile(path) == expected);
}

TEST(LibraryStreamTest, AWriteThatCannotBeMadeShowsInFlush)
{
    TempDir folder;
    const std::string path = folder.Path("read-only");
    WriteWholeFile(path, "old");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    LibraryStream stream(fd);
    StreamCalls calls(stream);
    calls.Write("collected, not yet written"); // may succeed: nothing went to the file yet
    EXPECT_FALSE(stream.Flush());
    EXPECT_EQ(stream.Error(), EBADF);
    EXPECT_EQ(calls.Write("more"), 0u); // once failed, the file stays incomplete
    close(fd);
    EXPECT_EQ(ReadWholeFile(path), "old");
}

} // namespace
