// The clipboard: the program's own bitmaps and other programs' pictures.
//
// A copy leaves one packed bitmap block (header, rows bottom-up, blue, green,
// red) on the clipboard, offered under three types:
//   application/x-tessvale-dib  the block itself, byte for byte
//   image/bmp                   the block behind a 14-byte BMP file header
//   image/png                   encoded from the block on the first request:
//                               a large photo takes about a second, too long
//                               to spend on every copy
// A paste takes the program's own type as it is. Another program's picture
// (PNG, then BMP, then any other image type in the order offered) is decoded
// here and handed on as a 24-bit bottom-up block, transparency composed onto
// white; a type that does not decode is passed over for the next.
//
// Blocks and pictures come from other programs: every size is checked in
// 64 bits before anything is allocated, and memory that cannot be had is a
// failure like any other, never an escaping exception.

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>

#include "platform/bitmap_info.h"
#include "platform/qt_services.h"

namespace {

constexpr char kOwnType[] = "application/x-tessvale-dib";
constexpr char kPngType[] = "image/png";
constexpr char kBmpType[] = "image/bmp";

constexpr size_t kHeaderBytes = sizeof(BitmapInfoHeader);
constexpr size_t kBmpFileHeaderBytes = 14;

// The PNG of a copy is written at Qt's quality 85, which is zlib's fastest
// level that still compresses (quality 100 stores the rows uncompressed).
// Qt's default level takes half as long again on a photo and saves a tenth;
// a screenshot shrinks at either.
constexpr int kPngQuality = 85;

void PutLittleEndian32(char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

// The copy's contents. The block is kept once; the BMP file and the PNG are
// made from it when a program asks (the PNG only once). Only blocks of this
// program's own making come here, but they are read as carefully as any.
class BitmapMimeData : public QMimeData {
public:
    explicit BitmapMimeData(std::vector<uint8_t> dib) : block(std::move(dib)) {}

    const std::vector<uint8_t>& Block() const { return block; }

    QStringList formats() const override
    {
        return {QString::fromLatin1(kOwnType), QString::fromLatin1(kBmpType), QString::fromLatin1(kPngType)};
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // An empty answer (a refusal to the program that asked) when memory for
    // the bytes cannot be had.
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        try {
            if (type == QLatin1String(kOwnType))
                return QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
            if (type == QLatin1String(kBmpType))
                return BmpFile();
            if (type == QLatin1String(kPngType)) {
                if (png.isEmpty())
                    png = EncodePng();
                return png;
            }
        } catch (const std::bad_alloc&) {
        }
        return QVariant();
    }

private:
    QByteArray BmpFile() const
    {
        const std::optional<PackedDibLayout> layout = LayoutOfPackedDib(block.data(), block.size());
        const uint64_t fileSize = kBmpFileHeaderBytes + uint64_t(block.size());
        if (!layout || fileSize > std::numeric_limits<uint32_t>::max())
            return QByteArray();
        QByteArray file(qsizetype(fileSize), Qt::Uninitialized);
        char* out = file.data();
        out[0] = 'B';
        out[1] = 'M';
        PutLittleEndian32(out + 2, uint32_t(fileSize));
        PutLittleEndian32(out + 6, 0); // two reserved words
        PutLittleEndian32(out + 10, uint32_t(kBmpFileHeaderBytes + layout->pixelsAt));
        std::memcpy(out + kBmpFileHeaderBytes, block.data(), block.size());
        return file;
    }

    QByteArray EncodePng() const
    {
        const std::optional<PackedDibLayout> layout = LayoutOfPackedDib(block.data(), block.size());
        if (!layout)
            return QByteArray();
        const int32_t width = layout->header.biWidth, height = layout->header.biHeight;
        QImage picture(width, height, QImage::Format_RGB888);
        if (picture.isNull())
            return QByteArray();
        const uint8_t* pixels = block.data() + layout->pixelsAt;
        for (int32_t y = 0; y < height; ++y) {
            // Bottom-up blue, green, red into top-down red, green, blue.
            const uint8_t* in = pixels + uint64_t(height - 1 - y) * layout->rowBytes;
            uchar* out = picture.scanLine(y);
            for (int32_t x = 0; x < width; ++x) {
                out[3 * x + 0] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x + 0];
            }
        }
        if (layout->header.biXPelsPerMeter > 0 && layout->header.biYPelsPerMeter > 0) {
            picture.setDotsPerMeterX(layout->header.biXPelsPerMeter);
            picture.setDotsPerMeterY(layout->header.biYPelsPerMeter);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return QByteArray();
        QImageWriter writer(&buffer, "png");
        writer.setQuality(kPngQuality);
        if (!writer.write(picture))
            return QByteArray();
        return bytes;
    }

    std::vector<uint8_t> block;
    mutable QByteArray png;
};

// The image types to try, best first: PNG, BMP, then every other image type
// in the order the clipboard offers them.
QStringList PictureTypesByPreference(const QStringList& offered)
{
    QStringList types;
    for (const char* preferred : {kPngType, kBmpType})
        if (offered.contains(QLatin1String(preferred)))
            types.push_back(QString::fromLatin1(preferred));
    for (const QString& type : offered)
        if (type.startsWith(QLatin1String("image/")) && !types.contains(type))
            types.push_back(type);
    return types;
}

// Qt's readers refuse to allocate more than a limit of their own; pictures up
// to the program's limit must decode. Eight bytes a pixel covers every format
// a reader decodes into (16-bit RGBA at most).
void AllowPicturesOf(int64_t maxPixels)
{
    const int64_t megabytes = (maxPixels * 8 + (int64_t(1) << 20) - 1) >> 20;
    const int limit = int(std::min<int64_t>(megabytes, std::numeric_limits<int>::max()));
    if (QImageReader::allocationLimit() < limit)
        QImageReader::setAllocationLimit(limit);
}

// One colour sample over white, by the picture's own alpha.
inline uint8_t OverWhite(int sample, int alpha)
{
    return uint8_t((sample * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Rows converted at a time from a format other than 32-bit RGB: a strip's
// copy is small beside a whole converted picture.
constexpr int32_t kStripRows = 64;

// The picture as a 24-bit bottom-up block (with zero filler), or nothing when
// memory for it cannot be had.
std::optional<std::vector<uint8_t>> BottomUpBlock(const QImage& picture)
{
    const bool native = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const bool opaque = picture.format() == QImage::Format_RGB32;
    const int32_t width = picture.width(), height = picture.height();
    const uint64_t stride = DibRowBytes24(uint64_t(width));
    const uint64_t size = kHeaderBytes + stride * uint64_t(height);
    if (size > std::numeric_limits<size_t>::max())
        return std::nullopt;

    std::vector<uint8_t> block(size_t(size), 0);
    BitmapInfoHeader header{};
    header.biSize = uint32_t(kHeaderBytes);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = kBiRgb;
    header.biXPelsPerMeter = picture.dotsPerMeterX();
    header.biYPelsPerMeter = picture.dotsPerMeterY();
    std::memcpy(block.data(), &header, sizeof header);

    for (int32_t top = 0; top < height; top += kStripRows) {
        const int32_t rows = std::min(kStripRows, height - top);
        QImage strip;
        if (!native) {
            strip = picture.copy(0, top, width, rows).convertToFormat(QImage::Format_ARGB32);
            if (strip.isNull())
                return std::nullopt;
        }
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t y = top + r;
            const QRgb* in = reinterpret_cast<const QRgb*>(native ? picture.constScanLine(y) : strip.constScanLine(r));
            uint8_t* out = block.data() + kHeaderBytes + uint64_t(height - 1 - y) * stride;
            for (int32_t x = 0; x < width; ++x) {
                const QRgb p = in[x];
                const int alpha = opaque ? 255 : qAlpha(p);
                out[3 * x + 0] = OverWhite(qBlue(p), alpha);
                out[3 * x + 1] = OverWhite(qGreen(p), alpha);
                out[3 * x + 2] = OverWhite(qRed(p), alpha);
            }
        }
    }
    return block;
}

// Another program's picture file as a block; nothing when it does not
// decode, is larger than `maxPixels`, or memory cannot be had.
std::optional<std::vector<uint8_t>> DecodePicture(const QByteArray& bytes, int64_t maxPixels)
{
    try {
        QBuffer buffer;
        buffer.setData(bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            return std::nullopt;
        QImageReader reader(&buffer); // the format from the bytes, not from the type's name
        const QSize announced = reader.size();
        if (announced.isValid() && int64_t(announced.width()) * announced.height() > maxPixels)
            return std::nullopt;
        QImage picture;
        if (!reader.read(&picture) || picture.isNull())
            return std::nullopt;
        if (int64_t(picture.width()) * picture.height() > maxPixels)
            return std::nullopt;
        return BottomUpBlock(picture);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> BytesOf(const QByteArray& bytes)
{
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size());
}

} // namespace

namespace QtServices {

bool PutImageOnClipboard(Window*, std::vector<uint8_t> dib)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || dib.size() < kHeaderBytes)
        return false;
    try {
        clipboard->setMimeData(new BitmapMimeData(std::move(dib)), QClipboard::Clipboard);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

ClipboardImage GetImageFromClipboard(Window*, int64_t maxPixels)
{
    ClipboardImage taken;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return taken;
    try {
        const QMimeData* offered = clipboard->mimeData(QClipboard::Clipboard);
        if (!offered)
            return taken;
        // This process's own copy: its block without a detour through bytes.
        if (const auto* own = dynamic_cast<const BitmapMimeData*>(offered)) {
            taken.dib = own->Block();
            taken.source = ClipboardImage::Source::OwnBitmap;
            return taken;
        }
        const QStringList types = offered->formats();
        if (types.contains(QLatin1String(kOwnType))) {
            const QByteArray block = offered->data(QString::fromLatin1(kOwnType));
            if (!block.isEmpty()) {
                taken.dib = BytesOf(block);
                taken.source = ClipboardImage::Source::OwnBitmap;
                return taken;
            }
        }
        AllowPicturesOf(maxPixels);
        bool pictureOffered = false;
        for (const QString& type : PictureTypesByPreference(types)) {
            // A type whose owner gives no bytes offered nothing.
            const QByteArray bytes = offered->data(type);
            if (bytes.isEmpty())
                continue;
            pictureOffered = true;
            if (std::optional<std::vector<uint8_t>> block = DecodePicture(bytes, maxPixels)) {
                taken.dib = std::move(*block);
                taken.source = ClipboardImage::Source::OtherImage;
                return taken;
            }
        }
        if (pictureOffered)
            taken.source = ClipboardImage::Source::Undecodable;
    } catch (const std::bad_alloc&) {
        return ClipboardImage{};
    }
    return taken;
}

} // namespace QtServices
