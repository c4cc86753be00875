/*
 * Drives the viewport with mouse, wheel and keys, and checks what it picks, where its cameras go
 * and what it draws. Each test makes its own Editor, places nodes in its world and turns points of
 * the world into pixels with toViewport(). The answer is then read from the selection, the camera
 * or the drawn image. Movement by keys and changes to nodes take effect with a frame, so
 * drawFrame() comes before the checks that depend on them. Expected camera positions are reckoned
 * from Home, where the editor camera starts.
 */
#include "editor/cameras/keyboardstate.h"
#include "editor/gizmos/gizmos.h"
#include "io/editordata.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/editor/stage.h"
#include "widgets/viewport/sceneviewwidget.h"

using test::addBox;
using test::areaOf;
using test::Editor;

namespace {

// The start of the editor camera, 5 above the ground and 14 in front of the origin. It looks 5
// degrees down from there, which the expected angles below include.
const QVector3D Home(0, 5, 14);

// Draws first, so that the click meets the nodes where the test has just put them. Gives null if
// the click leaves nothing selected.
ovra::SceneNodePtr clickAt(const Editor& editor, const QVector3D& point)
{
    editor.drawFrame();
    test::click(editor.view(), editor.toViewport(point));
    return editor.selected();
}

void dragBy(const Editor& editor, Qt::MouseButton button, const QPoint& move)
{
    const QPoint from = editor.view()->rect().center();
    test::drag(editor.view(), from, from + move, button);
}

// 120 is one notch. sendEvent() returns after the widget has handled the event, so the camera can
// be checked right away.
void turnWheel(QWidget* widget, int delta)
{
    QWheelEvent event({}, {}, {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A camera looks along its own negative z axis.
QVector3D forward(const ovra::CameraNode& camera)
{
    return camera.rot * QVector3D(0, 0, -1);
}

// The cast gives null for another gizmo as well as for none, and both count as false.
bool usesScaleGizmo(const Editor& editor)
{
    return dynamic_cast<ScaleGizmo*>(editor.view()->getCurrentGizmo());
}

} // namespace

class ViewportTest : public QObject
{
    Q_OBJECT

private slots:
    // The box, the lamp and the viewer all stand before a wide wall, so a click that misses them
    // picks the wall instead of nothing.
    void aClickPicksTheNearestThing()
    {
        const Editor editor;
        const auto root = editor.scene()->rootNode;
        const auto wall = addBox(root, {{0, 5, -8}, {}, {9, 4, 1}});
        const auto box = addBox(root, {{0, 5, 0}});
        const auto viewer = test::addViewer(box, {{0, -2.5f, 0}});
        const ovra::SceneNodePtr lamp = editor.scene()->lights.last();

        QCOMPARE(clickAt(editor, {-0.5f, 4.5f, 1}), box);
        // The lamp is picked 0.4 from its centre. The next click is off by 0.5 both ways, which is
        // about 0.71 away, and goes past it to the wall.
        QCOMPARE(clickAt(editor, lamp->pos + QVector3D(0.4f, 0, 0)), lamp);
        QCOMPARE(clickAt(editor, lamp->pos + QVector3D(-0.5f, 0.5f, 0)), wall);
        QCOMPARE(clickAt(editor, {0, 2.5f, 0}), ovra::SceneNodePtr(viewer));

        // The right button belongs to the camera, so the selection has to outlast it.
        test::click(editor.view(), {5, 5}, Qt::RightButton);
        QCOMPARE(editor.selected(), ovra::SceneNodePtr(viewer));
        QVERIFY2(!clickAt(editor, {3, 0, 2}), "The ground can't be picked");

        // Now the lamp is behind the box in the line of sight, and the nearer box wins.
        lamp->pos = {0, 5, -3};
        QCOMPARE(clickAt(editor, lamp->pos), box);
    }

    // In the world the arm is at (-4, 1, 0) and the hand at (-4, 7, 0). Both are attached, so the
    // first click on the hand picks the whole model, and further clicks within the selected model
    // pick the very part. Selecting something else starts this over.
    void aModelIsPickedAsAWholeAndThenByItsParts()
    {
        const Editor editor;
        const auto root = editor.scene()->rootNode;
        const auto model = addBox(root, {{0, 1, 0}});
        const auto arm = addBox(model, {{-4, 0, 0}});
        const auto hand = addBox(arm, {{0, 6, 0}});
        const auto other = addBox(root, {{5, 1, 0}});
        arm->setAttached(true);
        hand->setAttached(true);

        QCOMPARE(clickAt(editor, {-4, 7, 1}), model);
        QCOMPARE(clickAt(editor, {-4, 7, 1}), hand);
        QCOMPARE(clickAt(editor, {-4, 1, 1}), arm);
        QCOMPARE(clickAt(editor, {5, 1, 1}), other);
        QCOMPARE(clickAt(editor, {-4, 1, 1}), model);

        // The hand keeps its place in the world under its new parent, so the same point still hits
        // it.
        root->addChild(hand, true);
        QCOMPARE(clickAt(editor, {-4, 7, 1}), hand);
    }

    void dropPointsLieOnAMeshOrOnTheGround()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        addBox(editor.scene()->rootNode, {{0, 3, 0}});
        const auto hitsGround = [&](const QVector3D& point) {
            const QVector3D ray = view->calculateMouseRay(editor.toViewport(point));
            return view->intersectGroundPlane(view->editorCamera->pos, ray);
        };

        QVERIFY(view->doMeshPicking(editor.toViewport({0.5f, 3, 1})));
        // The miss must leave meshHitPoint as the hit before it set it, since the comparison below
        // reads it after both calls.
        QVERIFY(!view->doMeshPicking(editor.toViewport({3, 0, 1})));
        COMPARE_NEAR(view->meshHitPoint, QVector3D(0.5f, 3, 1), 0.05f);
        QVERIFY(hitsGround({3, 0, 1}));
        // The camera is at height 5, so the ray to a point at height 7 rises and never meets the
        // ground.
        QVERIFY(!hitsGround({0, 7, 0}));
        COMPARE_NEAR(view->planeHitPoint, QVector3D(3, 0, 1), 0.1f);
    }

    void theFreeCameraLooksPansAndFlies()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const ovra::CameraNode& camera = *view->editorCamera;

        // A pixel turns the camera by 0.1 degrees. From 5 degrees down, 100 px down give -5 - 10 =
        // -15, and 100 px to the left turn it by 10.
        dragBy(editor, Qt::RightButton, {-100, 100});
        COMPARE_NEAR(camera.rot, QQuaternion::fromEulerAngles(-15, 10, 0));
        dragBy(editor, Qt::MiddleButton, {100, 0});
        turnWheel(view, 120);
        // 100 px with the middle button shift the camera by 1 to its left, and one notch of the
        // wheel takes it 1.2 forward. Both follow the camera's own axes.
        QVector3D expected = Home + camera.rot * QVector3D(-1, 0, -1.2f);
        COMPARE_NEAR(camera.pos, expected);

        view->setFocus();
        QTest::keyPress(view, Qt::Key_W);
        QTest::keyPress(view, Qt::Key_Up);
        editor.drawFrame();
        // Flying follows the heading of 10 degrees but not the tilt of -15, so the camera keeps
        // its height.
        expected += QQuaternion::fromEulerAngles(0, 10, 0) * QVector3D(0, 0, -0.4f);
        COMPARE_NEAR(camera.pos, expected);

        // No release is ever sent for the two keys. Losing the focus has to end the flight, or the
        // camera would go on with each frame.
        view->clearFocus();
        editor.drawFrame();
        COMPARE_NEAR(camera.pos, expected);
    }

    void theOrbitCameraKeepsItsPivotInView()
    {
        const Editor editor;
        const ovra::CameraNode& camera = *editor.view()->editorCamera;
        // The pivot is taken 15 ahead of the free camera, before the switch, and the switch itself
        // may not move the camera.
        const QVector3D pivot = Home + forward(camera) * 15;
        editor->useArcballCam();
        COMPARE_NEAR(camera.pos, Home);

        // Going to the player and back must keep the pivot, which the checks after the drag would
        // show to be lost.
        editor->switchWorkspace(Workspace::Player);
        editor->switchWorkspace(Workspace::Editor);
        dragBy(editor, Qt::RightButton, {200, 80});
        turnWheel(editor.view(), 120);
        // 80 px down add -8 to the tilt of -5, and 200 px to the right turn by -20. The notch
        // shortens the distance from 15 to 15 - 1.2 = 13.8.
        COMPARE_NEAR(camera.rot, QQuaternion::fromEulerAngles(-13, -20, 0));
        COMPARE_NEAR(camera.pos + forward(camera) * 13.8f, pivot);
        COMPARE_NEAR(editor.view()->getEditorData().distanceFromPivot, 13.8f);

        // 5000 would mean a way of 50, far more than the 13.8 left. The camera stops at the pivot
        // instead of passing through it.
        turnWheel(editor.view(), 5000);
        COMPARE_NEAR(camera.pos, pivot);
    }

    // One key has two meanings, and how long it is down decides between them. Each part checks the
    // gizmo too, since a flight must not end in a change of gizmo.
    void sScalesWhenTappedAndFliesBackwardsWhenHeld()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const ovra::CameraNode& camera = *view->editorCamera;
        view->setFocus();

        QTest::keyPress(view, Qt::Key_S);
        // Backwards is towards greater z, as the camera looks along negative z. The wait ends as
        // soon as the key counts as held.
        QTRY_VERIFY_WITH_TIMEOUT(camera.pos.z() > Home.z(), test::PATIENCE_MS);
        QTest::keyRelease(view, Qt::Key_S);
        QVERIFY(!usesScaleGizmo(editor));

        // In mid-flight it takes hold at once.
        QTest::mousePress(view, Qt::RightButton);
        QTest::keyPress(view, Qt::Key_S);
        QVERIFY(KeyboardState::isKeyDown(Qt::Key_S));
        QTest::keyRelease(view, Qt::Key_S);
        QTest::mouseRelease(view, Qt::RightButton);
        QVERIFY(!usesScaleGizmo(editor));

        // A single frame between press and release is a tap: the camera stays where it is and the
        // gizmo changes.
        const QVector3D before = camera.pos;
        QTest::keyPress(view, Qt::Key_S);
        editor.drawFrame();
        QTest::keyRelease(view, Qt::Key_S);
        QVERIFY(usesScaleGizmo(editor));
        QCOMPARE(camera.pos, before);

        // Puts another gizmo in place first, or the one left from the tap would satisfy the check.
        // With the orbit camera S has no flight to wait for, so the press alone changes the gizmo.
        editor->translateGizmo();
        editor->useArcballCam();
        QTest::keyPress(view, Qt::Key_S);
        QVERIFY(usesScaleGizmo(editor));
        QTest::keyRelease(view, Qt::Key_S);
    }

    void playingRidesInTheFirstViewerAndComesBack()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const ovra::CameraNode& camera = *view->editorCamera;
        const QQuaternion heading = QQuaternion::fromEulerAngles(0, 60, 0);
        // The cart doubles its children's offsets, so the first viewer sits at height 1 * 2 = 2
        // and the second at 10. The camera at (3, 2, -4) therefore proves which seat was taken,
        // and that it follows the cart.
        const auto cart = addBox(editor.scene()->rootNode, {{3, 0, 0}, heading, {2, 2, 2}});
        const auto viewer = test::addViewer(cart, {{0, 1, 0}});
        test::addViewer(cart, {{0, 5, 0}});

        view->startPlayingScene();
        cart->pos.setZ(-4);
        // Looking around adds to the heading of the cart: 60 + 10 = 70 degrees.
        dragBy(editor, Qt::RightButton, {-100, 0});
        editor.drawFrame();
        COMPARE_NEAR(camera.pos, QVector3D(3, 2, -4));
        COMPARE_NEAR(camera.rot, QQuaternion::fromEulerAngles(0, 70, 0));
        QVERIFY(!viewer->visible);
        // Saving now must not store the viewer's seat as the editor's view.
        const ovra::CameraNodePtr stored = view->getEditorData().editorCamera;
        COMPARE_NEAR(stored->pos, Home);
        COMPARE_NEAR(stored->rot, QQuaternion::fromEulerAngles(-5, 0, 0));

        view->pauseScene();
        // The frame drawn after this must not move the time on while the scene is paused.
        const float pausedAt = view->getAnimationTime();
        editor.drawFrame();
        QVERIFY(pausedAt > 0);
        QCOMPARE(view->getAnimationTime(), pausedAt);

        view->startPlayingScene();
        view->stopPlayingScene();
        COMPARE_NEAR(camera.pos, Home);
        QVERIFY(viewer->visible);

        // Stopping gives the viewer back the visibility that it had before, so one that was hidden
        // stays hidden.
        viewer->visible = false;
        view->startPlayingScene();
        view->stopPlayingScene();
        QVERIFY(!viewer->visible);

        // Another world ends the ride.
        view->startPlayingScene();
        editor->newScene();
        editor.drawFrame();
        COMPARE_NEAR(view->editorCamera->pos, Home);
    }

    void timeSpentHiddenIsNoFrame()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        view->startPlayingScene();
        view->hide();
        // Sleeps without handling events. Were this time counted as part of a frame, the animation
        // would stand at 0.3 s or more after the next one.
        QTest::qSleep(300);

        QElapsedTimer shown;
        // Started just before the view is shown, so the animation can't have run longer than this
        // clock unless it counted hidden time.
        shown.start();
        view->show();
        editor.drawFrame();
        QVERIFY(view->getAnimationTime() <= shown.nsecsElapsed() / 1e9f);
    }

    void aSelectedViewerShowsItsViewInTheCorner()
    {
        const Editor editor;
        const auto root = editor.scene()->rootNode;
        // It faces a wall that is behind the editor camera, and covers the upper half of its view.
        addBox(root, {{0, 25, 20}, {}, {50, 20, 1}}, Qt::cyan);
        // The rotation is half a turn about the y axis, so the viewer looks towards positive z.
        // The wall reaches from height 25 - 20 = 5, the viewer's own height, up to 45.
        const auto viewer = test::addViewer(root, {{0, 5, 8}, {0, 0, 1, 0}});
        const QPoint onMarker = editor.toViewport({-0.15f, 4.9f, 8});
        const QImage unselected = editor.drawFrame();
        QVERIFY(areaOf(unselected, Qt::cyan).isNull());

        editor->sceneNodeSelected(viewer);
        const QImage frame = editor.drawFrame();
        const QRect wall = areaOf(frame, Qt::cyan);
        const auto share = [&](const QPoint& pixel) {
            return QVector3D(float(pixel.x()) / frame.width(), float(pixel.y()) / frame.height(),
                             0);
        };
        // The small picture spans 0.775 to 0.975 of the frame both ways, a fifth of its size. The
        // wall fills the upper half of it, so it ends at 0.875.
        COMPARE_NEAR(share(wall.topLeft()), QVector3D(0.775f, 0.775f, 0), 0.01f);
        COMPARE_NEAR(share(wall.bottomRight()), QVector3D(0.975f, 0.875f, 0), 0.01f);
        COMPARE_NEAR(frame.pixelColor(onMarker), unselected.pixelColor(onMarker));

        viewer->visible = false;
        QVERIFY(editor.drawFrame().pixelColor(onMarker) != frame.pixelColor(onMarker));
        QVERIFY(!viewer->visible);

        editor.view()->startPlayingScene();
        // Turned round, the viewer no longer faces the wall, so cyan could come only from
        // something other than the ride's own view.
        viewer->rot = {};
        QVERIFY(areaOf(editor.drawFrame(), Qt::cyan).isNull());
    }

    void lightWiresShowEachLightsReach_data()
    {
        // The light type travels as an int, which needs no metatype of its own.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector3D>("lowest");
        // The offset from the light to the lowest point of its wires at a distance of 2. For a
        // point light that is straight down by the whole distance.
        QTest::newRow("point") << int(ovra::LightType::Point) << QVector3D(0, -2, 0);
        QTest::newRow("spot") << int(ovra::LightType::Spot) << QVector3D(0, -1, 1);
        QTest::newRow("directional")
            << int(ovra::LightType::Directional) << QVector3D(0.5f, -2, 0.5f);
    }
    void lightWiresShowEachLightsReach()
    {
        QFETCH(int, type);
        QFETCH(QVector3D, lowest);
        const Editor editor;
        // With the first light gone the next one moves up to the front of the list and is the only
        // one set up here.
        editor.scene()->lights.first()->removeFromParent();
        const ovra::LightNodePtr light = editor.scene()->lights.first();
        light->lightType = ovra::LightType(type);
        light->pos = {0, 5, 0};
        light->distance = 2;
        // Leaves the wires as the only white in the picture, which the empty area before they are
        // switched on confirms.
        light->icon.clear();
        const auto wires = [&] { return areaOf(editor.drawFrame(), Qt::white, 80); };
        QVERIFY(wires().isNull());

        editor->toggleLightWires(true);
        // Only the bottom edge is compared, within 4 px, as that is the edge that the light's
        // reach decides.
        COMPARE_NEAR(wires().bottom(), editor.toViewport(light->pos + lowest).y(), 4.f);
        editor->enterPlayMode();
        QVERIFY(wires().isNull());
    }

    void aScreenshotShowsOnlyTheWorldAndLeavesNothingBehind()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const auto box = addBox(editor.scene()->rootNode, {{0, 7, 0}});
        const QImage plain = view->takeScreenshot(460, 215);
        QCOMPARE(plain.size(), QSize(460, 215));
        // The box is above the middle of the view, so it must end in the upper part of the 215
        // rows. An image upside down would fail.
        QVERIFY(areaOf(plain, Qt::magenta).bottom() < 100);
        // An empty rectangle has its bottom at -1 and would pass the check before this one.
        QVERIFY(areaOf(plain, Qt::magenta).isValid());
        QVERIFY(editor.scene()->geometryRenderList.getItems().empty());
        QVERIFY(editor.scene()->shadowRenderList.getItems().empty());

        // A marker, a selection and wires now show in the editor's frame. The screenshot has to
        // equal the one taken without them, and the editor's next frame the one before it.
        test::addViewer(editor.scene()->rootNode, {{0, 4, 5}});
        editor->sceneNodeSelected(box);
        editor->toggleLightWires(true);
        const QImage frame = editor.drawFrame();
        QCOMPARE(view->takeScreenshot(460, 215), plain);
        QCOMPARE(editor.drawFrame(), frame);

        // Without icons the picture stays the same, so the first screenshot had none in it either.
        for (const ovra::LightNodePtr& light : qAsConst(editor.scene()->lights))
            light->icon.clear();
        QCOMPARE(view->takeScreenshot(460, 215), plain);
    }

    void withoutAWorldOnlyTheFrameTimeShows()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        editor->clearSceneView();
        // A click has to be harmless when there is no world to pick from.
        test::click(view);
        QVERIFY(view->takeScreenshot(10, 10).isNull());
        QVERIFY(areaOf(editor.drawFrame(), Qt::white).isNull());

        view->setShowFps(true);
        const QImage frame = editor.drawFrame();
        COMPARE_NEAR(frame.pixelColor(frame.rect().center()), QColor(26, 26, 26));
        // contains() is false for an empty rectangle, so this also proves that the text was drawn.
        QVERIFY(QRect(8, 8, 300, 40).contains(areaOf(frame, Qt::white)));
    }
};

TARNWICK_TEST_MAIN(ViewportTest)
#include "viewport_test.moc"
