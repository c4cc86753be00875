// Images whose readers claim another size than they decode to. Every way by which a file's
// picture reaches the renderer or a thumbnail goes through the capped reading.

#include "core/filereading.h"
#include "core/thumbnailcache.h"
#include "graphics/texture2d.h"
#include "support/files.h"
#include "support/glcontext.h"
#include "support/images.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QtEndian>

namespace {

/// A GIF of one frame of a single colour, with a logical screen that may differ from the frame.
QByteArray gif(const QSize& screen, const QRect& frame, const QColor& colour = Qt::blue)
{
    const auto word = [](int value) {
        QByteArray bytes(2, 0);
        qToLittleEndian(quint16(value), bytes.data());
        return bytes;
    };
    QByteArray file = "GIF89a" + word(screen.width()) + word(screen.height());
    // A global table of two colours.
    file += QByteArray("\x80\0\0", 3);
    file += char(colour.red()) + QByteArray(1, char(colour.green())) + char(colour.blue());
    file += QByteArray(3, 0);
    file += '\x2C' + word(frame.x()) + word(frame.y()) + word(frame.width()) + word(frame.height())
            + '\0';

    // Codes of three bits: clear (4), then colour 0 once for each pixel, then the end (5), with a
    // clear before the table would grow past three bits.
    QVector<int> codes{4};
    for (int pixel = 0, sinceClear = 0; pixel < frame.width() * frame.height(); ++pixel) {
        if (++sinceClear == 3) {
            codes.append(4);
            sinceClear = 1;
        }
        codes.append(0);
    }
    codes.append(5);
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    for (const int code : qAsConst(codes)) {
        bits |= quint32(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xff);
    }
    if (count > 0)
        data += char(bits & 0xff);

    file += '\x02';
    for (int at = 0; at < data.size(); at += 255)
        file += char(std::min(255, data.size() - at)) + data.mid(at, 255);
    return file + QByteArray("\0\x3B", 2);
}

/// A BMP of eight bits a pixel, bottom row first, whose colour table holds the colours given and
/// whose data is as given: each pixel's index, or runs of them.
QByteArray bmp(const QSize& size, const QVector<QColor>& colours, bool runs, const QByteArray& data)
{
    const auto word = [](quint32 value, int bytes) {
        QByteArray field(bytes, 0);
        for (int i = 0; i < bytes; ++i)
            field[i] = char(value >> (8 * i));
        return field;
    };
    QByteArray table;
    for (const QColor& colour : colours)
        table +=
            char(colour.blue()) + QByteArray(1, char(colour.green())) + char(colour.red()) + '\0';
    const int offset = 14 + 40 + table.size();
    QByteArray file = "BM" + word(offset + data.size(), 4) + word(0, 4) + word(offset, 4);
    file += word(40, 4) + word(size.width(), 4) + word(size.height(), 4) + word(1, 2) + word(8, 2);
    file += word(runs ? 1 : 0, 4) + word(data.size(), 4) + word(2835, 4) + word(2835, 4);
    file += word(colours.size(), 4) + word(0, 4);
    return file + table + data;
}

/// The file as it would be without the mark that it begins with.
QByteArray unmarked(QByteArray file)
{
    return file.replace(0, 6, "ABCDEF");
}

QByteArray encoded(const char* format, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    image.save(&file, format);
    return file.data();
}

/// The most memory that the process has held since the last call, in bytes.
qint64 peakSinceLastCall()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    qint64 peak = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            peak = line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    QFile reset("/proc/self/clear_refs");
    reset.open(QIODevice::WriteOnly);
    reset.write("5");
    return peak;
}

/// Text chunks of a PNG, each compressed to some 8 kB and inflating to 7.9 MB, a little less than
/// libpng would inflate of one.
QVector<test::PngChunk> textChunks(const QByteArray& type, int count)
{
    static const QByteArray text = test::compressedText(7'900'000);
    // After its keyword, zTXt has its method of compression; iTXt says that it is compressed,
    // how, and has no language or translated keyword.
    const QByteArray compression = type == "zTXt" ? QByteArray(1, 0) : QByteArray("\1\0\0\0", 4);
    QVector<test::PngChunk> chunks;
    for (int i = 0; i < count; ++i)
        chunks.append({type, "text " + QByteArray::number(i) + '\0' + compression + text});
    return chunks;
}

QByteArray drawing(const QByteArray& content, const QByteArray& head = {})
{
    return head
           + "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
             "width='64' height='64'>"
           + content + "</svg>";
}

qint64 currentMemory()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace

class ImagesTest : public QObject
{
    Q_OBJECT

    test::GlContext context;

private slots:
    void eachPictureIsDecodedWithinTheCap_data()
    {
        QTest::addColumn<QByteArray>("content");
        // What the file's picture decodes to; empty where it isn't read.
        QTest::addColumn<QSize>("decoded");

        QTest::newRow("gif, screen as frame.gif") << gif({3, 2}, {0, 0, 3, 2}) << QSize(3, 2);
        QTest::newRow("gif, screen a little larger.gif")
            << gif({2000, 1000}, {0, 0, 1, 1}) << QSize(2000, 1000);
        QTest::newRow("gif, screen far larger.gif")
            << gif({8000, 8000}, {0, 0, 8000, 16}) << QSize(8000, 8000);
        QTest::newRow("gif, screen too large to decode whole.gif")
            << gif({9000, 8000}, {0, 0, 1, 1}) << QSize();
        QTest::newRow("gif, screen of no height.gif")
            << gif({4096, 0}, {0, 65000, 1, 39}) << QSize();
        QTest::newRow("gif, frame beyond the screen.gif")
            << gif({1, 1}, {60000, 60000, 1, 1}) << QSize();
        QTest::newRow("gif named png.png") << gif({9000, 8000}, {0, 0, 1, 1}) << QSize();
        QTest::newRow("small gif named png.png")
            << gif({2000, 1000}, {0, 0, 1, 1}) << QSize(2000, 1000);
        QTest::newRow("gif without a frame.gif") << gif({8, 8}, {0, 0, 1, 1}).left(24) << QSize();
        // Its reader clips the frame to the screen.
        QTest::newRow("gif, frame past a screen of one pixel.gif")
            << gif({1, 1}, {0, 0, 1, 64}) << QSize(1, 1);
        QTest::newRow("gif without its mark.gif") << unmarked(gif({8, 8}, {0, 0, 8, 8})) << QSize();
        QTest::newRow("png, scaled while read.png")
            << encoded("PNG", {9000, 300}) << QSize(9000, 300);
        QTest::newRow("bmp, scaled once decoded.bmp")
            << encoded("BMP", {5000, 4000}) << QSize(5000, 4000);
        QTest::newRow("bmp, too large to decode whole.bmp")
            << encoded("BMP", {8200, 8200}) << QSize();
        // Its reader claims the size of an entry of its directory, which needn't be the size of
        // the picture at that entry.
        QTest::newRow("icon.ico") << encoded("ICO", {16, 16}) << QSize();
        // Entities as some drawing programs declare their names.
        QTest::newRow("drawing with entities.svg")
            << drawing("<rect width='64' height='64' fill='&blue;'/>",
                       "<!DOCTYPE svg [<!ENTITY blue 'blue'>]>")
            << QSize(64, 64);
        QTest::newRow("drawing holding a picture.svg")
            << drawing("<image width='64' height='64' xlink:href='data:image/png;base64,"
                       + encoded("PNG", {4, 4}).toBase64() + "'/>")
            << QSize(64, 64);
    }

    void eachPictureIsDecodedWithinTheCap()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, decoded);
        const QString path =
            test::writeFile(QDir::home().filePath(QTest::currentDataTag()), content);
        QCOMPARE(ovra::imageSize(path), decoded.isEmpty() ? QSize() : decoded);

        // The caps of textures, thumbnails and the world's pictures from the library.
        const QSize fitting =
            decoded.isEmpty() ? QSize(0, 0)
                              : decoded.scaled(1024, 1024, Qt::KeepAspectRatio).boundedTo(decoded);
        const QImage picture = ovra::readImage(path, 1024);
        QCOMPARE(picture.size(), fitting);
        QCOMPARE(ovra::readImageData(content, 1024).size(), picture.size());
        if (!picture.isNull())
            QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::blue));

        const ovra::Texture2DPtr texture = ovra::Texture2D::load(path);
        QCOMPARE(!texture.isNull(), !decoded.isEmpty());
        if (texture)
            QCOMPARE(QSize(texture->getWidth(), texture->getHeight()),
                     decoded.scaled(4096, 4096, Qt::KeepAspectRatio).boundedTo(decoded));

        const QSharedPointer<Thumbnail> thumbnail = ThumbnailCache::createThumbnail(path, 256, 256);
        QCOMPARE(thumbnail->originalSize, decoded.isEmpty() ? QSize(0, 0) : decoded);
        QVERIFY(thumbnail->thumb->width() <= 256 * 32 && thumbnail->thumb->height() <= 256 * 32);
        QCOMPARE(thumbnail->thumb->isNull(), decoded.isEmpty());
    }

    void smallFilesThatInflateAreReadWithinTheBound_data()
    {
        QTest::addColumn<QByteArray>("content");
        // What the file's picture decodes to; empty where it isn't read.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("colour");

        const QByteArray megabyte(1 << 20, 'a');
        const QByteArray longComment =
            test::gzipped({{drawing("<rect width='64' height='64' fill='blue'/><!--"), 1},
                           {megabyte, 1536},
                           {"-->", 1}});
        QTest::newRow("drawing inflating to 1.5 GB.svgz") << longComment << QSize() << QColor();
        QTest::newRow("the same named png.png") << longComment << QSize() << QColor();
        QTest::newRow("drawing whose entities come to 400 MB.svg")
            << drawing("<text>" + QByteArray("&a;").repeated(100'000) + "</text>",
                       "<!DOCTYPE svg [<!ENTITY a '" + QByteArray(4000, 'a') + "'>]>")
            << QSize() << QColor();
        // A drawing in three pieces: what begins it, what repeats, and what ends it.
        const auto longDrawing = [&](const QByteArray& begin, const QByteArray& end) {
            const QByteArray whole = drawing(begin + "\n" + end);
            const int middle = whole.indexOf('\n');
            return test::gzipped(
                {{whole.left(middle), 1}, {megabyte, 14}, {whole.mid(middle + 1), 1}});
        };
        const QByteArray blue = "<rect width='64' height='64' fill='blue'/>";
        QTest::newRow("drawing with a long text.svgz")
            << longDrawing(blue + "<text>", "</text>") << QSize() << QColor();
        // The text is held while the picture is read.
        QTest::newRow("drawing holding a picture after much text.svgz")
            << longDrawing(blue + "<!--",
                           "--><image width='64' height='64' xlink:href='data:image/jpeg;base64,"
                               + test::jpeg(0xC2, {10900, 10900}, 1, 1).toBase64() + "'/>")
            << QSize(64, 64) << QColor(Qt::blue);
        const QByteArray manyTexts =
            test::png({64, 64}, 8, false, Qt::blue, textChunks("zTXt", 60), textChunks("iTXt", 60));
        QTest::newRow("drawing holding a PNG with many texts.svg")
            << drawing("<image width='64' height='64' xlink:href='data:image/png;base64,"
                       + test::png({64, 64}, 8, false, Qt::blue, textChunks("zTXt", 30)).toBase64()
                       + "'/>")
            << QSize(64, 64) << QColor(Qt::blue);
        // Qt's drawing reader would read any file that a drawing names.
        const QString named = test::writeFile(QDir::home().filePath("named.png"), manyTexts);
        QTest::newRow("drawing naming files.svg")
            << drawing("<rect width='64' height='64' fill='blue'/><image width='64' height='64' "
                       "xlink:href='"
                           + QFile::encodeName(named) + "'/>",
                       R"(<?xml-stylesheet type="text/css" href="/dev/zero"?>)")
            << QSize(64, 64) << QColor(Qt::blue);

        QTest::newRow("PNG with many zTXt and iTXt chunks.png")
            << manyTexts << QSize(64, 64) << QColor(Qt::blue);
        QVector<test::PngChunk> profile = textChunks("iCCP", 1);
        QTest::newRow("PNG with a colour profile and texts.png")
            << test::png({64, 64}, 8, false, Qt::blue, profile + textChunks("zTXt", 30))
            << QSize(64, 64) << QColor(Qt::blue);
        QTest::newRow("PNG of 16 bits, interlaced.png")
            << test::png({8192, 8192}, 16, true, Qt::blue) << QSize(8192, 8192) << QColor(Qt::blue);

        const QSize claimed(16384, 16384);
        const QColor grey(128, 128, 128);
        QTest::newRow("progressive JPEG.jpg")
            << test::jpeg(0xC2, claimed, 3, 3) << QSize() << QColor();
        QTest::newRow("progressive JPEG in CMYK.jpg")
            << test::jpeg(0xC2, claimed, 4, 4) << QSize() << QColor();
        QTest::newRow("progressive JPEG, arithmetic coding.jpg")
            << test::jpeg(0xCA, claimed, 3, 3) << QSize() << QColor();
        QTest::newRow("JPEG with a scan for each component.jpg")
            << test::jpeg(0xC0, claimed, 3, 1) << QSize() << QColor();
        QTest::newRow("JPEG in one scan.jpg") << test::jpeg(0xC0, claimed, 3, 3) << claimed << grey;
        QTest::newRow("progressive JPEG of many empty scans.jpg")
            << test::jpeg(0xC2, {11500, 11500}, 1, 1, 499) << QSize() << QColor();
        // Its decoder decodes every block of a scan that has no data.
        QTest::newRow("progressive JPEG, arithmetic coding, of a few dozen empty scans.jpg")
            << test::jpeg(0xCA, {8000, 8000}, 1, 1, 40) << QSize() << QColor();
        QTest::newRow("progressive JPEG within the bound.jpg")
            << test::jpeg(0xC2, {4096, 4096}, 3, 3) << QSize(4096, 4096) << grey;
        QTest::newRow("progressive JPEG in CMYK within the bound.jpg")
            << test::jpeg(0xC2, {2048, 2048}, 4, 4) << QSize(2048, 2048) << QColor(64, 64, 64);
    }

    void smallFilesThatInflateAreReadWithinTheBound()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        const QString path =
            test::writeFile(QDir::home().filePath(QTest::currentDataTag()), content);
        QCOMPARE(ovra::imageSize(path), size);

        // As a texture is read.
        peakSinceLastCall();
        const qint64 before = currentMemory();
        const QImage picture = ovra::readImage(path, 4096);
        const qint64 taken = peakSinceLastCall() - before;
        const QSize decoded = size.scaled(4096, 4096, Qt::KeepAspectRatio).boundedTo(size);
        qInfo("%lld kB, %s, took %lld MB at most.", qint64(content.size() >> 10),
              picture.isNull()
                  ? "not read"
                  : qPrintable(QString("%1 x %2").arg(picture.width()).arg(picture.height())),
              taken >> 20);
        QCOMPARE(picture.size(), size.isEmpty() ? QSize(0, 0) : decoded);
        if (!picture.isNull())
            QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2), colour);

        // Besides the picture, a few rows, of a few megabytes at most, aren't counted.
        qint64 bound = ovra::maxDecodingBytes + qint64(picture.sizeInBytes()) + (16 << 20);
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer keeps a byte of its own for every eight.
        bound += bound / 8;
#endif
        QVERIFY2(taken < bound, qPrintable(QString("%1 MB").arg(taken >> 20)));
    }

    void aDrawingsPicturesTogetherDecodeNoMoreThanOnePictureMay()
    {
        // Strips side by side, each a picture that decodes to 64 MB, over a blue ground.
        constexpr int strips = 16;
        const QByteArray picture = test::png({4096, 4096}, 8, false, Qt::green).toBase64();
        QByteArray content = "<rect width='64' height='64' fill='blue'/>";
        for (int i = 0; i < strips; ++i) {
            content += QString("<image x='%1' width='4' height='64' preserveAspectRatio='none' "
                               "xlink:href='data:image/png;base64,")
                           .arg(i * 4)
                           .toUtf8()
                       + picture + "'/>";
        }
        const QImage read = ovra::readImageData(drawing(content), 64);
        QCOMPARE(read.size(), QSize(64, 64));

        // The first ones are drawn, and those past the bound are left out.
        int drawn = 0;
        while (drawn < strips && read.pixelColor(drawn * 4 + 2, 32) == QColor(Qt::green))
            ++drawn;
        qInfo("%d of %d pictures drawn.", drawn, strips);
        QVERIFY(drawn > 0);
        QVERIFY(drawn <= ovra::maxDecodingBytes / (4096 * 4096 * 4));
        for (int i = drawn; i < strips; ++i)
            QCOMPARE(read.pixelColor(i * 4 + 2, 32), QColor(Qt::blue));
    }

    void aDamagedPictureComesOutTheSameEachTime_data()
    {
        QTest::addColumn<QByteArray>("content");
        // What every pixel is, but those of the first row that the data gives.
        QTest::addColumn<QColor>("rest");
        const QSize size(64, 64);
        const QVector<QColor> blueAndRed{Qt::blue, Qt::red};
        // Four red pixels, then the end of the picture.
        QTest::newRow("runs that end early")
            << bmp(size, blueAndRed, true, QByteArray("\4\1\0\1", 4)) << QColor(Qt::blue);
        QTest::newRow("rows that end early")
            << bmp(size, blueAndRed, false, QByteArray(4, '\1')) << QColor(Qt::blue);
        QTest::newRow("indices past its colours")
            << bmp(size, {Qt::red}, false, QByteArray(64 * 64, '\xff')) << QColor(0, 0, 0, 0);
    }

    /// The pixels that a damaged file doesn't give are clear, not whatever the memory held.
    void aDamagedPictureComesOutTheSameEachTime()
    {
        QFETCH(QByteArray, content);
        QFETCH(QColor, rest);
        // At its own size, and brought down.
        for (const int side : {64, 32}) {
            const QImage picture = ovra::readImageData(content, side);
            QCOMPARE(picture.size(), QSize(side, side));
            for (int y = 0; y < side - 1; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    QVERIFY2(colour == rest, qPrintable(QString("%1 at %2, %3 of %4 x %4")
                                                            .arg(colour.name(QColor::HexArgb))
                                                            .arg(x)
                                                            .arg(y)
                                                            .arg(side)));
                }
            }
        }
    }

    void decodingHoldsLittleMoreThanThePicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("mayTake");
        constexpr qint64 megabyte = 1 << 20;
        // What the picture itself takes, in pixels of four bytes, and some room.
        QTest::newRow("screen too large") << gif({9000, 8000}, {0, 0, 1, 1}) << 16 * megabyte;
        QTest::newRow("screen of no height") << gif({4096, 0}, {0, 65000, 1, 39}) << 16 * megabyte;
        // Its reader would decode it to tell whether it is a GIF.
        QByteArray claimsMuch = unmarked(gif({0, 0}, {0, 0, 1, 1}));
        for (const int at : {24, 26})
            qToLittleEndian(quint16(16000), claimsMuch.data() + at);
        QTest::newRow("without its mark, claiming a large frame") << claimsMuch << 16 * megabyte;
        QTest::newRow("screen a little larger")
            << gif({4000, 4000}, {0, 0, 1, 1}) << 4000 * 4000 * 4 + 16 * megabyte;
        // Decoded whole, then scaled down to what is kept, with room for the sanitizers' own.
        QTest::newRow("screen far larger") << gif({8000, 8000}, {0, 0, 1, 1})
                                           << qint64(8000 * 8000 + 4096 * 4096) * 4 + 64 * megabyte;
    }

    void decodingHoldsLittleMoreThanThePicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, mayTake);
        const QString path = test::writeFile(QDir::home().filePath("peak.gif"), content);
        peakSinceLastCall();
        const qint64 before = currentMemory();
        const QImage picture = ovra::readImage(path, 4096);
        const qint64 taken = peakSinceLastCall() - before;
        qInfo("Reading took %lld MB at most.", taken >> 20);
        QVERIFY2(taken < mayTake, qPrintable(QString("%1 MB").arg(taken >> 20)));
    }
};

TARNWICK_TEST_MAIN(ImagesTest)
#include "images_test.moc"
