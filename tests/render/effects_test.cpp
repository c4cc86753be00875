/*
 * Renders small scenes with known colours and checks single pixels, so that each assertion follows
 * from simple arithmetic on the scene. The helpers build an effect from a name and a settings map,
 * hand a list of effects to the stage's renderer and return the finished frame. Order in that list
 * matters, because an effect reads the picture left by the one before it. Several tests keep a
 * plain frame or a single-effect frame as the reference for a later one. The slots ending in _data
 * supply rows to the test of the same name, which Qt Test runs once per row.
 */
#include "postprocesses/postprocesschain.h"
#include "support/compare.h"
#include "support/stage.h"
#include "support/testmain.h"

using namespace ovra;
using test::Stage;

namespace {

// Offers every property its value from the map, or its own current value when the map lacks the
// name, and passes it back through setProperty. A key that matches no property is dropped without
// a message, so a misspelt setting leaves the default in force.
PostProcessPtr effect(const QString& name, const QVariantMap& settings = {})
{
    const PostProcessPtr result = createPostProcess(name);
    for (const PropertyPtr& property : result->getProperties()) {
        property->setValue(settings.value(property->name, property->getValue()));
        result->setProperty(property.data());
    }
    return result;
}

// The list is in drawing order: its first effect gets the rendered scene, and its last one gives
// the returned image.
QImage frameWith(Stage& stage, const QList<PostProcessPtr>& effects)
{
    stage.renderer->getPostProcessChain()->setPostProcesses(effects);
    return stage.frame();
}

// Reads the values back from the effect instead of from the properties that were written, so a
// setting that did not arrive shows up as a difference.
QVariantMap settingsOf(const PostProcessPtr& effect)
{
    QVariantMap settings;
    for (const PropertyPtr& property : effect->getProperties())
        settings[property->name] = property->getValue();
    return settings;
}

} // namespace

class EffectsTest : public QObject
{
    Q_OBJECT

private slots:
    // The row tag is also the name given to createPostProcess. Each map has to list every property
    // of its effect, since the test compares the whole map; the empty one for greyscale therefore
    // asserts that it has no properties.
    void settings_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QVariantMap>("settings");

        QTest::newRow("fxaa") << "Fxaa Post Processing" << QVariantMap{{"quality", 3}};
        QTest::newRow("color_overlay")
            << "Color Overlay" << QVariantMap{{"color", QColor(Qt::red)}};
        QTest::newRow("greyscale") << "GreyScale" << QVariantMap{};
        QTest::newRow("radial_blur") << "Radial Blur" << QVariantMap{{"blur_scale", 4.0f}};
        QTest::newRow("bloom") << "Bloom"
                               << QVariantMap{{"threshold", 0.1f},
                                              {"bloom_intensity", 0.2f},
                                              {"dirty_lens", ":/content/textures/tile.png"},
                                              {"dirt_intensity", 3.0f}};
        QTest::newRow("ssao") << "SSAO"
                              << QVariantMap{{"samples", 2},
                                             {"rings", 3},
                                             {"radius", 0.6f},
                                             {"diffArea", 0.7f},
                                             {"gaussBellCenter", 0.1f},
                                             {"lumInfluence", 0.3f}};
    }

    void settings()
    {
        QFETCH(QVariantMap, settings);
        // Smaller than the bloom's divisor.
        Stage stage({10, 10});
        const PostProcessPtr made = effect(QTest::currentDataTag(), settings);
        QCOMPARE(made->getName(), QTest::currentDataTag());
        QTEST(made->getDisplayName(), "displayName");
        QCOMPARE(settingsOf(made), settings);
        // Nothing was added to the stage, so the picture is black, and every effect must leave it
        // so, even the red overlay and the bloom with its dirt texture.
        COMPARE_NEAR(frameWith(stage, {made}).pixelColor(5, 5), QColor(Qt::black));
    }

    void aNewChainAntialiases()
    {
        Stage stage;
        // Lookup goes by the internal name "bloom"; the display name "Bloom" must give a null
        // pointer.
        QVERIFY(!createPostProcess("Bloom"));
        // Its upper edge climbs a pixel in every ten.
        const MeshNodePtr wall = stage.addWall(3, 0, Stage::glowing(Qt::white));
        // The tangent of 5.71 degrees is about 0.1, which gives the slope of one pixel in ten.
        wall->setLocalRot(QQuaternion::fromAxisAndAngle(0, 0, 1, 5.71f) * wall->rot);
        // Adds up the red of the top 60 rows for each column and returns the largest difference
        // between neighbouring columns. With hard steps the edge moves by one whole white pixel,
        // so a sum jumps by 255; with smoothing the change is spread over several columns.
        const auto largestJumpAlongTheEdge = [](const QImage& image) {
            const auto columnSum = [&](int x) {
                int sum = 0;
                for (int y = 0; y < 60; ++y)
                    sum += image.pixelColor(x, y).red();
                return sum;
            };
            int largest = 0;
            for (int x = 60; x < 140; ++x)
                largest = std::max(largest, std::abs(columnSum(x + 1) - columnSum(x)));
            return largest;
        };
        QCOMPARE(largestJumpAlongTheEdge(stage.frame()), 255);

        // These effects come from a newly created chain with nothing configured. An empty default
        // list would leave the jump at 255 and fail the limit of 64, a quarter of a pixel.
        const QImage smooth = frameWith(stage, PostProcessChain::create()->getPostProcesses());
        QVERIFY2(largestJumpAlongTheEdge(smooth) < 64,
                 QByteArray::number(largestJumpAlongTheEdge(smooth)));
        QCOMPARE(smooth.pixelColor(100, 100), QColor(Qt::white));
        QCOMPARE(smooth.pixelColor(3, 3), QColor(Qt::black));
    }

    void eachEffectWorksOnThePictureSoFar()
    {
        Stage stage({400, 400});
        stage.addWall(2, 0, Stage::glowing({200, 100, 50}));
        stage.frame();
        const QPoint inside(200, 200);
        // The wall reaches x = 2, so this point lies on the background and gets its light from the
        // bloom alone.
        const QPoint beside = stage.pixelOf({2.3f, 0, 0});
        const auto overlay = [] {
            return effect("color_overlay", {{"color", QColor(128, 255, 0)}});
        };
        const auto bloom = [] { return effect("bloom", {{"threshold", 0.3f}}); };

        // Greyscale first turns (200, 100, 50) into 0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50,
        // about 118. The overlay then multiplies by (128, 255, 0) / 255, which gives (59, 118, 0).
        COMPARE_NEAR(frameWith(stage, {effect("greyscale"), overlay()}).pixelColor(inside),
                     QColor(59, 118, 0), 1);
        // In the other order the overlay yields about (100, 100, 0), whose grey is 0.2126 * 100 +
        // 0.7152 * 100, about 93. The two results differ, so a chain that ignored the order would
        // fail one of them.
        COMPARE_NEAR(frameWith(stage, {overlay(), effect("greyscale")}).pixelColor(inside),
                     QColor(93, 93, 93), 1);

        const QImage glowing = frameWith(stage, {bloom()});
        QVERIFY(glowing.pixelColor(beside).red() > 20);
        // Equal channels show that greyscale received the bloomed picture. The two checks after
        // the loop show that the glow itself was not lost on the way.
        const QImage grey = frameWith(stage, {bloom(), effect("greyscale")});
        for (const QPoint& point : {inside, beside}) {
            const QColor color = grey.pixelColor(point);
            QVERIFY(color.red() == color.green() && color.green() == color.blue());
        }
        QVERIFY(grey != frameWith(stage, {effect("greyscale")}));
        QVERIFY(grey.pixelColor(beside).red() > 20);
        COMPARE_NEAR(frameWith(stage, {bloom(), effect("fxaa")}).pixelColor(beside),
                     glowing.pixelColor(beside), 2);

        // The FXAA of a new world first, and then all the others: each leaves its mark.
        const QImage all = frameWith(
            stage, {effect("fxaa"), bloom(), effect("radial_blur", {{"blur_scale", 0.1f}}),
                    effect("greyscale"), effect("color_overlay", {{"color", QColor(Qt::red)}}),
                    effect("ssao")});
        // The red overlay removes green and blue. Red above 20 at the point beside the wall means
        // that the glow passed through all the later effects.
        for (const QPoint& point : {inside, beside}) {
            const QColor color = all.pixelColor(point);
            QVERIFY(color.red() > 20 && color.green() == 0 && color.blue() == 0);
        }
    }

    void radialBlurStreaksTheResultSoFar()
    {
        Stage stage;
        stage.addWall(3, 0, Stage::glowing(Qt::white));
        const QImage plain = stage.frame();
        QCOMPARE(frameWith(stage, {effect("radial_blur", {{"blur_scale", 0}})}), plain);

        // The wall is white, so red pixels in the blurred picture prove that the blur read the
        // overlay's output and not the original scene.
        const QImage image = frameWith(
            stage, {effect("color_overlay", {{"color", QColor(Qt::red)}}), effect("radial_blur")});
        COMPARE_NEAR(image.pixelColor(stage.pixelOf({2.3f, 0, 0})), QColor(Qt::red));
        // The point is at x = 2.73, and 1.1 times that is the wall's edge at 3. About half of the
        // streak falls on the wall and half on black, hence half of 255. The point at 3.2 stays
        // black because the streak does not reach back inwards to the wall.
        COMPARE_NEAR(image.pixelColor(stage.pixelOf({3 / 1.1f, 0, 0})), QColor(128, 0, 0), 24);
        COMPARE_NEAR(image.pixelColor(stage.pixelOf({3.2f, 0, 0})), QColor(Qt::black));
    }

    void bloomGlowsAroundWhatIsBright()
    {
        Stage stage({400, 400});
        stage.addWall(2, 0, Stage::glowing({200, 200, 200}));
        const QImage plain = stage.frame();
        const auto besideWith = [&](const QVariantMap& settings) {
            return frameWith(stage, {effect("bloom", settings)})
                .pixelColor(stage.pixelOf({2.3f, 0, 0}));
        };

        const QColor glow = besideWith({});
        QVERIFY(glow.red() > 20);
        // The wall's brightness is 200 / 255, about 0.78. A threshold of 0.9 lets none of it
        // through, so the frame must equal the plain one exactly.
        QCOMPARE(frameWith(stage, {effect("bloom", {{"threshold", 0.9}})}), plain);
        QCOMPARE(frameWith(stage, {effect("bloom", {{"bloom_intensity", 0}})}), plain);

        // A red lens texture adds to the red channel only. The expected colour is valid as long as
        // the plain glow stays at 85 or below, since 3 * 85 = 255.
        COMPARE_NEAR(
            besideWith({{"dirty_lens", stage.imageFile({Qt::red})}, {"dirt_intensity", 1}}),
            QColor(3 * glow.red(), glow.green(), glow.blue()));
        // A dirt texture that cannot be loaded must leave the glow as it is without one.
        QCOMPARE(besideWith({{"dirty_lens", "gone.png"}}), glow);
    }

    void ssaoShadesOnlyWhereGeometryOccludes_data()
    {
        QTest::addColumn<float>("radius");
        QTest::newRow("default") << 0.2f;
        QTest::newRow("large") << 1.0f;
    }

    void ssaoShadesOnlyWhereGeometryOccludes()
    {
        QFETCH(float, radius);
        Stage stage({300, 200});
        stage.scene->setSkyColor({90, 140, 200});
        stage.placeCamera({0, 3, 9}, {0, 0, 0});
        const QColor grey(128, 128, 128);
        const MeshNodePtr ground = stage.add("plane", {}, Stage::glowing(grey));
        ground->setLocalScale({40, 1, 40});
        stage.add("cube", {0, 1, 0}, Stage::glowing({100, 100, 100}));
        const QImage plain = stage.frame();
        const QImage shaded = frameWith(stage, {effect("ssao", {{"radius", radius}})});

        // The sky, the ground seen almost edge-on far behind the cube, and before it.
        const auto compareRows = [&](int top, int bottom, const QColor& expected) {
            for (int y = top; y < bottom; ++y) {
                for (int x = 0; x < 300; ++x) {
                    if (plain.pixelColor(x, y) == expected)
                        COMPARE_NEAR(shaded.pixelColor(x, y), expected, 2);
                }
            }
        };
        // Points farther away on the ground appear higher in the image, so each band runs from its
        // far z to its near z. The sky band stops two rows above the ground at z = -40.
        compareRows(0, stage.pixelOf({0, 0, -40}).y() - 2, QColor(90, 140, 200));
        compareRows(stage.pixelOf({0, 0, -35}).y(), stage.pixelOf({0, 0, -12}).y(), grey);
        compareRows(stage.pixelOf({0, 0, 3}).y(), 200, grey);
        QCOMPARE(plain.pixelColor(150, 199), grey);

        // Where the cube stands on the ground.
        const QPoint crease = stage.pixelOf({-1.1f, 0, 1});
        QCOMPARE(plain.pixelColor(crease), grey);
        QVERIFY2(shaded.pixelColor(crease).red() < 128 - 12,
                 qPrintable(QString::number(shaded.pixelColor(crease).red())));
        // Fewer points make another shade.
        QVERIFY(
            frameWith(stage, {effect("ssao", {{"radius", radius}, {"samples", 2}, {"rings", 1}})})
            != shaded);
        // The shade is smooth along the cube's front, without a pattern.
        const int y = stage.pixelOf({0, 0, 1.2f}).y();
        for (int x = stage.pixelOf({-0.8f, 0, 1.2f}).x(); x < stage.pixelOf({0.8f, 0, 1.2f}).x();
             ++x)
            COMPARE_NEAR(shaded.pixelColor(x + 1, y), shaded.pixelColor(x, y), 3);
    }

    void ssaoDarkensBehindANearerEdge()
    {
        Stage stage;
        stage.addWall(9, 0, Stage::glowing({200, 200, 200}));
        stage.addWall(1, 2, Stage::glowing({200, 200, 200}));
        const QImage image =
            frameWith(stage, {effect("ssao", {{"radius", 1}, {"lumInfluence", 0}})});
        // One pixel to the right of the near wall's edge the far wall is visible, two units behind
        // that edge. This is where the near wall has to cast its shade, while pixel (20, 20) is
        // too far off to get any.
        const QPoint besideTheEdge = stage.pixelOf({1, 0, 2}) + QPoint(1, 0);
        COMPARE_NEAR(image.pixelColor(20, 20), QColor(200, 200, 200), 2);
        const int shaded = image.pixelColor(besideTheEdge).red();
        QVERIFY(shaded < 200 - 20);

        // Bright pixels resist.
        const QImage gentle =
            frameWith(stage, {effect("ssao", {{"radius", 1}, {"lumInfluence", 1}})});
        QVERIFY(gentle.pixelColor(besideTheEdge).red() > shaded);
    }
};

// The moc file is included after this because the test class declares Q_OBJECT inside a source
// file, so its meta-object code needs the class definition above it.
TARNWICK_TEST_MAIN(EffectsTest)
#include "effects_test.moc"
