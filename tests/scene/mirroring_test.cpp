// A node with a negative scale, from a model file or from the scale gizmo, looks like the original.

#include "support/compare.h"
#include "support/stage.h"
#include "support/testmain.h"

using namespace ovra;
using test::Stage;

namespace {

/// The largest difference of any channel at any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    // Alpha is left out, and b is read at a's coordinates, so b must be at least as large as a.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

int brightest(const QImage& image)
{
    int value = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            value = std::max(value, image.pixelColor(x, y).value());
    }
    return value;
}

} // namespace

class MirroringTest : public QObject
{
    Q_OBJECT

private slots:
    void aMirroredNodeIsDrawnLitAndShadowedLikeTheOriginal_data()
    {
        QTest::addColumn<QVector3D>("scale");
        QTest::newRow("mirrored across x") << QVector3D(-1, 1, 1);
        QTest::newRow("mirrored across all three") << QVector3D(-1, -1, -1);
        // Two negative factors multiply to +1, so this is a half turn about x and the triangles
        // keep their winding. The other two rows multiply to -1, which reverses it.
        QTest::newRow("turned, which mirrors twice") << QVector3D(1, -1, -1);
    }

    // A cube looks the same under each of these scales, so its own unscaled frame serves as the
    // reference. Wrong culling, normals or shadows would show up as a difference between the two
    // frames.
    void aMirroredNodeIsDrawnLitAndShadowedLikeTheOriginal()
    {
        QFETCH(QVector3D, scale);
        Stage stage;
        stage.scene->shadowEnabled = true;
        stage.placeCamera({0, 4, 8}, {});
        stage.addLight(LightType::Directional, {0, 6, 0}, {0.4f, -1, -0.3f});
        const MeshNodePtr floor = stage.add("plane", {0, -1, 0}, Stage::material());
        floor->setLocalScale({8, 1, 8});
        // With the floor casting nothing, the shadow in the picture is the cube's.
        floor->castShadow = false;
        const MeshNodePtr cube = stage.add("cube", {}, Stage::material());
        const QImage original = stage.frame();
        // Two black frames would also match, so the reference must first show something bright.
        QVERIFY(brightest(original) > 200);

        cube->setLocalScale(scale);
        const QImage mirrored = stage.frame();
        // A difference of 11 levels out of 255 still passes.
        QVERIFY2(largestDifference(original, mirrored) < 12,
                 qPrintable(QString::number(largestDifference(original, mirrored))));
    }
};

TARNWICK_TEST_MAIN(MirroringTest)
#include "mirroring_test.moc"
