#include "core/filereading.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <png.h>

#include <memory>
#include <optional>
#include <vector>

namespace ovra {
namespace {

/// For a reader that can scale while it decodes, or that decodes the whole picture.
constexpr qint64 maxPixels = 16384 * 16384;
/// Twice the largest picture that the program keeps on either side: larger pictures come scaled
/// down, and this bounds what one takes while it is decoded, 256 MB.
constexpr qint64 maxWholePixels = 8192 * 8192;

/// Averages the source pixels that fall into each pixel of a smaller picture, one source row at a
/// time, so that only one row of either is held besides the result.
class BoxFilter
{
public:
    BoxFilter(const QSize& source, const QSize& target)
        : source(source), result(target, QImage::Format_RGBA8888), sums(size_t(target.width()) * 4),
          counts(size_t(target.width()))
    {
        for (int x = 0; x < source.width(); ++x)
            ++counts[size_t(qint64(x) * target.width() / source.width())];
    }

    /// Rows in order from the top, each of four bytes a pixel.
    void addRow(int y, const uchar* rgba)
    {
        const int targetRow = int(qint64(y) * result.height() / source.height());
        if (targetRow != currentRow)
            finishRow();
        currentRow = targetRow;
        ++rowsInBand;
        for (int x = 0; x < source.width(); ++x) {
            quint64* sum = &sums[size_t(qint64(x) * result.width() / source.width()) * 4];
            for (int channel = 0; channel < 4; ++channel)
                sum[channel] += rgba[x * 4 + channel];
        }
    }

    QImage finish()
    {
        finishRow();
        return std::move(result);
    }

private:
    void finishRow()
    {
        if (rowsInBand == 0 || result.isNull())
            return;
        uchar* row = result.scanLine(currentRow);
        for (size_t x = 0; x < counts.size(); ++x) {
            const quint64 count = std::max<quint64>(counts[x] * rowsInBand, 1);
            for (size_t channel = 0; channel < 4; ++channel)
                row[x * 4 + channel] = uchar(sums[x * 4 + channel] / count);
        }
        std::fill(sums.begin(), sums.end(), 0);
        rowsInBand = 0;
    }

    const QSize source;
    QImage result;
    std::vector<quint64> sums;
    std::vector<quint64> counts;
    int currentRow = 0;
    quint64 rowsInBand = 0;
};

/// What the reading needs while libpng may jump out of it: on the heap, never in a local variable
/// that the jump would leave undefined.
struct PngReading
{
    ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }

    QIODevice* device = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uchar> row;
    std::unique_ptr<BoxFilter> filter;
    QImage result;
};

void readFromDevice(png_structp png, png_bytep data, size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "The file ends early.");
}

void readScaledRows(PngReading& reading, const QSize& size)
{
    png_structp png = reading.png;
    png_infop info = reading.info;
    png_set_read_fn(png, reading.device, readFromDevice);
    png_read_info(png, info);
    const QSize source(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || source.isEmpty())
        return;

    // Whatever the file holds becomes eight bits of red, green, blue and alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(source.width()) * 4)
        return;

    reading.row.resize(size_t(source.width()) * 4);
    reading.filter = std::make_unique<BoxFilter>(source, size);
    for (int y = 0; y < source.height(); ++y) {
        png_read_row(png, reading.row.data(), nullptr);
        reading.filter->addRow(y, reading.row.data());
    }
    reading.result = reading.filter->finish();
}

/// Null where the file isn't a PNG that libpng can read row by row.
QImage readScaledPng(QIODevice& device, const QSize& size)
{
    const auto reading = std::make_unique<PngReading>();
    reading->device = &device;
    reading->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    reading->info = reading->png ? png_create_info_struct(reading->png) : nullptr;
    if (!reading->info)
        return {};
    // A damaged file jumps back here.
    if (setjmp(png_jmpbuf(reading->png)))
        return {};
    readScaledRows(*reading, size);
    return std::move(reading->result);
}

/// How a format's reader comes to the picture's size.
enum class Decoding {
    /// It decodes the whole picture at the size that its header states.
    Whole,
    /// It can decode straight to a smaller size, holding little more than that.
    Scaling,
    /// It renders a drawing at whatever size it is asked for.
    Drawing,
};

struct ImagePlan
{
    QByteArray format;
    /// What the picture decodes to.
    QSize size;
    Decoding decoding = Decoding::Whole;
};

qint64 pixelsOf(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

int littleEndianWord(const QByteArray& bytes, int at)
{
    return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8;
}

/// A GIF's reader claims the size of its first frame, but decodes the whole logical screen, which
/// that frame may extend, or, where the screen has no size, the frame's extent. Invalid when no
/// frame comes.
QSize gifSize(QIODevice& device)
{
    const QByteArray header = device.read(13);
    if (header.size() < 13)
        return {};
    const QSize screen(littleEndianWord(header, 6), littleEndianWord(header, 8));
    const uchar flags = uchar(header[10]);
    const qint64 colourTable = (flags & 0x80) ? 3 << ((flags & 7) + 1) : 0;
    if (device.skip(colourTable) != colourTable)
        return {};

    // Extensions may come before the first frame: a label, then blocks until an empty one.
    char block = 0;
    while (device.getChar(&block) && uchar(block) == 0x21) {
        char size = 0;
        if (!device.getChar(&size))
            return {};
        while (device.getChar(&size) && size != 0) {
            if (device.skip(uchar(size)) != uchar(size))
                return {};
        }
    }
    if (uchar(block) != 0x2C)
        return {};
    const QByteArray frame = device.read(8);
    if (frame.size() < 8)
        return {};
    const int right = littleEndianWord(frame, 0) + littleEndianWord(frame, 4);
    const int bottom = littleEndianWord(frame, 2) + littleEndianWord(frame, 6);
    return {std::max(screen.width(), right), std::max(screen.height(), bottom)};
}

bool isInterlacedPng(QIODevice& device)
{
    // The signature, then the header chunk's length and type, its sizes, depth, colour type,
    // compression and filter.
    constexpr int interlaceAt = 8 + 8 + 8 + 4;
    const QByteArray start = device.peek(interlaceAt + 1);
    return start.size() <= interlaceAt || start[interlaceAt] != 0;
}

/// The readers that are trusted here, and what they make of the picture's size. Others are not
/// read: Qt 5 sets no bound on what they allocate, so their claims would have to be believed.
std::optional<ImagePlan> planOf(QIODevice& device)
{
    // The content tells the format, and what it is named doesn't matter.
    const QByteArray format = QImageReader::imageFormat(&device);
    const qint64 start = device.pos();
    ImagePlan plan{format, {}, Decoding::Whole};
    if (format == "gif") {
        plan.size = gifSize(device);
    } else {
        // These take the size that they claim from the header that they decode by.
        static const QByteArrayList whole{"bmp", "pbm", "pgm", "ppm", "xbm", "xpm"};
        if (format == "png")
            plan.decoding = isInterlacedPng(device) ? Decoding::Whole : Decoding::Scaling;
        else if (format == "jpeg")
            plan.decoding = Decoding::Scaling;
        else if (format == "svg" || format == "svgz")
            plan.decoding = Decoding::Drawing;
        else if (!whole.contains(format))
            return {};
        QImageReader reader(&device, format);
        plan.size = reader.size();
    }
    if (!device.seek(start) || !plan.size.isValid() || plan.size.isEmpty())
        return {};
    // What is decoded whole is held whole, besides what it is scaled to.
    const qint64 pixels = pixelsOf(plan.size);
    if (pixels > maxPixels || (plan.decoding == Decoding::Whole && pixels > maxWholePixels))
        return {};
    return plan;
}

std::optional<ImagePlan> planFor(QIODevice& device, int maxSide, const QSize& drawingSize,
                                 QSize* target)
{
    std::optional<ImagePlan> plan = planOf(device);
    if (!plan || maxSide < 1)
        return {};
    const bool drawn = plan->decoding == Decoding::Drawing && !drawingSize.isEmpty();
    *target = drawn ? drawingSize : plan->size;
    if (target->width() > maxSide || target->height() > maxSide)
        *target = target->scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo({1, 1});
    const QSize decoded = plan->decoding == Decoding::Whole ? plan->size : *target;
    if (pixelsOf(decoded) > maxWholePixels)
        return {};
    return plan;
}

QImage readImage(QIODevice& device, int maxSide, const QSize& drawingSize)
{
    QSize target;
    const std::optional<ImagePlan> plan = planFor(device, maxSide, drawingSize, &target);
    if (!plan)
        return {};

    QImage image;
    if (plan->decoding == Decoding::Scaling && plan->format == "png" && target != plan->size) {
        image = readScaledPng(device, target);
    } else {
        QImageReader reader(&device, plan->format);
        if (plan->decoding != Decoding::Whole && target != plan->size)
            reader.setScaledSize(target);
        image = reader.read();
    }
    // Whatever a reader made of it, no side is longer than allowed.
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QSize imageSize(QIODevice& device)
{
    const std::optional<ImagePlan> plan = planOf(device);
    return plan ? plan->size : QSize();
}

} // namespace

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
    return readImage(file, maxSide, drawingSize);
}

QImage readImageData(const QByteArray& data, int maxSide, const QSize& drawingSize)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readImage(buffer, maxSide, drawingSize);
}

} // namespace ovra
