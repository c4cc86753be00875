#include "core/filereading.h"

#include <QFileInfo>
#include <QImageReader>

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace ovra {
namespace {

constexpr qint64 maxPixels = 16384 * 16384;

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
    ~PngReading()
    {
        png_destroy_read_struct(&png, &info, nullptr);
        if (file)
            std::fclose(file);
    }

    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uchar> row;
    std::unique_ptr<BoxFilter> filter;
    QImage result;
};

void readScaledRows(PngReading& reading, const QSize& size)
{
    png_structp png = reading.png;
    png_infop info = reading.info;
    png_init_io(png, reading.file);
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
QImage readScaledPng(const QString& path, const QSize& size)
{
    const auto reading = std::make_unique<PngReading>();
    reading->file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!reading->file)
        return {};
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

} // namespace

QByteArray readSourceFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > maxSourceFileSize
        || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return file.readAll();
}

QImage readImage(QImageReader& reader)
{
    const QSize claimed = reader.size();
    return qint64(claimed.width()) * claimed.height() <= maxPixels ? reader.read() : QImage();
}

QImage readImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return readImage(reader);
}

QImage readImage(const QString& path, int maxSide)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const QSize claimed = reader.size();
    if (claimed.isEmpty() || (claimed.width() <= maxSide && claimed.height() <= maxSide)
        || qint64(claimed.width()) * claimed.height() > maxPixels)
        return readImage(reader);

    const QSize fitting = claimed.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo({1, 1});
    if (reader.format() == "png") {
        if (QImage image = readScaledPng(path, fitting); !image.isNull())
            return image;
    }
    // Some formats scale while they decode, and the others afterwards.
    reader.setScaledSize(fitting);
    return readImage(reader);
}

} // namespace ovra
