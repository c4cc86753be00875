/*
 * Checks that the six images of each sky join up as a cube map. For each of the cube's twelve
 * edges it loads the two faces that share it, walks along both borders and adds up the differences
 * in grey. A face that is swapped, turned or mirrored breaks the match on its edges.
 */
#include "support/testmain.h"

namespace {

enum Edge { Top, Bottom, Left, Right };

// One border of one face; the face name fills the placeholder in the file pattern.
struct Side
{
    const char* face;
    Edge edge;
};

struct Seam
{
    Side one;
    Side other;
    /// The two images run along it in opposite directions.
    bool reversed;
};

/// The twelve edges of an OpenGL cube map whose front is -Z and whose right is +X.
constexpr Seam Seams[] = {
    {{"back", Right}, {"right", Left}, false},     {{"right", Right}, {"front", Left}, false},
    {{"front", Right}, {"left", Left}, false},     {{"left", Right}, {"back", Left}, false},
    {{"top", Bottom}, {"back", Top}, false},       {{"top", Right}, {"right", Top}, true},
    {{"top", Top}, {"front", Top}, true},          {{"top", Left}, {"left", Top}, false},
    {{"bottom", Top}, {"back", Bottom}, false},    {{"bottom", Right}, {"right", Bottom}, false},
    {{"bottom", Bottom}, {"front", Bottom}, true}, {{"bottom", Left}, {"left", Bottom}, true}};

// Position runs from the left along a top or bottom edge and from the top along a side. The width
// also serves as the height, so the face must be square.
int greyAlong(const QImage& face, Edge edge, int position)
{
    const int across = edge == Top || edge == Left ? 0 : face.width() - 1;
    return qGray(edge == Top || edge == Bottom ? face.pixel(position, across)
                                               : face.pixel(across, position));
}

} // namespace

class SkiesTest : public QObject
{
    Q_OBJECT

private slots:
    void facesMeetWithoutSeams_data()
    {
        QTest::addColumn<QString>("pattern");
        for (const char* pattern : {"cove/%1.jpg", "ame_desert/%1.png", "yokohama/%1.jpg",
                                    "field/%1.jpg", "creek/%1.jpg"})
            QTest::newRow(pattern) << ":/content/skies/alternative/" + QString(pattern);
    }

    void facesMeetWithoutSeams()
    {
        QFETCH(QString, pattern);
        for (const auto& [one, other, reversed] : Seams) {
            const QImage first(pattern.arg(one.face)), second(pattern.arg(other.face));
            const int size = first.width();
            // An image that fails to load has width 0 and is caught here too.
            QVERIFY(size >= 512);
            QCOMPARE(second.size(), QSize(size, size));

            int difference = 0;
            for (int position = 0; position < size; ++position) {
                // On a reversed seam of 512 pixels, position 0 meets 511.
                const int opposite = reversed ? size - 1 - position : position;
                // Absolute values keep lighter and darker pixels from cancelling out.
                difference += qAbs(greyAlong(first, one.edge, position)
                                   - greyAlong(second, other.edge, opposite));
            }
            // JPEG compression alone accounts for about one level in each pixel.
            QVERIFY2(difference < 2 * size, qPrintable(QString(one.face) + " and " + other.face));
        }
    }
};

TARNWICK_TEST_MAIN(SkiesTest)
#include "skies_test.moc"
