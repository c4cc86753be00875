/*
 * Builds small scenes of walls, floors, cubes and spheres, draws them, and compares single pixels
 * or whole pictures with light levels worked out by hand. A test sets up its own Stage, changes a
 * light, material, bone or flag, and reads the colour again at a point given in world coordinates,
 * so no state passes from one test to the next. The helpers at the top supply the floor that
 * catches shadows, the cube hung on a bone, and the grey and near-black colours that serve as
 * expectations. Slots whose names end in _data feed rows to the test of the same name.
 */
#include "animation/skeleton.h"
#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "materials/defaultmaterial.h"
#include "support/compare.h"
#include "support/stage.h"
#include "support/testmain.h"

using namespace ovra;
using test::Stage;

// QTest::addColumn and QFETCH pass values through QVariant, so the enum must be known to the
// meta-type system. The macro has to stand outside any namespace and ahead of the first use of the
// type as a column.
Q_DECLARE_METATYPE(ovra::LightType)

namespace {

// Expects a level from 0 to 1, so callers whose formula can leave that range clamp it first.
QColor grey(float level)
{
    return QColor::fromRgbF(level, level, level);
}

/// A cube whose vertices all hang, with this weight, on one bone of a skeleton of 120.
MeshNodePtr addSkinnedCube(Stage& stage, const QVector3D& position, int bone = 0, float weight = 1)
{
    // The two added arrays give all vertices the same bone and weight: the first component holds
    // the value and the other three are zero, so one influence is in play. The 256 entries have to
    // cover the vertices of the mesh.
    const MeshPtr mesh = Mesh::loadMesh(":/content/primitives/cube.obj");
    const auto fill = [&](VertexAttribLocation location, float first) {
        const QVector<QVector4D> values(256, {first, 0, 0, 0});
        // The size is in bytes, not elements: 256 vectors of four floats make 4096.
        mesh->addVertexArray(location, values.data(), values.size() * int(sizeof(QVector4D)),
                             GL_FLOAT, 4);
    };
    fill(VertexAttribLocation::a_boneIndices, float(bone));
    fill(VertexAttribLocation::a_boneWeights, weight);
    mesh->setSkeleton(SkeletonPtr::create());
    for (int i = 0; i < 120; ++i)
        mesh->getSkeleton()->addBone(QString::number(i), {});

    // The red is emitted, not reflected, so the cube can be seen in tests that add no light. The
    // mesh with the skeleton then replaces the one the node was given when it was added.
    const MeshNodePtr node = stage.add(
        "cube", position, Stage::material({{"emissionColor", QColor(Qt::red)}}, "DefaultAnimated"));
    node->setMesh(mesh);
    return node;
}

// Iterates by reference, so the matrices change in place, and a second call would add to the
// first. All bones get the same offset, so whichever bone a cube hangs on, it moves as a whole.
void moveBones(const MeshNodePtr& node, const QVector3D& offset)
{
    for (QMatrix4x4& bone : node->getMesh()->getSkeleton()->boneTransforms)
        bone.translate(offset);
}

/// A wide white floor at y = 0 that casts no shadow, seen from the front and above.
MeshNodePtr addFloor(Stage& stage)
{
    // Tests that need another view call placeCamera after addFloor, as this call would otherwise
    // override theirs.
    stage.placeCamera({0, 12, 16}, {});
    const MeshNodePtr floor = stage.add("plane", {}, Stage::material());
    floor->setLocalScale({300, 1, 300});
    floor->castShadow = false;
    return floor;
}

// QColor::value() is the largest of the three channels, so a pure red or blue does not pass for
// dark. The margin of 5 in 255 leaves room for rounding.
bool isDark(const QColor& color)
{
    return color.value() < 5;
}

} // namespace

class LightingTest : public QObject
{
    Q_OBJECT

private slots:
    void lightTypes_data()
    {
        // "below" and "aside" are the shares of the light's strength expected at the wall's centre
        // and at x = 3.
        QTest::addColumn<LightType>("type");
        QTest::addColumn<float>("range");
        QTest::addColumn<float>("below");
        QTest::addColumn<float>("aside");

        // The light is 4 units from the wall. The point aside is 5 from it, at 37 degrees.
        QTest::newRow("directional") << LightType::Directional << 1.0f << 1.0f << 1.0f;
        // 0.64 is the square of 1 - 4/20. Aside, the distance is 5, so the square of 1 - 5/20
        // gives 0.5625, and the slant of the light takes it down by a further 4/5, to 0.45.
        QTest::newRow("point") << LightType::Point << 20.0f << 0.64f << 0.5625f * 0.8f;
        QTest::newRow("point at its range") << LightType::Point << 4.0f << 0.0f << 0.0f;
        // A range of zero must give darkness, although the distance cannot be divided by it.
        QTest::newRow("point without range") << LightType::Point << 0.0f << 0.0f << 0.0f;
        // Straight ahead a spot fades like a point light, but 37 degrees lies outside its cone,
        // hence the zero.
        QTest::newRow("spot") << LightType::Spot << 20.0f << 0.64f << 0.0f;
    }

    void lightTypes()
    {
        QFETCH(LightType, type);
        QFETCH(float, range);
        QFETCH(float, below);
        QFETCH(float, aside);

        Stage stage;
        const MeshNodePtr wall = stage.addWall(5, 0, {});
        const LightNodePtr light = stage.addLight(type, {0, 0, 4});
        light->distance = range;
        light->lightColor = Qt::yellow;
        light->intensity = 0.8f;
        // A black specular colour removes the highlight, leaving the diffuse light, so both kinds
        // of material can be held to the same numbers.
        const auto plain = QSharedPointer<DefaultMaterial>::create();
        plain->setSpecularColor(Qt::black);

        for (const MaterialPtr& material : QList<MaterialPtr>{Stage::material(), plain}) {
            wall->setMaterial(material);
            // Yellow light has no blue, and the intensity of 0.8 scales the rest: for the point
            // light of range 20 the centre gets 0.8 * 0.64 = 0.512 in red and green.
            COMPARE_NEAR(stage.colorAt({}), QColor::fromRgbF(0.8 * below, 0.8 * below, 0));
            COMPARE_NEAR(stage.colorAt({3, 0, 0}), QColor::fromRgbF(0.8 * aside, 0.8 * aside, 0));
        }
        light->visible = false;
        QVERIFY(isDark(stage.colorAt({})));
    }

    // Twenty lights of 0.1 would add up to 2 and show as full white. Eight of them give 0.8, which
    // is still below the limit and so tells the count.
    void onlyEightLightsShine()
    {
        Stage stage;
        stage.addWall(5, 0, Stage::material());
        for (int i = 0; i < 20; ++i)
            stage.addLight(LightType::Directional, {})->intensity = 0.1f;
        COMPARE_NEAR(stage.colorAt({}), grey(0.8f));
    }

    void fog()
    {
        Stage stage;
        const CustomMaterialPtr material = Stage::glowing(Qt::red);
        stage.addWall(5, 0, material);
        stage.scene->fogColor = Qt::blue;
        stage.scene->fogStart = 5;
        stage.scene->fogEnd = 25;
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::red));

        stage.scene->fogEnabled = true;
        // A quarter of the way into the fog: 255 * 0.75 = 191 of red and 255 * 0.25 = 64 of blue.
        // That is a distance of 10 on a ramp from 5 to 25.
        COMPARE_NEAR(stage.colorAt({}), QColor(191, 0, 64));
        // With start and end equal the ramp has no width, and what lies beyond it must be wholly
        // fog rather than the result of a division by zero.
        stage.scene->fogEnd = 5;
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::blue));
        material->fog = false;
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::red));
    }

    void shadowFalls_data()
    {
        QTest::addColumn<QVector3D>("direction");
        QTest::addColumn<QVector3D>("shadow");

        // The cube hangs 4 above the floor, so light that goes one unit sideways for each unit
        // down puts the middle of the shadow at x = 4.
        QTest::newRow("slanting") << QVector3D(1, -1, 0) << QVector3D(4, 0, 0);
        QTest::newRow("straight down") << QVector3D(0, -1, 0) << QVector3D();
    }

    void shadowFalls()
    {
        QFETCH(QVector3D, direction);
        QFETCH(QVector3D, shadow);

        Stage stage;
        const MeshNodePtr floor = addFloor(stage);
        const MeshNodePtr cube = stage.add("cube", {0, 4, 0}, Stage::material());
        stage.addLight(LightType::Directional, {}, direction);
        // The floor faces straight up, so its brightness is the cosine between the light and the
        // vertical: 1 for light from overhead, about 0.71 for the slanting row.
        const QColor lit = grey(-direction.normalized().y());

        QVERIFY(isDark(stage.colorAt(shadow)));
        COMPARE_NEAR(stage.colorAt({-4, 0, 0}), lit);
        // The top face of the cube, which must not be darkened by the cube's own entry in the map.
        COMPARE_NEAR(stage.colorAt({0, 5, 0}), lit);

        // Any one of these flags is enough to remove the shadow. Each is switched back on, and the
        // shadow seen to return, before the next is tried, so a failure points to a single flag.
        for (bool* flag : {&stage.scene->shadowEnabled, &cube->castShadow, &cube->visible,
                           &floor->getMaterial()->receiveShadows}) {
            *flag = false;
            COMPARE_NEAR(stage.colorAt(shadow), lit);
            *flag = true;
            QVERIFY(isDark(stage.colorAt(shadow)));
        }
    }

    void aTwoSidedPlaneDoesNotShadowItself_data() { shadowFalls_data(); }

    void aTwoSidedPlaneDoesNotShadowItself()
    {
        QFETCH(QVector3D, direction);
        QFETCH(QVector3D, shadow);

        Stage stage;
        addFloor(stage);
        stage.add("plane", {0, 4, 0}, Stage::material());
        stage.addLight(LightType::Directional, {}, direction);

        QVERIFY(isDark(stage.colorAt(shadow)));
        // Several points across the plane are read, since self-shadowing tends to come in stripes
        // that a single sample could miss.
        for (const float x : {-0.5f, -0.2f, 0.1f, 0.6f})
            COMPARE_NEAR(stage.colorAt({x, 4, x}), grey(-direction.normalized().y()));
    }

    void aMaterialOfManyTexturesLeavesTheShadowsToThoseAfterIt()
    {
        // The crowded material's textures take the units of the shadow map and the sky. The piece
        // of floor is drawn after it, being farther from the eye, and must find the map there.
        Stage stage;
        // From this eye the crowded cube is about 13 units away and the floor about 20, which
        // gives the drawing order the test relies on. Moving either may undo it.
        stage.placeCamera({0, 12, 16}, {});
        const CustomMaterialPtr crowded = Stage::material();
        for (int i = 0; i < 12; ++i)
            crowded->addTexture(QString("u_unused%1").arg(i), Texture2D::create(1, 1, GL_RGBA));
        stage.add("cube", {-3, 4, 6}, crowded);
        const MeshNodePtr floor = stage.add("plane", {2, 0, 0}, Stage::material());
        floor->setLocalScale({4, 1, 4});
        floor->castShadow = false;
        stage.add("cube", {0, 4, 0}, Stage::material());
        stage.addLight(LightType::Directional, {}, {0, -1, 0});

        // Beside the shadow, near enough to the caster that the map is read there.
        for (int frame = 0; frame < 2; ++frame) {
            QVERIFY(isDark(stage.colorAt({})));
            // The cube ends at x = 1, so this point is half a unit clear of the edge.
            COMPARE_NEAR(stage.colorAt({1.5f, 0, 0}), grey(1));
        }
    }

    void shadowEdgeFadesOverSevenTexels()
    {
        Stage stage;
        addFloor(stage);
        // Replaces the view that addFloor set with one close to the edge, where steps of a
        // fraction of a texel can be told apart.
        stage.placeCamera({1, 1, 0.5f}, {1, 0, 0});
        stage.add("cube", {0, 4, 0}, Stage::material());
        stage.addLight(LightType::Directional, {}, {0, -1, 0});

        // The cube ends at x = 1, and a texel is a sixteenth of a unit wide.
        for (const float texels : {-4.0f, -2.0f, 0.0f, 1.25f, 3.0f, 4.0f}) {
            // The light is one half at the edge itself and reaches 0 and 1 at 3.5 texels to either
            // side. At 1.25 texels it is 0.5 + 1.25 / 7 = 0.68, while 4 would give 1.07 and is
            // clamped.
            COMPARE_NEAR(stage.colorAt({1 + texels / 16, 0, 0}),
                         grey(std::clamp(0.5f + texels / 7, 0.0f, 1.0f)));
        }
    }

    void shadowFollowsEveryChange()
    {
        Stage stage;
        addFloor(stage);
        const MeshNodePtr cube = stage.add("cube", {-4, 4, 0}, Stage::material());
        // A second caster keeps the first one's old place within the part of the map that is read.
        stage.add("cube", {-8, 4, 0}, Stage::material());
        const LightNodePtr light = stage.addLight(LightType::Directional, {}, {0, -1, 0});
        QVERIFY(isDark(stage.colorAt({-4, 0, 0})));

        cube->setLocalPos({4, 4, 0});
        QVERIFY(isDark(stage.colorAt({4, 0, 0})));
        QVERIFY(!isDark(stage.colorAt({-4, 0, 0})));

        // The cube is now at x = 4 and 4 high, so light leaning toward negative x drops its shadow
        // on the origin.
        light->setLocalRot(QQuaternion::rotationTo({0, -1, 0}, {-1, -1, 0}));
        QVERIFY(isDark(stage.colorAt({})));

        // The light falls through the ring's hole.
        light->setLocalRot({});
        QVERIFY(isDark(stage.colorAt({4, 0, 0})));
        cube->loadMesh(":/content/primitives/torus.obj");
        QVERIFY(!isDark(stage.colorAt({4, 0, 0})));
    }

    // The first light has no intensity, so it could alter the picture through its shadow alone.
    // Taking it away must therefore leave the frame identical to the one with both.
    void onlyTheLastDirectionalLightCasts()
    {
        Stage stage;
        addFloor(stage);
        stage.add("cube", {0, 4, 0}, Stage::material());
        const LightNodePtr first = stage.addLight(LightType::Directional, {}, {0, -1, 1});
        first->intensity = 0;
        stage.addLight(LightType::Directional, {}, {1, -1, 0});

        const QImage withBoth = stage.frame();
        QVERIFY(isDark(stage.colorAt({4, 0, 0})));
        first->removeFromParent();
        // Another caster joins the scene, but it lies far under the floor and the light travels
        // downward, so neither it nor its shadow may show.
        stage.add("cube", {0, -50, 0}, Stage::material());
        QCOMPARE(stage.frame(), withBoth);
    }

    void aShadowDimsOnlyTheLightThatCastsIt_data()
    {
        QTest::addColumn<bool>("sunFirst");
        QTest::newRow("sun first") << true;
        QTest::newRow("lamp first") << false;
    }

    // The rows swap the order in which sun and lamp join the scene, so that the shadow cannot be
    // tied to a fixed place in the list of lights.
    void aShadowDimsOnlyTheLightThatCastsIt()
    {
        QFETCH(bool, sunFirst);
        Stage stage;
        addFloor(stage);
        stage.scene->setAmbientColor({40, 40, 40});
        stage.add("cube", {0, 4, 0}, Stage::material());
        const auto addSun = [&] { return stage.addLight(LightType::Directional, {}, {0, -1, 0}); };
        const LightNodePtr sun = sunFirst ? addSun() : nullptr;
        stage.addLight(LightType::Point, {0, 1, 2});
        // Adds the sun after the lamp if it was not added before it. In both rows there is exactly
        // one.
        const LightNodePtr shining = sun ? sun : addSun();
        const QVector3D inTheSunsShadow(0, 0, 0.5f);

        // A hidden sun casts nothing.
        shining->visible = false;
        // The reference for what follows: with the sun hidden, turning shadows off must not change
        // a pixel.
        const QImage lampAlone = stage.frame();
        const QColor lampLight = lampAlone.pixelColor(stage.pixelOf(inTheSunsShadow));
        QVERIFY(lampLight.value() > 100);
        stage.scene->shadowEnabled = false;
        QCOMPARE(stage.frame(), lampAlone);
        stage.scene->shadowEnabled = true;

        // Where it shines, its shadow holds back its own light alone.
        shining->visible = true;
        COMPARE_NEAR(stage.colorAt(inTheSunsShadow), lampLight, 1);
        // Outside the shadow the sun's light comes on top, which shows that the sun was really
        // shining when the shadowed point matched the lamp alone.
        QVERIFY(stage.colorAt({-4, 0, 0.5f}).value() > lampLight.value() + 100);
    }

    // The diffuse colour is black, so what the spheres show is their reflection. Surroundings of
    // several colours give way to the sky entirely, while those of one golden colour tint it.
    void reflectionsShowTheSkyOfTheMoment()
    {
        Stage stage;
        const auto mirror = [&](const QList<QColor>& surroundings, const QVector3D& position) {
            stage.add("sphere", position,
                      Stage::material({{"diffuseColor", QColor(Qt::black)},
                                       {"reflectionTexture", stage.imageFile(surroundings)},
                                       {"reflectionInfluence", 1}}));
        };
        // Surroundings of landscape colours, and those that a golden metal shows.
        mirror({QColor(120, 150, 200), QColor(100, 130, 90)}, {-1.1f, 0, 0});
        mirror({QColor(255, 200, 60)}, {1.1f, 0, 0});
        const QVector3D facingUs(-1.1f, 0, 1);
        const QVector3D golden(1.1f, 0, 1);

        // Without a picture of the sky, the material's own surroundings show.
        stage.scene->setSkyColor(Qt::red);
        const QImage own = stage.frame();
        COMPARE_NEAR(own.pixelColor(stage.pixelOf(golden)), QColor(255, 200, 60), 2);

        Scene& scene = *stage.scene;
        for (const QColor& sky : {QColor(Qt::blue), QColor(Qt::white)}) {
            const QString face = stage.imageFile({sky});
            // All six faces get the same colour, so the expected result does not depend on the
            // direction of the reflection. The paths must be set before loadSkyBox is called.
            for (QString* path : {&scene.skyBoxFront, &scene.skyBoxBack, &scene.skyBoxTop,
                                  &scene.skyBoxBottom, &scene.skyBoxLeft, &scene.skyBoxRight})
                *path = face;
            scene.loadSkyBox();
            const QImage image = stage.frame();
            COMPARE_NEAR(image.pixelColor(stage.pixelOf(facingUs)), sky, 2);
            // A point on the sphere's upper right, where the reflection leaves in another
            // direction than at the front.
            COMPARE_NEAR(image.pixelColor(stage.pixelOf(facingUs + QVector3D(0.6f, 0.6f, -0.5f))),
                         sky, 2);
        }
        // The metal colours the sky that it reflects.
        COMPARE_NEAR(stage.frame().pixelColor(stage.pixelOf(golden)), QColor(255, 200, 60), 3);
    }

    void whatTheMapDoesNotCoverIsLit()
    {
        Stage stage;
        stage.addWall(50, 3, Stage::material());
        stage.add("cube", {0, 0, -5}, Stage::material());
        const LightNodePtr light = stage.addLight(LightType::Point, {0, 0, 4});
        // The point light stands 1 unit from the wall, and 0.81 is the square of 1 - 1/10. The
        // cube behind the wall must not darken it.
        COMPARE_NEAR(stage.colorAt({0, 0, 3}), grey(0.81f));

        // Beyond the far end of the box, beside a caster's shadow.
        light->lightType = LightType::Directional;
        // The wall was added first, so it is the one that moves. It goes far behind the cube,
        // whose shadow now falls on it, and the camera is set beyond the cube to see it.
        stage.scene->meshes.first()->setLocalPos({0, 0, -150});
        stage.placeCamera({0, 0, -140}, {0, 0, -150});
        QVERIFY(isDark(stage.colorAt({0, 0, -150})));
        COMPARE_NEAR(stage.colorAt({1.6f, 0, -150}), grey(1));
    }

    void bonesMoveTheShadowAndTheOutline()
    {
        Stage stage;
        addFloor(stage);
        stage.addLight(LightType::Directional, {}, {0, -1, 0});
        const MeshNodePtr cube = addSkinnedCube(stage, {0, 4, 0});
        QVERIFY(isDark(stage.colorAt({})));

        moveBones(cube, {4, 0, 0});
        QVERIFY(isDark(stage.colorAt({4, 0, 0})));
        QVERIFY(!isDark(stage.colorAt({})));

        stage.renderer->selectedSceneNode = cube;
        stage.scene->setOutlineColor(Qt::green);
        stage.scene->setOutlineWidth(8);
        const QImage image = stage.frame();
        // The point is on the lower front edge of the cube where the bones have moved it: 4 - 1 =
        // 3 high, at z = 1. Two pixels further down is off the cube but within the outline's width
        // of 8.
        COMPARE_NEAR(image.pixelColor(stage.pixelOf({4, 3, 1}) + QPoint(0, 2)), QColor(Qt::green));
    }

    void oddWeightsAndBones_data()
    {
        QTest::addColumn<int>("bone");
        QTest::addColumn<float>("weight");
        QTest::addColumn<float>("x");

        // "x" is how far the cube is expected to move when the bones shift by 2.5. Bone 99 is the
        // last of an array of 100, though the skeleton has 120.
        QTest::newRow("last bone of the array") << 99 << 1.0f << 2.5f;
        // The weights are scaled to a sum of 1, so the cube moves the full 2.5 and not 0.2 * 2.5 =
        // 0.5.
        QTest::newRow("weights short of 1") << 3 << 0.2f << 2.5f;
        QTest::newRow("no weight") << 3 << 0.0f << 0.0f;
        // Both this and a weight of zero leave the cube in its rest pose, where it can still be
        // seen.
        QTest::newRow("bone beyond the array") << 110 << 1.0f << 0.0f;
    }

    void oddWeightsAndBones()
    {
        QFETCH(int, bone);
        QFETCH(float, weight);
        QFETCH(float, x);

        Stage stage;
        const MeshNodePtr cube = addSkinnedCube(stage, {0, 1.5f, 0}, bone, weight);
        moveBones(cube, {2.5f, 0, 0});
        // Drawn after the other, with the same program, but without a skeleton.
        stage.add("cube", {0, -2, -3}, cube->getMaterial());

        // Close to a corner of the front face, so a cube that had shrunk would miss it as well as
        // one in the wrong place.
        COMPARE_NEAR(stage.colorAt({x + 0.8f, 2.3f, 1}), QColor(Qt::red));
        // The place where the cube must not be: the origin's column if it moved, x = 2.5 if it
        // stayed.
        QVERIFY(isDark(stage.colorAt({2.5f - x, 1.5f, 1})));
        COMPARE_NEAR(stage.colorAt({0, -2, -2}), QColor(Qt::red));
    }

    // The textures are added one on top of another, so each expected colour builds on the one
    // before and the steps cannot be reordered.
    void defaultMaterialTextures()
    {
        Stage stage;
        const auto material = QSharedPointer<DefaultMaterial>::create();
        stage.addWall(3, 0, material);
        stage.addLight(LightType::Directional, {})->intensity = 0.5f;
        const auto texture = [&](const QColor& color) {
            return Texture2D::load(stage.imageFile({color}));
        };

        // At this shininess, a highlight that is seen head-on is twice its colour.
        material->setShininess(2);
        material->setSpecularColor(grey(0.5f));
        material->setSpecularTexture(texture(Qt::red));
        // The white wall gives 0.5 in every channel. The highlight adds 0.5 * 0.5 * 2 = 0.5, in
        // red alone because of its texture, which brings red to 1.
        COMPARE_NEAR(stage.colorAt({}), QColor(255, 128, 128));
        material->setDiffuseTexture(texture(Qt::cyan));
        // Cyan has no red, and the highlight's red goes too, so the diffuse texture filters both.
        COMPARE_NEAR(stage.colorAt({}), QColor(0, 128, 128));
        // Read as a direction, 191 stands for 2 * 191 / 255 - 1 = 0.5 along the wall's own normal.
        // That is a tilt of 60 degrees, which halves the light from 128 to 64.
        material->setNormalTexture(texture({238, 128, 191}));
        COMPARE_NEAR(stage.colorAt({}), QColor(0, 64, 64));
        material->setReflectionTexture(texture(Qt::red));
        material->setReflectionInfluence(0.5f);
        // An even mix of (0, 64, 64) and the red of the reflection.
        COMPARE_NEAR(stage.colorAt({}), QColor(128, 32, 32));
    }
};

TARNWICK_TEST_MAIN(LightingTest)
#include "lighting_test.moc"
