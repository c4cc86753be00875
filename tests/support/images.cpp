/*
 * Builds gzip, PNG and JPEG files byte by byte. Compressed data goes through Deflation, which
 * takes input with add() and gives its output once, from finish(). The PNG and JPEG writers wrap
 * their parts with chunk() and segment(), which work out the lengths and, for PNG, the checksum.
 */
#include "support/images.h"

#include <QtEndian>

#include <zlib.h>

#include <array>

namespace test {
namespace {

/// Compresses what it is given as it comes, with zlib's header or gzip's.
class Deflation
{
public:
    explicit Deflation(bool gzip)
    {
        // Adding 16 to the window bits makes zlib write gzip's header and trailer in place of its
        // own.
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + (gzip ? 16 : 0), 9,
                         Z_DEFAULT_STRATEGY)
            != Z_OK)
            qFatal("zlib can't compress");
    }
    ~Deflation() { deflateEnd(&stream); }

    void add(const QByteArray& bytes) { run(bytes, Z_NO_FLUSH); }

    // Ends the stream and moves the result out, so it can be called once, with no add() after it.
    QByteArray finish()
    {
        run({}, Z_FINISH);
        return std::move(result);
    }

private:
    void run(const QByteArray& bytes, int flush)
    {
        // zlib's input pointer isn't const, but deflate only reads through it.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        int status = Z_OK;
        do {
            char block[1 << 16];
            stream.next_out = reinterpret_cast<Bytef*>(block);
            stream.avail_out = sizeof block;
            status = deflate(&stream, flush);
            // A block that was filled to its end may mean that more output is waiting, so the loop
            // goes on. When finishing, it also goes on until zlib says that the stream has ended,
            // or the trailer could be missing.
            result.append(block, int(sizeof block - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    // zlib's state points back at this struct, so a Deflation has to stay where it was made.
    z_stream stream{};
    QByteArray result;
};

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const PngChunk& chunk)
{
    // The checksum covers the type and the data, but the length counts the data alone: an IEND
    // chunk has length 0 and still a checksum over its four letters.
    const QByteArray typed = chunk.type + chunk.data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
    return bigEndian(quint32(chunk.data.size())) + typed + bigEndian(quint32(crc));
}

QByteArray segment(uchar marker, const QByteArray& data)
{
    QByteArray length(2, 0);
    // The length counts its own two bytes but not the marker: 65 bytes of data are stated as 67.
    // Data can thus be at most 65533 bytes long.
    qToBigEndian(quint16(data.size() + 2), length.data());
    return QByteArray("\xFF") + char(marker) + length + data;
}

} // namespace

QByteArray gzipped(const QVector<QPair<QByteArray, int>>& pieces)
{
    Deflation deflation(true);
    for (const auto& [piece, times] : pieces) {
        for (int i = 0; i < times; ++i)
            deflation.add(piece);
    }
    return deflation.finish();
}

QByteArray compressedText(int size)
{
    Deflation deflation(false);
    deflation.add(QByteArray(size, 'a'));
    return deflation.finish();
}

QByteArray png(const QSize& size, int depth, bool interlaced, const QColor& colour,
               const QVector<PngChunk>& before, const QVector<PngChunk>& after)
{
    QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()));
    // Red, green, blue and alpha, compressed as zlib does, filtered and interlaced as asked.
    header += char(depth) + QByteArray("\x06\0\0", 3) + char(interlaced ? 1 : 0);

    QByteArray pixel;
    for (const int channel : {colour.red(), colour.green(), colour.blue(), colour.alpha()}) {
        // The same byte twice scales 8 bits to 16 exactly: 0x80 becomes 0x8080, and 0xFF becomes
        // 0xFFFF.
        if (depth == 16)
            pixel += char(channel);
        pixel += char(channel);
    }
    // Where each of Adam7's passes begins, and how far it steps.
    using Pass = std::array<int, 4>;
    const QVector<Pass> steps =
        interlaced ? QVector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : QVector<Pass>{{0, 0, 1, 1}};
    Deflation data(false);
    for (const auto& [x, y, dx, dy] : steps) {
        // Rounds up, so that a step that is only begun still counts. For the pass that starts at
        // column 4 in steps of 8, a width of 5 gives 8 / 8 = 1 column and a width of 4 gives 7 / 8
        // = 0. A pass without pixels must add no bytes, not even those that start its rows.
        const int columns = (size.width() - x + dx - 1) / dx;
        const int rows = (size.height() - y + dy - 1) / dy;
        if (columns <= 0 || rows <= 0)
            continue;
        // Each row begins with the number of its filter, 0 for none. In one colour, the rows of a
        // pass are all alike.
        const QByteArray row = '\0' + pixel.repeated(columns);
        for (int i = 0; i < rows; ++i)
            data.add(row);
    }

    QByteArray file("\x89PNG\r\n\x1a\n");
    file += chunk({"IHDR", header});
    for (const PngChunk& own : before)
        file += chunk(own);
    file += chunk({"IDAT", data.finish()});
    for (const PngChunk& own : after)
        file += chunk(own);
    return file + chunk({"IEND", {}});
}

QByteArray jpeg(uchar frameMarker, const QSize& size, int components, int scanComponents,
                int emptyScans)
{
    const bool progressive = frameMarker == 0xC2 || frameMarker == 0xCA;
    const bool arithmetic = frameMarker >= 0xC9;
    QByteArray file("\xFF\xD8");
    file += segment(0xDB, QByteArray(1, 0) + QByteArray(64, 1));

    QByteArray frame(1, 8);
    frame += QByteArray(4, 0);
    // Height comes before width, after the byte for 8 bits a sample. A height of 300 is stored as
    // 0x01 0x2C.
    qToBigEndian(quint16(size.height()), frame.data() + 1);
    qToBigEndian(quint16(size.width()), frame.data() + 3);
    frame += char(components);
    for (int i = 1; i <= components; ++i)
        frame += char(i) + QByteArray("\x11\0", 2);
    file += segment(frameMarker, frame);

    // One code of one bit for each table: no change of DC, and the end of a block.
    if (!arithmetic) {
        // How many codes there are of each length from 1 to 16 bits: one of 1 bit, and no others.
        const QByteArray counts = '\1' + QByteArray(15, 0);
        file += segment(0xC4, '\0' + counts + '\0');
        file += segment(0xC4, '\x10' + counts + '\0');
    }
    QByteArray scan(1, char(scanComponents));
    for (int i = 1; i <= scanComponents; ++i)
        scan += char(i) + QByteArray(1, 0);
    // The range of coefficients in the scan. A progressive scan can't mix DC with the rest, so it
    // stops at 0, where the other processes take all 64.
    scan += '\0' + QByteArray(1, char(progressive ? 0 : 63)) + '\0';
    file += segment(0xDA, scan);
    // A zero bit is the one code in each Huffman table, so these bytes read as blocks without any
    // change.
    file += QByteArray(64, 0);
    // The first component's coefficients from the first to the last.
    for (int i = 0; i < emptyScans; ++i)
        file += segment(0xDA, QByteArray("\1\1\0\1\x3F\0", 6));
    return file + "\xFF\xD9";
}

} // namespace test
