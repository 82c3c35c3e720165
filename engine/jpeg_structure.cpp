#include "engine/jpeg_structure.h"

#include "engine/block_reader.h"
#include "engine/regular_file.h"

namespace {

// Marker codes, the byte after 0xFF.
constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kFirstRestart = 0xD0;
constexpr int kLastRestart = 0xD7;
constexpr int kTemporary = 0x01;

// The code of the next marker, or -1 when the file ends first. Scanning
// passes over entropy-coded data, where 0xFF 0x00 is a stuffed data byte and
// 0xFF 0xD0-0xD7 are restart markers, and over 0xFF fill bytes. Stray bytes
// between segments are passed over too, as the decoder does.
int NextMarker(BlockReader& reader)
{
    for (;;) {
        if (!reader.SkipPast(0xFF))
            return -1;
        int code = reader.Next();
        while (code == 0xFF)
            code = reader.Next();
        if (code < 0)
            return -1;
        if (code != 0x00 && (code < kFirstRestart || code > kLastRestart))
            return code;
    }
}

// Frame headers: start-of-frame markers of every coding process (0xC0 to
// 0xCF less DHT 0xC4, JPG 0xC8 and DAC 0xCC).
bool IsFrameHeader(int code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

} // namespace

JpegStructure ReadJpegStructure(const RegularFile& file)
{
    JpegStructure found;
    BlockReader reader(file);
    if (!reader.Usable() || reader.Next() != 0xFF || reader.Next() != kStartOfImage)
        return found;
    for (;;) {
        const int code = NextMarker(reader);
        if (code < 0)
            return found;
        if (code == kEndOfImage) {
            found.reachesItsEnd = true;
            return found;
        }
        if (code == kStartOfImage || code == kTemporary)
            continue; // markers without a length
        // Every other marker heads a segment whose length counts itself.
        const int high = reader.Next();
        const int low = reader.Next();
        if (high < 0 || low < 0)
            return found;
        const int length = (high << 8) | low;
        if (length < 2)
            return found;
        size_t rest = size_t(length - 2);
        if (IsFrameHeader(code) && !found.hasFrame && rest >= 6) {
            // Precision, height, width, number of components.
            int bytes[6];
            for (int& b : bytes)
                if ((b = reader.Next()) < 0)
                    return found;
            found.hasFrame = true;
            found.height = (bytes[1] << 8) | bytes[2];
            found.width = (bytes[3] << 8) | bytes[4];
            found.components = bytes[5];
            rest -= 6;
        }
        if (!reader.Skip(rest))
            return found;
    }
}

bool JpegReachesItsEnd(const char* path)
{
    RegularFile file(path);
    return ReadJpegStructure(file).reachesItsEnd;
}
