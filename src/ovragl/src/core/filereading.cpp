#include "core/filereading.h"

#include "core/boxfilter.h"
#include "core/drawingtext.h"
#include "core/jpegdecoder.h"
#include "core/pngdecoder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <atomic>
#include <optional>

namespace ovra {
namespace {

std::atomic<qint64> decodings{0};

/// Beyond it, the time that decoding takes isn't worth it, whatever the decoder holds.
constexpr qint64 maxPixels = 16384 * 16384;

/// Who decodes a format, and how.
enum class Decoder {
    /// Ours, bringing the rows down to the target size as they come.
    Png,
    /// Ours, scaling the blocks while they are decoded.
    Jpeg,
    /// Qt's, rendering the drawing at whatever size it is asked for.
    Drawing,
    /// Qt's, decoding the whole picture at the size that its header states.
    Whole,
};

/// The readers of Qt's that are trusted, in the order in which they are asked. Others, such as
/// the plugins that may be installed, aren't used: Qt 5 sets no bound on what they allocate, so
/// their claims would have to be believed.
const QByteArrayList qtFormats{"gif", "bmp", "ppm", "xbm", "xpm", "svg"};

struct ImagePlan
{
    Decoder decoder = Decoder::Whole;
    /// The name of Qt's reader, for the formats that it decodes.
    QByteArray format;
    /// What the picture decodes to.
    QSize size;
    /// What its decoder holds besides the picture that it comes to.
    qint64 decodingBytes = 0;
    /// For a format that Qt decodes whole, what its reader says that it decodes to.
    QImage::Format pixelFormat = QImage::Format_Invalid;
    /// A drawing's text, as it is to be parsed, and what drawing it takes.
    QByteArray drawing;
    std::shared_ptr<const DrawingWork> drawingWork;
};

/// What a reading may take: the pictures inside a drawing are read with what the drawing leaves,
/// and may not be drawings themselves.
struct Limits
{
    qint64 decodingBytes = maxDecodingBytes;
    bool drawings = true;
};

qint64 pixelsOf(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

/// Whether the first bytes of a file are those of a format of Qt's. Some of its readers decode
/// what they are given to tell whether it is theirs, believing the sizes that it claims, so a
/// reader is asked only about a file that begins as its files do.
bool hasMarkOf(const QByteArray& format, const QByteArray& head)
{
    if (format == "gif")
        return head.startsWith("GIF87a") || head.startsWith("GIF89a");
    if (format == "bmp")
        return head.startsWith("BM");
    if (format == "ppm")
        return head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6';
    // Comments may come before the first definition.
    if (format == "xbm")
        return head.contains("#define") && head.contains("_width");
    if (format == "xpm")
        return head.startsWith("/* XPM");
    // The drawing reader looks only at the first bytes.
    return true;
}

/// The content tells the format, and what it is named doesn't matter.
std::optional<Decoder> decoderOf(QIODevice& device, QByteArray* format)
{
    const QByteArray signature = device.peek(8);
    if (signature.startsWith("\x89PNG\r\n\x1a\n"))
        return Decoder::Png;
    if (signature.startsWith("\xFF\xD8"))
        return Decoder::Jpeg;
    // Only drawings come compressed.
    if (signature.startsWith("\x1f\x8b"))
        return Decoder::Drawing;
    const qint64 start = device.pos();
    const QByteArray head = device.peek(4096);
    for (const QByteArray& name : qtFormats) {
        if (!hasMarkOf(name, head))
            continue;
        QImageReader reader(&device, name);
        reader.setAutoDetectImageFormat(false);
        const bool canRead = reader.canRead();
        // Some readers take what they look at off the device.
        if (!device.seek(start))
            return {};
        if (canRead) {
            *format = name;
            return name == "svg" ? Decoder::Drawing : Decoder::Whole;
        }
    }
    return {};
}

int littleEndianWord(const QByteArray& bytes, int at)
{
    return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8;
}

/// A GIF's reader decodes its logical screen, and where a side of the screen is empty, the first
/// frame's extent on that side. It clips the frame to that, but may hold the larger of the two
/// while it decodes, and what lies under the frame besides, where the frame is to be taken away
/// again.
void planGif(QIODevice& device, ImagePlan& plan)
{
    const QByteArray header = device.read(13);
    if (header.size() < 13)
        return;
    const QSize screen(littleEndianWord(header, 6), littleEndianWord(header, 8));
    const uchar flags = uchar(header[10]);
    const qint64 colourTable = (flags & 0x80) ? 3 << ((flags & 7) + 1) : 0;
    if (device.skip(colourTable) != colourTable)
        return;

    // Extensions may come before the first frame: a label, then blocks until an empty one. That
    // of graphic control says how the frame goes.
    constexpr uchar restorePrevious = 3;
    bool restored = false;
    char block = 0;
    while (device.getChar(&block) && uchar(block) == 0x21) {
        char label = 0;
        char size = 0;
        if (!device.getChar(&label))
            return;
        for (bool first = true; device.getChar(&size) && size != 0; first = false) {
            const QByteArray data = device.read(uchar(size));
            if (data.size() != uchar(size))
                return;
            if (first && uchar(label) == 0xF9)
                restored = ((uchar(data[0]) >> 2) & 7) >= restorePrevious;
        }
    }
    if (uchar(block) != 0x2C)
        return;
    const QByteArray frame = device.read(8);
    if (frame.size() < 8)
        return;
    const QSize frameSize(littleEndianWord(frame, 4), littleEndianWord(frame, 6));
    const int right = littleEndianWord(frame, 0) + frameSize.width();
    const int bottom = littleEndianWord(frame, 2) + frameSize.height();
    plan.size = {screen.width() > 0 ? screen.width() : right,
                 screen.height() > 0 ? screen.height() : bottom};
    // Four bytes a pixel of either.
    const QSize held = screen.expandedTo({right, bottom});
    plan.decodingBytes = (pixelsOf(held) + (restored ? pixelsOf(frameSize) : 0)) * 4;
}

/// These take the size that they claim from the header that they decode by, and say what they
/// decode to.
void planWhole(QIODevice& device, ImagePlan& plan)
{
    QImageReader reader(&device, plan.format);
    reader.setAutoDetectImageFormat(false);
    plan.size = reader.size();
    plan.pixelFormat = reader.imageFormat();
    // Otherwise the deepest of Qt's formats, of 64 bits.
    const qint64 bits = plan.pixelFormat == QImage::Format_Invalid
                            ? 64
                            : QImage::toPixelFormat(plan.pixelFormat).bitsPerPixel();
    const qint64 rowBytes = (plan.size.width() * bits + 31) / 32 * 4;
    plan.decodingBytes = rowBytes * plan.size.height();
}

QImage readImage(QIODevice& device, int maxSide, const QSize& drawingSize, const Limits& limits);
std::optional<ImagePlan> planOf(QIODevice& device, const Limits& limits);

DrawnPicture readDrawnPicture(const QByteArray& data, int maxSide, qint64 maxBytes)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const Limits limits{maxBytes, false};
    const std::optional<ImagePlan> plan = planOf(buffer, limits);
    if (!plan)
        return {};
    const qint64 cost = plan->decodingBytes + pixelsOf(plan->size) * 4;
    if (cost > maxBytes)
        return {};
    return {readImage(buffer, maxSide, {}, limits), cost};
}

std::optional<ImagePlan> planOf(QIODevice& device, const Limits& limits)
{
    ImagePlan plan;
    const std::optional<Decoder> decoder = decoderOf(device, &plan.format);
    if (!decoder)
        return {};
    plan.decoder = *decoder;
    const qint64 start = device.pos();
    switch (plan.decoder) {
    case Decoder::Png:
        if (const std::optional<PngHeader> header = readPngHeader(device)) {
            plan.size = header->size;
            // At four bytes a pixel, whatever the file's depth.
            plan.decodingBytes = header->interlaced ? pixelsOf(plan.size) * 4 : 0;
        }
        break;
    case Decoder::Jpeg:
        if (const std::optional<JpegHeader> header = readJpegHeader(device);
            header && fitsWithin(*header, limits.decodingBytes)) {
            plan.size = header->size;
            plan.decodingBytes = header->decoderBytes;
        }
        break;
    case Decoder::Drawing:
        if (!limits.drawings)
            return {};
        // Telling its size goes over the drawing as drawing it does.
        if (std::optional<DrawingText> drawing =
                readDrawingText(device, limits.decodingBytes, readDrawnPicture);
            drawing && drawing->work->work({})) {
            plan.drawing = std::move(drawing->text);
            plan.drawingWork = std::move(drawing->work);
            plan.decodingBytes = drawing->parseBytes;
            QBuffer text(&plan.drawing);
            text.open(QIODevice::ReadOnly);
            QImageReader reader(&text, "svg");
            reader.setAutoDetectImageFormat(false);
            plan.size = reader.size();
        }
        break;
    case Decoder::Whole:
        if (plan.format == "gif")
            planGif(device, plan);
        else
            planWhole(device, plan);
        break;
    }
    if (!device.seek(start) || !plan.size.isValid() || plan.size.isEmpty()
        || pixelsOf(plan.size) > maxPixels || plan.decodingBytes > limits.decodingBytes)
        return {};
    return plan;
}

std::optional<ImagePlan> planFor(QIODevice& device, int maxSide, const QSize& drawingSize,
                                 const Limits& limits, QSize* target)
{
    std::optional<ImagePlan> plan = planOf(device, limits);
    if (!plan || maxSide < 1)
        return {};
    const bool drawn = plan->decoder == Decoder::Drawing && !drawingSize.isEmpty();
    *target = drawn ? drawingSize : plan->size;
    if (target->width() > maxSide || target->height() > maxSide)
        *target = target->scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo({1, 1});
    // The picture itself is held too, at four bytes a pixel.
    if (pixelsOf(*target) * 4 > limits.decodingBytes)
        return {};
    if (plan->drawingWork && !plan->drawingWork->work(*target))
        return {};
    return plan;
}

/// A damaged file may give fewer colours than its pixels have indices, and every index is looked
/// up as the picture is drawn or converted: those missing are transparent.
void completeColourTable(QImage& picture)
{
    const QImage::Format format = picture.format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono
        && format != QImage::Format_MonoLSB)
        return;
    QVector<QRgb> colours = picture.colorTable();
    const int indices = 1 << picture.depth();
    if (colours.size() >= indices)
        return;
    colours.resize(indices);
    picture.setColorTable(colours);
}

QImage decode(QIODevice& device, const ImagePlan& plan, const QSize& target, const Limits& limits)
{
    switch (plan.decoder) {
    case Decoder::Png:
        return readPng(device, target);
    case Decoder::Jpeg:
        return readJpeg(device, target, limits.decodingBytes);
    case Decoder::Drawing: {
        QBuffer text;
        text.setData(plan.drawing);
        text.open(QIODevice::ReadOnly);
        QImageReader reader(&text, "svg");
        reader.setAutoDetectImageFormat(false);
        if (target != plan.size)
            reader.setScaledSize(target);
        return reader.read();
    }
    case Decoder::Whole:
        break;
    }
    QImageReader reader(&device, plan.format);
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    // The BMP reader leaves the pixels that a short or damaged file doesn't reach as it finds them,
    // in a picture of the size and format that it would make, which it then fills in.
    if (plan.format == "bmp" && plan.pixelFormat != QImage::Format_Invalid) {
        picture = QImage(plan.size, plan.pixelFormat);
        if (picture.isNull())
            return {};
        picture.fill(0);
    }
    if (!reader.read(&picture))
        return {};
    completeColourTable(picture);
    return BoxFilter::scaled(picture, target);
}

QImage readImage(QIODevice& device, int maxSide, const QSize& drawingSize, const Limits& limits)
{
    QSize target;
    const std::optional<ImagePlan> plan = planFor(device, maxSide, drawingSize, limits, &target);
    if (!plan)
        return {};
    decodings.fetch_add(1, std::memory_order_relaxed);
    const QImage image = decode(device, *plan, target, limits);
    // Whatever a reader made of it, no side is longer than allowed.
    if (image.width() > maxSide || image.height() > maxSide)
        return BoxFilter::scaled(image, image.size().scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return image;
}

QSize imageSize(QIODevice& device)
{
    const std::optional<ImagePlan> plan = planOf(device, {});
    return plan ? plan->size : QSize();
}

} // namespace

qint64 decodedPictureCount()
{
    return decodings.load(std::memory_order_relaxed);
}

bool isPngData(const QByteArray& data)
{
    return data.startsWith("\x89PNG\r\n\x1a\n");
}

QByteArray readSourceFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > maxSourceFileSize
        || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return file.readAll();
}

QSize imageSize(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? imageSize(file) : QSize();
}

QSize imageDataSize(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return imageSize(buffer);
}

QImage readImage(const QString& path, int maxSide, const QSize& drawingSize)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return readImage(file, maxSide, drawingSize, {});
}

QImage readImageData(const QByteArray& data, int maxSide, const QSize& drawingSize)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readImage(buffer, maxSide, drawingSize, {});
}

} // namespace ovra
