/*
 * Decodes a PNG from a device into an RGBA image of the wanted size, or reads just its dimensions
 * and interlacing. Both entry points first build their state with startReading, then set a jump
 * target with setjmp, and only then let libpng parse, because every libpng error leaves by a jump
 * to that target. Rows that arrive in final order pass one at a time through a BoxFilter;
 * interlaced ones, and pictures already at the target size, are gathered in a whole image first.
 */
#include "core/pngdecoder.h"

#include "core/boxfilter.h"

#include <QIODevice>

#include <png.h>

#include <memory>
#include <vector>

#ifndef PNG_HANDLE_AS_UNKNOWN_SUPPORTED
#error "Reading PNGs within bounds needs a libpng that can skip the chunks that it knows"
#endif

namespace ovra {
namespace {

/// What the reading needs while libpng may jump out of it: on the heap, never in a local variable
/// that the jump would leave undefined.
struct PngReading
{
    // Also runs when creation failed halfway, as libpng accepts null structs here.
    ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }

    png_structp png = nullptr;
    png_infop info = nullptr;
    QSize size;
    bool interlaced = false;
    std::vector<uchar> row;
    std::unique_ptr<BoxFilter> filter;
    QImage whole;
    QImage result;
};

void readFromDevice(png_structp png, png_bytep data, size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    // A short read counts as damage. png_error doesn't return but jumps to the entry point's
    // setjmp, skipping destructors, so no local here may own anything.
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "The file ends early.");
}

std::unique_ptr<PngReading> startReading(QIODevice& device)
{
    auto reading = std::make_unique<PngReading>();
    reading->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    reading->info = reading->png ? png_create_info_struct(reading->png) : nullptr;
    if (!reading->info)
        return {};
    // libpng keeps only the device's address, so the device must outlive the reading.
    png_set_read_fn(reading->png, &device, readFromDevice);
    // Every chunk but the header, the palette, transparency, the picture's data and its end.
    png_set_keep_unknown_chunks(reading->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    return reading;
}

void readHeader(PngReading& reading)
{
    png_read_info(reading.png, reading.info);
    reading.size = QSize(int(png_get_image_width(reading.png, reading.info)),
                         int(png_get_image_height(reading.png, reading.info)));
    reading.interlaced = png_get_interlace_type(reading.png, reading.info) != PNG_INTERLACE_NONE;
}

void readRows(PngReading& reading, const QSize& target)
{
    readHeader(reading);
    const QSize source = reading.size;
    if (source.isEmpty() || target.isEmpty())
        return;

    // Whatever the file holds becomes eight bits of red, green, blue and alpha.
    png_structp png = reading.png;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the file brought none.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Has to precede png_read_update_info. It gives 7 passes for an interlaced file, otherwise 1,
    // and each pass then takes one png_read_row call for every row.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, reading.info);
    // A width of 100 must give 400 bytes a row; with any other length libpng would not match the
    // buffers below, so the result stays null.
    if (png_get_rowbytes(png, reading.info) != size_t(source.width()) * 4)
        return;

    if (source != target && !reading.interlaced) {
        reading.row.resize(size_t(source.width()) * 4);
        reading.filter = std::make_unique<BoxFilter>(source, target);
        for (int y = 0; y < source.height(); ++y) {
            png_read_row(png, reading.row.data(), nullptr);
            reading.filter->addRow(y, reading.row.data());
        }
        reading.result = reading.filter->finish();
        return;
    }

    // Each pass of an interlaced picture fills in pixels of rows that earlier passes began.
    reading.whole = QImage(source, QImage::Format_RGBA8888);
    if (reading.whole.isNull())
        return;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < source.height(); ++y)
            png_read_row(png, reading.whole.scanLine(y), nullptr);
    }
    if (source == target) {
        reading.result = std::move(reading.whole);
        return;
    }
    reading.filter = std::make_unique<BoxFilter>(source, target);
    for (int y = 0; y < source.height(); ++y)
        reading.filter->addRow(y, reading.whole.constScanLine(y));
    reading.whole = {};
    reading.result = reading.filter->finish();
}

} // namespace

std::optional<PngHeader> readPngHeader(QIODevice& device)
{
    // The pointer is set before setjmp and not changed after it, so it still holds after a jump,
    // and returning frees everything.
    const std::unique_ptr<PngReading> reading = startReading(device);
    if (!reading)
        return {};
    // A damaged file jumps back here.
    if (setjmp(png_jmpbuf(reading->png)))
        return {};
    readHeader(*reading);
    return PngHeader{reading->size, reading->interlaced};
}

QImage readPng(QIODevice& device, const QSize& target)
{
    const std::unique_ptr<PngReading> reading = startReading(device);
    if (!reading)
        return {};
    if (setjmp(png_jmpbuf(reading->png)))
        return {};
    readRows(*reading, target);
    return std::move(reading->result);
}

} // namespace ovra
