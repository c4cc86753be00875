/*
 * Draws whole frames of small scenes and compares pixels with colours that follow from the sky,
 * layers, blending, lights, particles and outlines in them. A frame has two steps: the scene's
 * update fills its render lists, and renderScene then draws them. Some tests take the steps apart
 * inside a paint callback, to change the lists, the GL state or the scene between them. Others
 * render to an off-screen target, release the scene while the renderer lives on, or let a widget
 * drive its own repaints.
 */
#include "graphics/renderdevice.h"
#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "materials/defaultmaterial.h"
#include "render/extras/renderwidget.h"
#include "render/renderdata.h"
#include "scenegraph/particlesystemnode.h"
#include "support/compare.h"
#include "support/stage.h"
#include "support/testmain.h"

using namespace ovra;
using test::Stage;

namespace {

/// How many pixels of a row have the colour.
int countInRow(const QImage& image, int y, const QColor& color)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += test::isNear(image.pixelColor(x, y), color);
    return count;
}

// Records its callbacks as letters, so that a test can check their order as a string. A question
// mark takes the place of a letter when start runs before the resources exist or when a time step
// is not positive, which breaks the expected text.
class ClearingWidget : public RenderWidget
{
public:
    QString calls;

private:
    void start() override { calls += resourceCache && spriteRenderer ? 's' : '?'; }
    void update(float dt) override { calls += dt > 0 ? 'u' : '?'; }
    void render() override
    {
        calls += 'r';
        renderDevice->clear(QColor(Qt::green));
    }
};

} // namespace

class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void skyShowsItsColourOrItsFaces()
    {
        Stage stage;
        Scene& scene = *stage.scene;
        scene.setSkyColor({10, 120, 200});
        COMPARE_NEAR(stage.colorAt({}), QColor(10, 120, 200));
        // Clears to red first and then draws the sky alone, so the sky colour can only come from
        // renderSky and not from the clear at the start of a frame.
        const QImage skyAlone = stage.paint([&] {
            stage.renderer->getRenderDevice()->clear(QColor(Qt::red));
            stage.renderer->renderSky(RenderData::forView(stage.scene, scene.camera->viewMatrix,
                                                          scene.camera->projMatrix, {}));
        });
        COMPARE_NEAR(skyAlone.pixelColor(20, 20), QColor(10, 120, 200));

        // Each entry points at the scene's own path member, so the loop below fills the scene
        // through it. The top and bottom directions lean slightly forward, because a camera aimed
        // exactly along the vertical has no defined roll.
        const std::tuple<QString*, QVector3D, QColor> faces[] = {
            {&scene.skyBoxFront, {0, 0, -1}, Qt::red},
            {&scene.skyBoxBack, {0, 0, 1}, Qt::green},
            {&scene.skyBoxTop, {0, 1, -0.1f}, Qt::blue},
            {&scene.skyBoxBottom, {0, -1, -0.1f}, Qt::cyan},
            {&scene.skyBoxLeft, {-1, 0, 0}, Qt::magenta},
            {&scene.skyBoxRight, {1, 0, 0}, Qt::yellow},
        };
        for (const auto& [path, direction, color] : faces)
            *path = stage.imageFile({color});
        // All six paths must be set before this call. The camera then looks along each direction
        // in turn, which shows a swapped face as a wrong colour.
        scene.loadSkyBox();
        for (const auto& [path, direction, color] : faces) {
            stage.placeCamera({}, direction);
            COMPARE_NEAR(stage.colorAt(direction), color);
        }
    }

    void layersAndBlending_data()
    {
        QTest::addColumn<QJsonObject>("states");
        QTest::addColumn<float>("depth");
        QTest::addColumn<QColor>("expected");

        // A red wall of alpha 0.25, in front of or behind a blue one that is added after it.
        const auto row = [](const char* name, const QJsonObject& states) -> QTestData& {
            return QTest::newRow(name) << states;
        };
        // An opaque wall ignores its alpha of 0.25 and shows full red.
        row("opaque", {}) << 1.0f << QColor(Qt::red);
        // Behind the blue wall and drawn after it, so the depth test rejects it.
        row("hidden", {{"renderLayer", "overlay"}}) << -1.0f << QColor(Qt::blue);
        // Normal blending weighs by alpha: 0.25 * 255 is 64 of red, and 0.75 * 255 is 191 of the
        // blue behind it.
        row("blended", {{"renderLayer", "transparent"}, {"blendMode", "normal"}})
            << 1.0f << QColor(64, 0, 191);
        // Adding ignores alpha: full red on full blue is magenta, not (64, 0, 255).
        row("added", {{"renderLayer", "transparent"}, {"blendMode", "add"}})
            << 1.0f << QColor(Qt::magenta);
        // Here the red wall is drawn before the blue one and blends with the black background,
        // giving 64. It still writes depth, so the blue wall behind it is rejected afterwards.
        row("blended in an earlier layer", {{"blendMode", "normal"}}) << 1.0f << QColor(64, 0, 0);
        row("no depth test", {{"renderLayer", "overlay"}, {"depthTest", false}})
            << -1.0f << QColor(Qt::red);
        // Without a depth value from the red wall, the blue one is drawn over it although it lies
        // farther back.
        row("no depth writes", {{"zWrite", false}}) << 1.0f << QColor(Qt::blue);
        // The far side of the wall remains and hides the blue one, but the light does not reach
        // it, so it is black. With both sides culled nothing is drawn and blue shows.
        row("front culled", {{"cullMode", "front"}}) << 1.0f << QColor(Qt::black);
        row("none culled", {{"cullMode", "none"}}) << -1.0f << QColor(Qt::blue);
        row("both culled", {{"cullMode", "frontAndBack"}}) << 1.0f << QColor(Qt::blue);
        row("unlit", {{"lighting", false}}) << 1.0f << QColor(Qt::black);
    }

    void layersAndBlending()
    {
        QFETCH(QJsonObject, states);
        QFETCH(float, depth);
        QFETCH(QColor, expected);

        Stage stage;
        stage.addLight(LightType::Directional, {});
        stage.addWall(
            1, depth,
            stage.customMaterial("material.diffuse.r = 1.0; material.alpha = 0.25;", states));
        const CustomMaterialPtr blue = Stage::glowing(Qt::blue);
        // Puts the blue wall in a fixed layer, so that each row's renderLayer decides whether the
        // red wall is drawn before or after it.
        blue->renderLayer = RenderLayer::Default;
        stage.addWall(3, 0, blue);
        // The camera is inside this cube, which shows if an item leaves the culling changed.
        const MeshNodePtr around = stage.add("cube", {0, 0, 10}, Stage::glowing(Qt::green));
        around->getMaterial()->renderLayer = RenderLayer::Overlay;
        // The cube encloses the camera and could otherwise put the lit wall in shadow.
        around->castShadow = false;

        const QColor color = stage.colorAt({});
        COMPARE_NEAR(color, expected);
        // The materials write an alpha of 0.25, yet the finished frame must stay opaque.
        QCOMPARE(color.alpha(), 255);
    }

    void cullableItemsAreSkippedOutOfView()
    {
        Stage stage;
        const MeshNodePtr cube = stage.add("cube", {}, Stage::glowing(Qt::red));
        // Hides the node so that the scene adds no item for it. Its mesh and material are borrowed
        // for the item below.
        cube->visible = false;
        RenderItem item;
        item.type = RenderItemType::Mesh;
        item.mesh = cube->getMesh();
        item.material = cube->getMaterial();
        // The sphere is far outside the view while the mesh itself is drawn at the centre. The two
        // disagree on purpose, so the picture tells whether the sphere was consulted.
        item.boundingSphere = {{100, 0, 0}, 1};

        for (const bool cullable : {false, true}) {
            item.cullable = cullable;
            const QImage image = stage.paint([&] {
                stage.scene->update(0);
                // Has to come after the update, which fills the lists, and before renderScene,
                // which draws them.
                stage.scene->geometryRenderList.add(&item);
                stage.renderer->renderScene(0, stage.viewport);
            });
            COMPARE_NEAR(image.pixelColor(100, 100), QColor(cullable ? Qt::black : Qt::red));
        }
    }

    void everyFrameDrawsEachItemOnce()
    {
        Stage stage;
        // Additive blending makes repeated drawing visible: 0.25 adds 64 to green and blue, so a
        // second pass over the same item would give 128.
        const QJsonObject blended{{"renderLayer", "transparent"}, {"blendMode", "add"}};
        stage.addWall(1, 0, stage.customMaterial("material.emission = vec3(0.25);", blended));
        const MeshNodePtr gone = stage.addWall(1, -1, Stage::glowing(Qt::red));
        const QColor once = stage.colorAt({});
        COMPARE_NEAR(once, QColor(255, 64, 64));

        // A target render may leave the lists to the screen frame, which is then not drawn.
        const RenderTargetPtr target = RenderTarget::create(20, 20);
        target->addTexture(Texture2D::create(20, 20, GL_RGBA));
        stage.scene->update(0);
        stage.renderer->renderSceneToTarget(target, stage.scene->camera, false);
        COMPARE_NEAR(stage.colorAt({}), once);

        // Nor does a node that goes in between leave its item behind.
        stage.scene->update(0);
        gone->removeFromParent();
        QCOMPARE(stage.scene->geometryRenderList.getItems().size(), 2u);
        // Calls renderScene without another update, so it works from the lists filled before the
        // node was removed. Only the additive wall may remain, which gives 64 in each channel.
        const QImage without = stage.paint([&] { stage.renderer->renderScene(0, stage.viewport); });
        COMPARE_NEAR(without.pixelColor(100, 100), QColor(64, 64, 64));
    }

    void particlesAddToWhatIsBehindThem()
    {
        Stage stage;
        const ParticleSystemNodePtr system = ParticleSystemNode::create();
        system->texture = Texture2D::load(stage.imageFile({Qt::red}));
        system->setLocalScale({0.01f, 0.01f, 0.01f});
        // Keeps the particle at full strength, so that red added to the blue wall gives exactly
        // magenta.
        system->dissipate = false;
        stage.scene->rootNode->addChild(system, false);
        stage.addWall(4, -1, Stage::glowing(Qt::blue));
        stage.frame();
        system->spawnParticle();
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::magenta));

        // A nearer wall must cover the particle, so particles have to respect the depth of solid
        // geometry.
        stage.addWall(4, 2, Stage::glowing(Qt::green));
        COMPARE_NEAR(stage.colorAt({}), QColor(Qt::green));
    }

    void lightIcons()
    {
        Stage stage;
        stage.scene->setSkyColor(Qt::blue);
        // The upper half of the icon is red and the lower half transparent. Probes at 0.25 above
        // and below a light therefore show the icon and the sky behind it, and also that it is
        // upright.
        const Texture2DPtr icon = Texture2D::load(stage.imageFile({Qt::red, Qt::transparent}));
        for (const float x : {-3, 0, 3})
            stage.addLight(LightType::Point, {x, 0, 0})->icon = icon;
        stage.addLight(LightType::Point, {0, 3, 0});
        // Switching a light off must not take an icon away: all three are still expected, except
        // where the green cube stands in front of the one at x = 3.
        stage.scene->lights[0]->visible = false;
        stage.add("cube", {2.5f, 0, 2}, Stage::glowing(Qt::green));

        COMPARE_NEAR(stage.colorAt({0, 0.25f, 0}), QColor(Qt::red));
        COMPARE_NEAR(stage.colorAt({0, -0.25f, 0}), QColor(Qt::blue));
        COMPARE_NEAR(stage.colorAt({-3, 0.25f, 0}), QColor(Qt::red));
        COMPARE_NEAR(stage.colorAt({3, 0.25f, 0}), QColor(Qt::green));
        // The light at y = 3 has no icon, so only sky may appear there.
        COMPARE_NEAR(stage.colorAt({0, 3.25f, 0}), QColor(Qt::blue));

        stage.renderer->showLightBillboards = false;
        COMPARE_NEAR(stage.colorAt({0, 0.25f, 0}), QColor(Qt::blue));
    }

    void outlineLiesAroundTheSelection_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixelsOutside");

        QTest::newRow("none") << 0 << 0;
        QTest::newRow("thinnest") << 1 << 1;
        QTest::newRow("thin") << 3 << 3;
        QTest::newRow("usual") << 6 << 6;
        QTest::newRow("wide") << 12 << 12;
    }

    void outlineLiesAroundTheSelection()
    {
        QFETCH(int, width);
        QFETCH(int, pixelsOutside);

        Stage stage;
        const SceneNodePtr group = SceneNode::create();
        stage.scene->rootNode->addChild(group, false);
        group->addChild(stage.add("cube", {-2, 0, 0}, Stage::glowing(Qt::red)), false);
        const MeshNodePtr hidden = stage.add("cube", {2, 0, 0}, Stage::glowing(Qt::red));
        // A hidden child of the selected group still gets its outline, but its body stays
        // invisible. This is why the red count must not change below.
        hidden->visible = false;
        group->addChild(hidden, false);
        const int redPixels = countInRow(stage.frame(), 100, Qt::red);

        stage.renderer->selectedSceneNode = group;
        stage.scene->setOutlineColor(Qt::green);
        stage.scene->setOutlineWidth(width);
        const QImage image = stage.frame();
        // Row 100 crosses both cubes, and each has a left and a right outline, hence the factor 4.
        // A width of 6 gives 24 green pixels.
        QCOMPARE(countInRow(image, 100, Qt::green), 4 * pixelsOutside);
        QCOMPARE(countInRow(image, 100, Qt::red), redPixels);
        // A second frame must match, so drawing the outline may leave nothing behind that alters
        // the next one.
        QCOMPARE(stage.frame(), image);
    }

    void aSlantedOutlineHasItsWidthWithoutGaps()
    {
        Stage stage;
        const MeshNodePtr cube = stage.add("cube", {}, Stage::glowing(Qt::red));
        cube->setLocalRot(QQuaternion::fromAxisAndAngle(0, 0, 1, 45));
        stage.renderer->selectedSceneNode = cube;
        stage.scene->setOutlineColor(Qt::green);
        stage.scene->setOutlineWidth(3);
        const QImage image = stage.frame();

        // Away from its corners, each row crosses the band along the diamond's left edges at 45
        // degrees, and so 3 times the square root of 2 pixels wide.
        QList<int> widths;
        // The diamond's corners are at heights 0 and about plus or minus 1.41, so these rows cross
        // straight edges only.
        for (const float height : {-0.9f, -0.7f, -0.5f, -0.3f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            const int y = stage.pixelOf({0, height, 1}).y();
            int x = 0;
            while (x < image.width() && !test::isNear(image.pixelColor(x, y), Qt::red))
                ++x;
            int green = 0;
            // Counts outwards from the first red pixel and stops at the first one that is not pure
            // green, so a gap in the band makes it too narrow. The row's width is 3 * 1.414, about
            // 4.24, which covers 4 or 5 whole pixels.
            while (x - green > 0 && image.pixelColor(x - green - 1, y) == Qt::green)
                ++green;
            widths << green;
        }
        for (const int width : qAsConst(widths))
            QVERIFY2(width == 4 || width == 5, qPrintable(QString::number(width)));
    }

    void aFrameIsTheSameAfterForeignDrawingAndAtAnyPixelRatio()
    {
        Stage stage;
        stage.add("torus", {1, 2, 0}, Stage::glowing(Qt::red));
        stage.add("cube", {1, 2, -3}, Stage::glowing(Qt::blue));
        const QImage expected = stage.frame();

        // 100 by 100 units at a pixel ratio of 2 make 200 by 200 device pixels, so the result must
        // equal the frame drawn at ratio 1.
        stage.viewport = {0, 0, 100, 100, 2};
        QCOMPARE(stage.paint([&] {
            GlFunctions* gl = currentGl();
            // Each of these states would spoil the frame if the renderer inherited it. The blend
            // function discards everything drawn, the depth mask blocks depth writes and also the
            // clearing of depth, and the culling removes the faces towards the camera.
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_ZERO, GL_ONE);
            gl->glDepthMask(GL_FALSE);
            gl->glCullFace(GL_FRONT);
            stage.scene->update(0);
            stage.renderer->renderScene(0, stage.viewport);
        }),
                 expected);
    }

    void renderingToATarget()
    {
        Stage stage;
        stage.scene->setAmbientColor(Qt::white);
        // This material writes an alpha of 0.65.
        const auto material = QSharedPointer<DefaultMaterial>::create();
        material->setDiffuseColor(Qt::red);
        stage.renderer->selectedSceneNode = stage.add("cube", {20, 2, -10}, material);
        stage.scene->setOutlineColor(Qt::green);
        stage.scene->setOutlineWidth(6);

        const RenderTargetPtr target = RenderTarget::create(120, 60);
        target->addTexture(Texture2D::create(120, 60, GL_RGBA));
        const auto camera = CameraNodePtr::create();
        camera->setLocalPos({20, 0, 0});
        // This camera is not part of the scene, so the scene's update does not reach it and its
        // transform must be updated here.
        camera->update(0);
        stage.scene->update(0);

        // Passing false keeps the render lists, so the second call below can draw the same items
        // without another update. Passing true there empties them.
        stage.renderer->renderSceneToTarget(target, camera, false);
        const QImage image = target->toImage();
        QCOMPARE(camera->aspectRatio, 2.0f);
        // The cube is above the camera's axis, so red in the upper half and black in the lower
        // half show that the image is not upside down. The comparison includes alpha, so the
        // target must be opaque despite the material.
        QCOMPARE(image.pixelColor(60, 15), QColor(Qt::red));
        QCOMPARE(image.pixelColor(60, 45), QColor(Qt::black));
        // The cube is selected and has an outline width of 6, yet an off-screen target must not
        // show the outline.
        QCOMPARE(countInRow(image, 15, Qt::green), 0);

        stage.renderer->renderSceneToTarget(target, camera, true);
        QCOMPARE(target->toImage(), image);
        QVERIFY(stage.scene->geometryRenderList.getItems().empty());
        QVERIFY(stage.scene->shadowRenderList.getItems().empty());
    }

    void theRendererLetsGoOfAClosedWorld()
    {
        Stage stage;
        stage.addLight(LightType::Directional, {});
        stage.add("cube", {}, Stage::material());
        stage.frame();
        // A weak pointer observes the scene without keeping it alive. The frame drawn before gives
        // the renderer the chance to hold on to lights, meshes or shadows.
        const QWeakPointer<Scene> scene = stage.scene;

        stage.scene.clear();
        // The stage and the renderer each hold a strong reference, and both must go. If the weak
        // pointer is then not null, something else still owns the scene.
        stage.renderer->scene.clear();
        QVERIFY(scene.isNull());
        // Rendering with no scene set must simply return without a crash.
        stage.paint([&] { stage.renderer->renderScene(0, stage.viewport); });
    }

    void renderWidgetRepaintsItself()
    {
        ClearingWidget widget;
        widget.show();
        // Waits in the event loop until one start and four pairs of update and render have run in
        // that order. The test asks for no repaint itself, so the widget has to schedule each next
        // frame. Further frames may follow, hence the check of the beginning only.
        QTRY_VERIFY(widget.calls.startsWith("surururur"));
        QCOMPARE(widget.grabFramebuffer().pixelColor(5, 5), QColor(Qt::green));
    }
};

TARNWICK_TEST_MAIN(FrameTest)
#include "frame_test.moc"
