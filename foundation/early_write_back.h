#pragma once

#include <cstdint>

// Hands the bytes of a file that is being written over to the disk while the
// writing goes on, a few megabytes at a time and without waiting for them,
// so that the flush that makes the whole file durable (ReplaceFile::Commit)
// has little left to wait for. Advice only: where the system offers no such
// call, or the call fails, nothing changes but the length of that wait.
class EarlyWriteBack {
public:
    explicit EarlyWriteBack(int descriptor) : descriptor(descriptor) {}

    // The file now holds the bytes written up to offset `end`.
    void WrittenUpTo(int64_t end);

private:
    static constexpr int64_t kStep = int64_t(4) << 20;

    int descriptor;
    int64_t handedOver = 0; // the bytes before this offset are on their way
};
