/*
 * Asks the shared generator for model thumbnails and checks the pictures, ids and failure texts it
 * reports. Requests go in through request(), and the answers come back by signal into `results`,
 * which is emptied before each test. As answers from another thread arrive through the event loop,
 * the tests wait with QTRY macros before they read the list. Qt Test runs the slots in the order
 * of their declaration, so the test that shuts the generator down has to stay the last one.
 */
#include "core/thumbnailgenerator.h"
#include "support/compare.h"
#include "support/editor/input.h"
#include "support/files.h"
#include "support/models.h"
#include "support/testmain.h"

namespace {

/// A model of two squares side by side that face the camera.
QString writeSquares(const QString& name, double size, double offset)
{
    // With size 1 and offset 0 the first square spans x from 0 to 1 and the second from 1 to 2.
    // The offset moves them along z too. Corners run counter-clockwise as seen from +z, which
    // makes that side the front.
    QByteArray obj;
    for (const int square : {0, 1}) {
        obj += "o Square" + QByteArray::number(square) + '\n';
        for (const QPoint& corner : {QPoint(0, 0), {1, 0}, {1, 1}, {0, 1}}) {
            obj += QString("v %1 %2 %3\n")
                       .arg(offset + (corner.x() + square) * size, 0, 'f', 6)
                       .arg(offset + corner.y() * size, 0, 'f', 6)
                       .arg(offset, 0, 'f', 6)
                       .toUtf8();
        }
        // Negative indices count back from the newest vertex, so the same line fits both squares.
        obj += "f -4 -3 -2 -1\n";
    }
    return test::writeFile(QDir::home().filePath(name + ".obj"), obj);
}

/// The rectangle around all that isn't background.
QRect modelArea(const QImage& picture)
{
    // Starts null, and uniting with a null rectangle gives the other one. A picture of bare
    // background therefore returns width 0, which fails the size check.
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!test::isNear(picture.pixelColor(x, y), QColor(100, 100, 100)))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class ThumbnailsTest : public QObject
{
    Q_OBJECT

    ThumbnailGenerator* generator = ThumbnailGenerator::getSingleton();
    QList<ThumbnailResult> results;

    void request(const QString& path, const QString& id = {})
    {
        generator->requestThumbnail(ThumbnailRequestType::Model, path, id);
    }

private slots:
    void initTestCase()
    {
        connect(&generator->renderThread, &RenderThread::thumbnailComplete, this,
                [this](const ThumbnailResult& result) { results.append(result); });
    }

    void init() { results.clear(); }
    void cleanupTestCase() { generator->shutdown(); }

    void aModelFillsItsPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("textured") << test::testModel("Collada/duck.dae");
        QTest::newRow("in many parts") << test::testModel("OBJ/spider.obj");
        QTest::newRow("rigged") << test::testModel("FBX/huesitos.fbx");
        QTest::newRow("very large") << writeSquares("large", 1e6, 0);
        QTest::newRow("very small") << writeSquares("small", 1e-4, 0);
        // At 50000 neighbouring floats lie about 0.004 apart, so a unit square still keeps its
        // shape.
        QTest::newRow("far from the origin") << writeSquares("far", 1, 5e4);
    }

    void aModelFillsItsPicture()
    {
        QFETCH(QString, path);
        request(path);
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, test::PATIENCE_MS);

        const QImage& picture = results[0].thumbnail;
        QCOMPARE(picture.size(), QSize(500, 500));
        const QRect area = modelArea(picture);
        // Leaves a margin of five pixels: the model has to stay within pixels 5 to 494 both ways.
        QVERIFY(picture.rect().adjusted(5, 5, -5, -5).contains(area));
        QVERIFY(std::max(area.width(), area.height()) > 150);
    }

    void requestsAreAnsweredInOrderAlsoWhenUnreadable()
    {
        request(writeSquares("squares", 1, 0), "first");
        request("missing.obj", "second");
        request(
            test::writeFile(QDir::home().filePath("lights.dae"), test::colladaWithoutMesh(true)),
            "third");
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, test::PATIENCE_MS);
        QCOMPARE(results[0].id, "first");
        QCOMPARE(results[1].id, "second");
        QCOMPARE(results[2].id, "third");
        // No picture, so that the file's icon stays, and the reason.
        QVERIFY(results[0].failure.isEmpty() && results[1].thumbnail.isNull());
        QVERIFY(results[1].failure.contains("doesn't exist"));
        QVERIFY(results[2].thumbnail.isNull());
        QCOMPARE(results[2].failure, "It holds no mesh.");
    }

    void aMirroredModelLooksLikeTheOriginal()
    {
        const auto write = [](const QString& name, const QVector3D& scale) {
            QMatrix4x4 node;
            node.scale(scale);
            return test::writeFile(QDir::home().filePath(name), test::colladaBox({}, node));
        };
        request(write("box.dae", {1, 1, 1}));
        // A scale of -1 along x reverses the winding of the triangles, which would change the
        // shading if drawing didn't allow for it.
        request(write("mirrored box.dae", {-1, 1, 1}));
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, test::PATIENCE_MS);

        int largestDifference = 0;
        int brightest = 0;
        for (int y = 0; y < 500; ++y) {
            for (int x = 0; x < 500; ++x) {
                const QColor original = results[0].thumbnail.pixelColor(x, y);
                const QColor mirrored = results[1].thumbnail.pixelColor(x, y);
                brightest = std::max(brightest, original.value());
                largestDifference =
                    std::max(largestDifference, std::abs(original.value() - mirrored.value()));
            }
        }
        // Two empty pictures would not differ either. The background has a value of 100, so
        // something brighter than 150 shows that a lit model was drawn.
        QVERIFY2(brightest > 150, qPrintable(QString::number(brightest)));
        QVERIFY2(largestDifference < 12, qPrintable(QString::number(largestDifference)));
    }

    void shutdownDropsWhatIsQueued()
    {
        constexpr int requested = 1000;
        for (int i = 0; i < requested; ++i)
            request(test::testModel("OBJ/spider.obj"));
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), test::PATIENCE_MS);

        generator->shutdown();
        QVERIFY(generator->renderThread.isFinished());
        // Delivers results that were still queued for this thread, so that the count below
        // includes them.
        QCoreApplication::processEvents();
        QVERIFY(results.size() < requested);
    }
};

TARNWICK_TEST_MAIN(ThumbnailsTest)
#include "thumbnails_test.moc"
