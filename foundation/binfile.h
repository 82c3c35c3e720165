#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The in-house binary file: one C stream opened in binary mode for reading or
// for writing, with all-or-nothing block transfers, seek and tell.
//
// Misuse (opening an open file, closing a closed one, reading, writing,
// seeking or telling while closed, destroying an open file) and every failed
// open are reported to LocalError, with texts that begin "QRMbinfile: ". The
// results are what callers act on: the log that receives the reports is
// normally switched off. Positions are 64-bit, so files past 2 GiB work.
class QRMbinfile {
public:
    QRMbinfile() = default;
    virtual ~QRMbinfile();

    QRMbinfile(const QRMbinfile&) = delete;
    QRMbinfile& operator=(const QRMbinfile&) = delete;

    // 1 opened; 0 the file could not be opened (the object stays closed and
    // keeps its name); -1 the object was already open (nothing changes).
    int OpenRead(const char* path);   // mode "rb"
    int OpenWrite(const char* path);  // mode "wb": created, or emptied
    // Reads the file that an open descriptor refers to, through a duplicate
    // of it (the caller keeps its own; the two share one file position).
    // Answers as OpenRead; `label` becomes the name.
    int OpenDescriptor(int descriptor, const char* label);

    // Closes the stream. 1 when it closed cleanly, everything written having
    // reached the file; 0 when the final flush failed or nothing was open.
    // The object is closed afterwards in every case.
    int Close();

    // 1 only when all n bytes moved. After a short read the bytes that did
    // arrive are in the buffer and the position is past them. n of 0 or less
    // moves nothing and answers 0.
    int BlockRead(void* buffer, int n);
    int BlockWrite(const void* buffer, int n);

    // A negative position moves to the end of the file, any other to that
    // offset from the start. Answers the position reached, or -1 when the
    // seek failed or nothing is open (then nothing moves).
    int64_t Seek(int64_t position);

    // The current offset from the start; -1 when nothing is open.
    int64_t Tell() const;

    // --- fields ---
    int32_t isOpen = 0;
    std::string name = "???"; // the path of the last successful open
    FILE* file = nullptr;

private:
    int Open(const char* path, const char* mode);
    // Takes the stream that makeStream() opens (nullptr: it could not),
    // with the misuse and failure reports of every open.
    template <typename MakeStream>
    int Adopt(const MakeStream& makeStream, const char* label);
};
