// Drawings that chain and repeat what they draw. Each is read or refused within the bounds of any
// picture, and sooner than the largest picture that is read; ordinary ones are drawn as before.

#include "core/drawingwork.h"
#include "core/filereading.h"
#include "core/thumbnailcache.h"
#include "support/files.h"
#include "support/images.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPointF>
#include <QThread>

#include <cmath>

namespace {

/// At the size of the largest texture, as the hostile ones would be.
QByteArray drawing(const QByteArray& content, const QByteArray& size = "width='4096' height='4096'")
{
    // The test of the deepest drawings takes the size and the viewBox out again by their exact
    // text. Their order, quotes and single spaces must stay as that replace() spells them, or it
    // finds nothing and the size remains. At the default size a unit of the viewBox is 4096 / 64 =
    // 64 pixels.
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           + size + " viewBox='0 0 64 64'>" + content + "</svg>";
}

QByteArray number(double value)
{
    // Six significant digits are kept, so whole numbers come out plain up to 999999. Beyond that,
    // 1000000 and 1000001 would both become 1e+06 and ids made of them would clash. The longest
    // chain, of 100,000 links, stays below this.
    return QByteArray::number(value);
}

/// Each element of the chain refers to the one before, the first being a square over the picture.
QByteArray chain(int links, const QByteArray& link)
{
    QByteArray content = "<defs><rect id='l0' width='64' height='64' fill='blue'/>";
    // In a link, %1 is its own number and %0 the one before, so the first plain link becomes a use
    // with the id l1 that refers to l0. replace() changes the array it is called on, which is why
    // each turn starts from a new copy of the link.
    for (int i = 1; i <= links; ++i)
        content += QByteArray(link).replace("%1", number(i)).replace("%0", number(i - 1));
    // Of the references, only this one lies outside the defs. Drawing it leads down the whole
    // chain to the square.
    return drawing(content + "</defs><use xlink:href='#l" + number(links) + "'/>");
}

/// Levels of a shape, each drawing the one below so many times: the shape's count raised to the
/// levels. Each level may be wrapped in another element.
QByteArray repeats(const QByteArray& shape, int levels, int count, const QByteArray& wrapper = "g")
{
    // The text grows by levels times count, the drawing by count to the power of levels: nine
    // levels of ten are 90 references in the defs, but 10 to the 9th shapes. The shape itself
    // stays in a plain group; the wrapper is used from level 1 up.
    QByteArray content = "<defs><g id='r0'>" + shape + "</g>";
    for (int level = 1; level <= levels; ++level) {
        content += "<" + wrapper + " id='r" + number(level) + "'>";
        for (int i = 0; i < count; ++i)
            content += "<use xlink:href='#r" + number(level - 1) + "'/>";
        content += "</" + wrapper + ">";
    }
    return drawing(content + "</defs><use xlink:href='#r" + number(levels) + "'/>");
}

/// Points that zigzag from one side of the picture to the other.
QByteArray zigzag(int points)
{
    QByteArray list;
    // Even points lie on the right edge and odd ones on the left: 64,0 then 0,37 then 64,10. Each
    // segment therefore spans the whole width. As 37 is odd, 64 points pass before a height comes
    // again.
    for (int i = 0; i < points; ++i)
        list += (i % 2 ? "0," : "64,") + number((i * 37) % 64) + ' ';
    return list;
}

/// Round shapes of eight curves each, outlined, scattered over the picture, as an illustration
/// has them: all blue, like the square below them.
QByteArray illustration(int shapes)
{
    QByteArray content = "<rect width='64' height='64' fill='blue'/>";
    for (int i = 0; i < shapes; ++i) {
        // Centres come round again after 64 shapes and radii, from 1 to 7, after seven, so no two
        // of the first 448 shapes are the same. Shape 1 has its centre at (37, 53) and a radius of
        // 2.
        const QPointF centre((i * 37) % 64, (i * 53) % 64);
        const double radius = 1 + i % 7;
        // A turn is counted in eighths of the circle, so 8 is back at the start.
        const auto around = [&](double turn, double reach) {
            const double angle = turn * 2 * M_PI / 8;
            return centre + reach * QPointF(std::cos(angle), std::sin(angle));
        };
        const auto point = [](const QPointF& p) { return number(p.x()) + ',' + number(p.y()); };
        QByteArray path = "M" + point(around(0, radius));
        // Each curve starts where the last one ended. Its control points lie at 0.3 and 0.7 of its
        // eighth, a little outside and a little inside the circle, so the outline is slightly
        // wavy. The eighth curve ends at the first point before Z closes the path.
        for (int k = 0; k < 8; ++k) {
            path += " C" + point(around(k + 0.3, radius * 1.1)) + ' '
                    + point(around(k + 0.7, radius * 0.9)) + ' ' + point(around(k + 1, radius));
        }
        content += "<path d='" + path + " Z' fill='blue' stroke='blue' stroke-width='0.1'/>";
    }
    return drawing(content);
}

QByteArray compressed(const QByteArray& text)
{
    return test::gzipped({{text, 1}});
}

/// Runs the work on a thread of that stack, as some systems give every thread but the first.
void onStackOf(uint bytes, const std::function<void()>& work)
{
    const std::unique_ptr<QThread> thread(QThread::create(work));
    // A stack size has an effect only if it is set before the thread starts.
    thread->setStackSize(bytes);
    thread->start();
    // The caller is held until the work is done, so the work may refer to the caller's local
    // variables. A check that fails here leaves this function only, not the test that called it.
    QVERIFY(thread->wait());
}

} // namespace

// Time limits are relative: initTestCase() measures the largest picture on this machine, and later
// tests must stay below that figure. The limit thus follows the speed of the machine and the
// build, and no fixed number of milliseconds has to be kept up.
class DrawingsTest : public QObject
{
    Q_OBJECT

    /// What the largest picture that is read, a PNG of 16384 x 16384, takes to read here.
    qint64 largestPictureMs = 0;

private slots:
    // Runs before the other tests, even when one of them is chosen by name. If it fails, they are
    // not run, so none compares its time with the initial 0.
    void initTestCase()
    {
        const QString path = test::writeFile(QDir::home().filePath("largest.png"),
                                             test::png({16384, 16384}, 8, false, Qt::blue));
        QElapsedTimer timer;
        timer.start();
        // The picture is read with the same limit of 4096 as the textures below, so the two times
        // are comparable.
        QVERIFY(!ovra::readImage(path, 4096).isNull());
        largestPictureMs = timer.elapsed();
        qInfo("The largest picture takes %lld ms to read.", largestPictureMs);
    }

    // The name of a row is also the name of its file, so it has to be a valid file name and end in
    // the suffix that suits the content: .svgz for what compressed() returns, .svg for plain text.
    void drawingsThatChainAndRepeatTakeNoLongerThanTheLargestPicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Whether it is drawn, as a texture of its own size.
        QTest::addColumn<bool>("drawn");

        const QByteArray square = "<rect width='64' height='64' fill='blue'/>";
        QTest::newRow("chain of 100,000 references.svgz")
            << compressed(chain(100'000, "<use id='l%1' xlink:href='#l%0'/>")) << false;
        // A link of this kind nests two elements, the group and the reference in it, so the
        // drawing is twice as deep as it has links.
        QTest::newRow("chain of 60,000 references, each in a group.svgz")
            << compressed(chain(60'000, "<g id='l%1'><use xlink:href='#l%0'/></g>")) << false;
        // Depth without a single reference: a limit that only followed references would not notice
        // it.
        QTest::newRow("groups 3,000 deep.svg") << drawing(QByteArray("<g>").repeated(3000) + square
                                                          + QByteArray("</g>").repeated(3000))
                                               << false;
        // The counterpart of the long chains: 120 links are 240 nested elements, and that must
        // still be drawn.
        QTest::newRow("chain of 120 references, each in a group.svg")
            << chain(120, "<g id='l%1'><use xlink:href='#l%0'/></g>") << true;
        QTest::newRow("a square over the picture, drawn 10 to the 9th times.svg")
            << repeats(square, 9, 10) << false;
        // Each dot covers next to nothing, so here it is the number of shapes that has to be
        // noticed, not the area they fill.
        QTest::newRow("a dot, drawn 10 to the 9th times.svg")
            << repeats("<circle r='0.1' fill='blue'/>", 9, 10) << false;
        // Fifty times the whole picture is about 840 million pixels at 4096 x 4096, and it still
        // has to be drawn.
        QTest::newRow("a square, drawn 50 times.svg") << repeats(square, 1, 50) << true;
        // The references lie in something other than a plain group, so work that was only counted
        // through groups would be missed here.
        for (const char* wrapper : {"pattern", "marker", "clipPath", "mask", "filter", "symbol"}) {
            QTest::addRow("a square repeated in each %s.svg", wrapper)
                << repeats(square, 9, 10, wrapper) << false;
        }
        QTest::newRow("a polyline of 300,000 points.svgz")
            << compressed(drawing("<polyline fill='none' stroke='black' stroke-width='0.5' "
                                  "points='"
                                  + zigzag(300'000) + "'/>"))
            << false;
        // Little to read, but each edge runs across the whole picture and many of them cross one
        // another.
        QTest::newRow("a polygon of 600 edges across the picture.svg")
            << drawing("<polygon fill='blue' points='" + zigzag(600) + "'/>") << false;
        // The line is about 156 times as wide as the picture, 10000 against 64 units, and has a
        // round joint at nearly 2000 points.
        QTest::newRow("a stroke 10,000 wide.svg")
            << drawing("<polyline fill='none' stroke='blue' stroke-width='10000' "
                       "stroke-linejoin='round' points='"
                       + zigzag(2000) + "'/>")
            << false;
        // A single dash length also serves as the gap, so the pattern repeats every 0.002 units. A
        // segment is at least 64 units long, which makes 32,000 dashes or more for each of the 199
        // segments: over six million from a short text.
        QTest::newRow("dashes of a thousandth.svg")
            << drawing("<polyline fill='none' stroke='blue' stroke-dasharray='0.001' points='"
                       + zigzag(200) + "'/>")
            << false;
        // The text has 900 characters, so 10 to the 5th copies come to 90 million.
        QTest::newRow("a text, drawn 10 to the 5th times.svg") << repeats(
            "<text y='32' font-size='2'>" + QByteArray("Tarnwick ").repeated(100) + "</text>", 5,
            10) << false;
        QTest::newRow("a text of huge letters.svg") << drawing(
            "<text y='64' font-size='1000000'>" + QByteArray("W").repeated(2000) + "</text>")
                                                    << false;
        // Three levels of ten are only 1,000 rectangles, but each fills the whole picture with a
        // gradient, which has to be worked out pixel by pixel.
        QTest::newRow("a gradient over the picture, drawn 1,000 times.svg")
            << repeats("<radialGradient id='g'><stop offset='0' stop-color='red'/><stop "
                       "offset='1' stop-color='blue'/></radialGradient>"
                       "<rect width='64' height='64' fill='url(#g)'/>",
                       3, 10)
            << false;
        QTest::newRow("a picture over the picture, drawn 10 to the 6th times.svg")
            << repeats("<image width='64' height='64' xlink:href='data:image/png;base64,"
                           + test::png({64, 64}, 8, false, Qt::blue).toBase64() + "'/>",
                       6, 10)
            << false;
        // Rules and squares multiply: 20,000 of each make 400 million comparisons if every square
        // is matched against every rule.
        QByteArray rules =
            "<style>" + QByteArray("rect { fill: blue }\n").repeated(20'000) + "</style>";
        QTest::newRow("a style sheet of 20,000 rules for 20,000 squares.svg")
            << drawing(rules + QByteArray("<rect width='1' height='1'/>").repeated(20'000))
            << false;
        // The first group fills the left half and draws the second one 32 units to the right,
        // which fills the right half and leads back to the first. A circle of references must end,
        // not make the drawing refused.
        QTest::newRow("references that lead to each other.svg")
            << drawing("<defs><g id='a'><rect width='32' height='64' fill='blue'/><use x='32' "
                       "xlink:href='#b'/></g><g id='b'><rect width='32' height='64' "
                       "fill='blue'/><use xlink:href='#a'/></g></defs><use xlink:href='#a'/>")
            << true;
        QTest::newRow("a reference to what holds it.svg")
            << drawing("<g id='a'>" + square + "<use xlink:href='#a'/></g>") << true;
    }

    void drawingsThatChainAndRepeatTakeNoLongerThanTheLargestPicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, drawn);
        const QString path =
            test::writeFile(QDir::home().filePath(QTest::currentDataTag()), content);

        // Its size, as a texture, as a thumbnail, and as the desktop shows a world's picture.
        QElapsedTimer timer;
        // restart() returns the time so far and begins anew. The first time covers the size and
        // the texture, the second the thumbnail and the reading from memory.
        timer.start();
        const QSize size = ovra::imageSize(path);
        const QImage texture = ovra::readImage(path, 4096);
        const qint64 textureMs = timer.restart();
        const QImage thumbnail = ovra::readImage(path, 256, {256, 256});
        const QImage fromData = ovra::readImageData(content, 1024);
        const qint64 thumbnailMs = timer.elapsed();
        qInfo("%lld kB: %s in %lld ms, as a thumbnail in %lld ms.", qint64(content.size() >> 10),
              texture.isNull() ? "refused" : "read", textureMs, thumbnailMs);

        // Only the texture decides whether a drawing counts as refused. For a refused one, the
        // thumbnail and the picture from memory are bounded in time, but their content is left
        // open.
        QCOMPARE(!texture.isNull(), drawn);
        if (drawn) {
            QCOMPARE(size, QSize(4096, 4096));
            // Pixel 16 of 4096 is a quarter of a unit from the corner, and pixel 64 of the 256
            // wide thumbnail is 16 units from it. Both lie in the left half, which the references
            // that lead to each other fill first.
            QCOMPARE(texture.pixelColor(16, 16), QColor(Qt::blue));
            QCOMPARE(thumbnail.pixelColor(64, 64), QColor(Qt::blue));
            QCOMPARE(fromData.size(), QSize(1024, 1024));
        }
        // This holds for refused drawings too: refusing may not take longer than drawing is
        // allowed to.
        QVERIFY2(textureMs < largestPictureMs && thumbnailMs < largestPictureMs,
                 qPrintable(QString("%1 and %2 ms, where the largest picture takes %3 ms")
                                .arg(textureMs)
                                .arg(thumbnailMs)
                                .arg(largestPictureMs)));
    }

    /// Many shapes, each of which is cheap to draw at a thumbnail's size.
    void anIllustrationOfManyShapesHasAThumbnail()
    {
        // 1500 shapes of eight curves are 12,000 curves, filled and outlined.
        const QString path =
            test::writeFile(QDir::home().filePath("illustration.svg"), illustration(1500));
        QElapsedTimer timer;
        timer.start();
        const QImage thumbnail = ovra::readImage(path, 256, {256, 256});
        const qint64 thumbnailMs = timer.elapsed();
        QVERIFY(!thumbnail.isNull());
        // Shapes and background are all blue, so the middle is blue whichever of them lies there.
        QCOMPARE(thumbnail.pixelColor(128, 128), QColor(Qt::blue));
        QVERIFY2(thumbnailMs < largestPictureMs,
                 qPrintable(QString("%1 ms, where the largest picture takes %2 ms")
                                .arg(thumbnailMs)
                                .arg(largestPictureMs)));
    }

    // A link is what chain() repeats; the empty one stands for groups nested directly, without
    // references.
    void theDeepestDrawingsAreReadOnASmallStack_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::newRow("references") << QByteArray("<use id='l%1' xlink:href='#l%0'/>");
        // The move and the offset of zero leave the square where it is, so the same pixel can be
        // checked as in the other rows.
        QTest::newRow("references in groups") << QByteArray(
            "<g id='l%1' transform='translate(0)'><use x='0' xlink:href='#l%0'/></g>");
        QTest::newRow("groups") << QByteArray();
    }

    /// Where the drawing reader calls itself as deep as it is let, it still fits in the stack
    /// that some systems give threads; a step deeper is refused.
    void theDeepestDrawingsAreReadOnASmallStack()
    {
        QFETCH(QByteArray, link);
        const auto deep = [&](int depth) {
            if (link.isEmpty())
                return drawing(QByteArray("<g>").repeated(depth)
                               + "<text y='40' font-size='40'>W</text>"
                                 "<rect width='64' height='64' fill='blue' stroke='blue'/>"
                               + QByteArray("</g>").repeated(depth));
            // Without a size, the reader also goes over the drawing to find its bounds.
            return chain(depth, link).replace("width='4096' height='4096' viewBox='0 0 64 64'", "");
        };
        // A link of one element goes one level deeper, one that wraps its reference in a group
        // goes two, so half as many of those reach the same depth. The drawing to be refused has
        // more links or groups than the limit has levels, whatever the row.
        const int deepest = ovra::maxDrawingDepth - 4;
        const QByteArray readable = deep(link.count("<") == 1 ? deepest : deepest / 2);
        const QByteArray tooDeep = deep(ovra::maxDrawingDepth + 1);
        QImage read;
        QImage refused;
        // The thread, with its stack of 512 kB, does nothing but read. The images are checked
        // afterwards on the test's own thread, since a failed check within the work would only
        // leave the lambda.
        onStackOf(512 << 10, [&] {
            read = ovra::readImageData(readable, 256, {256, 256});
            refused = ovra::readImageData(tooDeep, 256, {256, 256});
        });
        QCOMPARE(read.size(), QSize(256, 256));
        // In the nested groups the rectangle comes after the letter and covers it, so this pixel
        // is blue there as well.
        QCOMPARE(read.pixelColor(200, 200), QColor(Qt::blue));
        QVERIFY(refused.isNull());
    }

    /// The program's own drawings, and some of the usual kinds, come out pixel for pixel as Qt's
    /// reader draws them.
    void ordinaryDrawingsAreDrawnAsBefore()
    {
        QStringList paths;
        for (QDirIterator icons(":/", {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
             icons.hasNext();)
            paths.append(icons.next());
        // Without this, a program built without its icons would pass with hardly anything
        // compared.
        QVERIFY(paths.size() > 10);
        const QByteArray circles = [] {
            QByteArray content;
            // The last two digits of the colour run from 10 to 99, so it always has the six digits
            // it needs: #336610 for the first circle. Rows of centres go from 0 to 62, two rows
            // for each pass of 64 columns.
            for (int i = 0; i < 2000; ++i)
                content += "<circle cx='" + number(i % 64) + "' cy='" + number(i / 32)
                           + "' r='2' fill='#3366" + QByteArray::number(i % 90 + 10) + "'/>";
            return content;
        }();
        const QVector<QByteArray> drawings{
            drawing(circles),
            drawing("<defs><linearGradient id='g'><stop offset='0' stop-color='red'/><stop "
                    "offset='1' stop-color='blue'/></linearGradient></defs><g "
                    "transform='rotate(30 32 32)'><rect x='8' y='8' width='48' height='48' "
                    "rx='6' fill='url(#g)' stroke='black' stroke-width='2' "
                    "stroke-dasharray='4 2'/><text x='10' y='40' font-size='12'>Tarnwick</text>"
                    "</g>"),
            drawing("<path d='M 4 4 C 20 0 44 64 60 60 S 10 40 4 4 Z M 32 32 a 10 20 30 1 0 10 "
                    "10 q 5 -30 -20 -10 t 5 5 h 10 v -10 l -5 -5 z' fill='green' "
                    "stroke='navy' stroke-width='1.5'/>"),
            repeats("<rect width='8' height='8' fill='blue'/><circle cx='4' cy='4' r='3'/>", 2, 8),
        };
        for (int i = 0; i < drawings.size(); ++i)
            paths.append(test::writeFile(QDir::home().filePath(QString("usual %1.svg").arg(i)),
                                         drawings[i]));

        for (const QString& path : qAsConst(paths)) {
            // An icon's size, a thumbnail's and a large one, as scaling could bring out
            // differences that a single size hides.
            for (const int side : {24, 256, 2048}) {
                const QImage read = ovra::readImage(path, side, {side, side});
                QImageReader reader(path, "svg");
                reader.setScaledSize({side, side});
                // Images are only compared pixel for pixel in the same format, so Qt's result is
                // brought to that of the other one.
                const QImage qts = reader.read().convertToFormat(read.format());
                // Checked before the comparison, as two null images would count as equal.
                QVERIFY2(!read.isNull(), qPrintable(path));
                QVERIFY2(read == qts, qPrintable(QString("%1 at %2").arg(path).arg(side)));
            }
        }
    }
};

TARNWICK_TEST_MAIN(DrawingsTest)
#include "drawings_test.moc"
