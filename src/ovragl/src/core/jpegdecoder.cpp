#include "core/jpegdecoder.h"

#include "core/boxfilter.h"

#include <QIODevice>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace ovra {
namespace {

struct ErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

/// A damaged file is read as far as it can be, as its viewers would show it.
void ignoreMessage(j_common_ptr, int) {}

/// Far more than a progressive file needs: encoders write some ten. Each scan goes over the
/// coefficients of a whole component, or of all, so that a few bytes a scan could keep the
/// decoder busy for hours.
constexpr int maxScans = 100;
/// And where the coefficients are many, the scans may go over no more than this many times what
/// the decoder may hold, which takes a second or so. Arithmetic coding decodes every block of a
/// scan whose data ends early, at some fourteen times the cost.
constexpr qint64 maxPassesOverTheBound = 32;
constexpr qint64 maxArithmeticPassesOverTheBound = 2;

/// How many scans a file may have whose decoder holds so many bytes of coefficients.
int allowedScans(const JpegHeader& header, qint64 maxDecoderBytes)
{
    if (header.decoderBytes <= 0)
        return maxScans;
    const qint64 passes =
        header.arithmetic ? maxArithmeticPassesOverTheBound : maxPassesOverTheBound;
    return int(std::clamp<qint64>(passes * maxDecoderBytes / header.decoderBytes, 1, maxScans));
}

struct ScanCounter
{
    jpeg_progress_mgr manager;
    /// What this file may have, by the size of its coefficients.
    int allowedScans = maxScans;
};

/// Reads a device a byte at a time, a block at a time.
class Bytes
{
public:
    explicit Bytes(QIODevice& device) : device(device) {}

    std::optional<uchar> next()
    {
        if (at == end && !fill())
            return {};
        return uchar(block[size_t(at++)]);
    }

    bool skip(qint64 count)
    {
        while (count > end - at) {
            count -= end - at;
            if (!fill())
                return false;
        }
        at += int(count);
        return true;
    }

private:
    bool fill()
    {
        const qint64 count = device.read(block.data(), qint64(block.size()));
        at = 0;
        end = int(std::max<qint64>(count, 0));
        return end > 0;
    }

    QIODevice& device;
    std::vector<char> block = std::vector<char>(1 << 16);
    int at = 0;
    int end = 0;
};

/// The scans of the JPEG from the device's position on, found by their markers: the data of a
/// scan holds no marker but restarts, and every other segment states its length.
int scansOf(QIODevice& device)
{
    Bytes bytes(device);
    int scans = 0;
    for (;;) {
        std::optional<uchar> byte = bytes.next();
        if (!byte)
            return scans;
        if (*byte != 0xFF)
            continue;
        // Any number of 0xFF may come before a marker.
        while (byte == 0xFF)
            byte = bytes.next();
        if (!byte || *byte == JPEG_EOI)
            return scans;
        // A 0xFF of the data, the start of the file, a restart, or a marker of no length.
        if (*byte == 0x00 || *byte == 0xD8 || (*byte >= 0xD0 && *byte <= 0xD7) || *byte == 0x01)
            continue;
        const std::optional<uchar> high = bytes.next();
        const std::optional<uchar> low = bytes.next();
        if (!high || !low)
            return scans;
        // As libjpeg takes it, a length that doesn't count itself has nothing after it.
        const qint64 length = qint64(*high) << 8 | *low;
        if (length > 2 && !bytes.skip(length - 2))
            return scans;
        scans += *byte == 0xDA;
    }
}

void countScans(j_common_ptr info)
{
    const auto* counter = reinterpret_cast<const ScanCounter*>(info->progress);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > counter->allowedScans)
        jumpBack(info);
}

struct Source
{
    jpeg_source_mgr manager;
    QIODevice* device = nullptr;
    JOCTET buffer[1 << 16];
};

void startSource(j_decompress_ptr) {}
void endSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<Source*>(info->src);
    qint64 count = source->device->read(reinterpret_cast<char*>(source->buffer),
                                        qint64(sizeof source->buffer));
    if (count <= 0) {
        // A file that ends early ends with the marker of an end, and what came is decoded.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = size_t(count);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        fillInput(info);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= size_t(count);
}

/// What the reading needs while libjpeg may jump out of it: on the heap, never in a local
/// variable that the jump would leave undefined.
struct JpegReading
{
    explicit JpegReading(QIODevice& device)
    {
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = jumpBack;
        error.manager.emit_message = ignoreMessage;
        progress.manager.progress_monitor = countScans;
        source.device = &device;
        start = device.pos();
        source.manager.init_source = startSource;
        source.manager.fill_input_buffer = fillInput;
        source.manager.skip_input_data = skipInput;
        source.manager.resync_to_restart = jpeg_resync_to_restart;
        source.manager.term_source = endSource;
    }
    ~JpegReading() { jpeg_destroy_decompress(&info); }

    jpeg_decompress_struct info{};
    ErrorManager error{};
    ScanCounter progress{};
    Source source{};
    /// Where the file begins on its device.
    qint64 start = 0;
    JpegHeader header;
    std::vector<JSAMPLE> row;
    std::vector<uchar> rgba;
    std::unique_ptr<BoxFilter> filter;
    QImage result;
};

void readHeader(JpegReading& reading)
{
    jpeg_decompress_struct& info = reading.info;
    jpeg_create_decompress(&info);
    info.src = &reading.source.manager;
    info.progress = &reading.progress.manager;
    jpeg_read_header(&info, TRUE);
    reading.header.size = QSize(int(info.image_width), int(info.image_height));
    reading.header.arithmetic = info.arith_code;

    // The first scan is at hand, so it is known whether the whole picture must be held.
    if (!info.progressive_mode && info.comps_in_scan == info.num_components)
        return;
    const auto roundedUp = [](qint64 value, qint64 step) {
        return (value + step - 1) / step * step;
    };
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        blocks += roundedUp(component.width_in_blocks, component.h_samp_factor)
                  * roundedUp(component.height_in_blocks, component.v_samp_factor);
    }
    reading.header.decoderBytes = blocks * qint64(sizeof(JBLOCK));

    // Each of its scans goes over them, so they are counted before any is decoded.
    QIODevice& device = *reading.source.device;
    const qint64 resume = device.pos();
    if (device.seek(reading.start))
        reading.header.scans = scansOf(device);
    device.seek(resume);
}

/// Four bytes a pixel from the decoder's one, three or four.
void toRgba(const JSAMPLE* samples, int components, int width, uchar* rgba)
{
    for (int x = 0; x < width; ++x, samples += components, rgba += 4) {
        if (components == 4) {
            // Adobe stores the inks inverted, so that each is the light that passes it.
            const int black = samples[3];
            for (int channel = 0; channel < 3; ++channel)
                rgba[channel] = uchar((samples[channel] * black + 127) / 255);
        } else {
            for (int channel = 0; channel < 3; ++channel)
                rgba[channel] = samples[components == 3 ? channel : 0];
        }
        rgba[3] = 0xff;
    }
}

void decode(JpegReading& reading, const QSize& target, qint64 maxDecoderBytes)
{
    readHeader(reading);
    if (reading.header.size.isEmpty() || target.isEmpty()
        || !fitsWithin(reading.header, maxDecoderBytes))
        return;

    jpeg_decompress_struct& info = reading.info;
    // Whatever the process, libjpeg refuses to hold more than that: the coefficients counted
    // above, and the rows and tables besides.
    info.mem->max_memory_to_use = long(maxDecoderBytes + maxDecoderBytes / 8);
    // Should there be more scans than were counted, they aren't decoded either.
    reading.progress.allowedScans = allowedScans(reading.header, maxDecoderBytes);
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = inks ? JCS_CMYK : info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Blocks are decoded at the smallest eighth of their size that still covers the target.
    for (int eighths = 1; eighths <= 8; ++eighths) {
        info.scale_num = unsigned(eighths);
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= target.width() && int(info.output_height) >= target.height())
            break;
    }
    jpeg_start_decompress(&info);

    const QSize output(int(info.output_width), int(info.output_height));
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4)
        return;
    reading.row.resize(size_t(output.width()) * size_t(components));
    reading.rgba.resize(size_t(output.width()) * 4);
    if (output == target)
        reading.result = QImage(target, QImage::Format_RGBA8888);
    else
        reading.filter = std::make_unique<BoxFilter>(output, target);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW rows[] = {reading.row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        uchar* rgba = reading.filter ? reading.rgba.data() : reading.result.scanLine(y);
        if (!rgba)
            return;
        toRgba(reading.row.data(), components, output.width(), rgba);
        if (reading.filter)
            reading.filter->addRow(y, rgba);
    }
    if (reading.filter)
        reading.result = reading.filter->finish();
}

} // namespace

bool fitsWithin(const JpegHeader& header, qint64 maxDecoderBytes)
{
    return header.decoderBytes <= maxDecoderBytes
           && header.scans <= allowedScans(header, maxDecoderBytes);
}

std::optional<JpegHeader> readJpegHeader(QIODevice& device)
{
    const auto reading = std::make_unique<JpegReading>(device);
    // A damaged file jumps back here.
    if (setjmp(reading->error.jump))
        return {};
    readHeader(*reading);
    return reading->header;
}

QImage readJpeg(QIODevice& device, const QSize& target, qint64 maxDecoderBytes)
{
    const auto reading = std::make_unique<JpegReading>(device);
    if (setjmp(reading->error.jump))
        return {};
    decode(*reading, target, maxDecoderBytes);
    return std::move(reading->result);
}

} // namespace ovra
