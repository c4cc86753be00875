// The headset, through the real editor and its viewport.

#include "editor/editorvrcontroller.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "support/compare.h"
#include "support/editor/editor.h"
#include "support/editor/stage.h"
#include "vr/simulatedheadset.h"
#include "vr/vrmanager.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QUndoStack>

using ovra::vrLeft;
using ovra::vrRight;
using test::addBox;
using test::areaOf;
using Call = test::SimulatedHeadset::Call;

// QTest::addColumn and QFETCH keep their values in a QVariant, which takes this enum only once it
// is declared here, outside every namespace.
Q_DECLARE_METATYPE(Call)

namespace {

// Where the editor's camera stands until something moves it, looking down -z. Boxes placed at Home
// + (0, 0, -5) are therefore 5 units straight ahead.
const QVector3D Home(0, 5, 14);

// A positive angle turns to the left: yawed(90) takes the forward direction (0, 0, -1) to (-1, 0,
// 0).
QQuaternion yawed(float degrees)
{
    return QQuaternion::fromEulerAngles(0, degrees, 0);
}

} // namespace

class EditingTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<test::SimulatedHeadset> headset;

    /// Input that one frame reads takes effect in the next.
    static QImage drawTwoFrames(const test::Editor& editor)
    {
        editor.drawFrame();
        return editor.drawFrame();
    }

    // The returned picture is that of the second frame. With `on` false it takes the headset off
    // in the same way.
    QImage putOn(const test::Editor& editor, bool on = true)
    {
        headset->mounted = on;
        return drawTwoFrames(editor);
    }

    // Boxes from addBox are found by their magenta. The tests read a null rectangle as no box in
    // sight of that eye.
    QRect seenBy(int eye) const { return areaOf(headset->eyeImage(eye), Qt::magenta); }

private slots:
    // Runs before each test and each data row, so no pose, button or failing call carries over.
    // The runtime has to be set before a test makes its Editor.
    void init()
    {
        headset = std::make_shared<test::SimulatedHeadset>();
        headset->hands[vrLeft].pose.position = {-0.2f, -0.3f, -0.4f};
        headset->hands[vrRight].pose.position = {0.2f, -0.3f, -0.4f};
        ovra::VrManager::setRuntime(headset);
    }

    // Runs after the test's own Editor has gone out of scope, also when the test failed.
    void cleanup() { ovra::VrManager::setRuntime({}); }

    void theViewFollowsTheHeadsetOnAndOff()
    {
        const test::Editor editor;
        SceneViewWidget* view = editor.view();
        const auto box = addBox(editor.scene()->rootNode, {{0, 5, 0}}, {200, 60, 120});
        editor->useArcballCam();
        // The desktop picture to which the view must return once the headset is off.
        const QImage before = editor.drawFrame();
        QVERIFY(view->isVrSupported());
        QVERIFY(headset->submittedFrames.empty());

        putOn(editor);
        QCOMPARE(view->getViewportMode(), ViewportMode::VR);
        // Both frames of putOn were submitted, so the view switches within the very frame that
        // finds the headset worn.
        QCOMPARE(headset->submittedFrames.size(), 2u);
        // A click on the widget must not change the selection while the view is in the headset.
        const ovra::SceneNodePtr selection = editor.selected();
        test::click(view);
        QCOMPARE(editor.selected(), selection);

        // Puts the camera back first, since the two pictures can only be compared from the same
        // place.
        view->resetEditorCamera();
        headset->mounted = false;
        // One frame is enough here: the mode changes at once, and the count of submitted frames
        // stays at 2.
        const QImage after = editor.drawFrame();
        QCOMPARE(view->getViewportMode(), ViewportMode::Editor);
        QCOMPARE(headset->submittedFrames.size(), 2u);
        // Also, writing in sRGB has not stayed on.
        const QPoint onBox = editor.toViewport(box->pos);
        COMPARE_NEAR(after.pixelColor(onBox), before.pixelColor(onBox));

        test::drag(view, {100, 100}, {300, 100}, Qt::RightButton);
        QVERIFY2(view->editorCamera->pos.x() < -4, "The camera orbits again");
    }

    void theEyesDifferByTheParallaxAndTheMirrorIsUpright()
    {
        const test::Editor editor;
        headset->eyeDistance = 0.5f;
        // Flat, 4 ahead and above the eyes: 0.5 / 4 of 128 pixels lie between its two images.
        addBox(editor.scene()->rootNode, {Home + QVector3D(0, 2, -4), {}, {0.5f, 0.5f, 0.001f}});
        const QImage mirror = putOn(editor);

        // Each eye is 0.25 from the middle, and 0.25 / 4 * 128 = 8 pixels. The left eye sees the
        // box to the right of its centre, the right eye to the left.
        COMPARE_NEAR(seenBy(vrLeft).center().x(), 128 + 8, 1.5f);
        COMPARE_NEAR(seenBy(vrRight).center().x(), 128 - 8, 1.5f);
        // The box is 2 up at a distance of 4, so it lies 2 / 4 * 128 = 64 pixels above the centre
        // row 128.
        COMPARE_NEAR(seenBy(vrLeft).center().y(), 64, 1.5f);

        const QRect both = areaOf(mirror, Qt::magenta);
        // Row 64 of 256 is a quarter of the way down; an upside-down mirror would give 0.75.
        COMPARE_NEAR(float(both.center().y()) / mirror.height(), 0.25f, 0.02f);
        // The box is 1 unit wide, 32 pixels at this distance. The left eye shows it from 136 - 16
        // = 120, the right eye up to 120 + 16 = 136, which the mirror puts 256 further on.
        COMPARE_NEAR(float(both.left()) / mirror.width(), 120 / 512.f, 0.02f);
        COMPARE_NEAR(float(both.right()) / mirror.width(), (256 + 136) / 512.f, 0.02f);
    }

    void playingLooksThroughTheViewer_data()
    {
        // Play mode can begin before or after the headset goes on, and the eyes must end up at the
        // viewer both ways.
        QTest::addColumn<bool>("wornFirst");
        QTest::newRow("put on, then play") << true;
        QTest::newRow("play, then put on") << false;
    }
    void playingLooksThroughTheViewer()
    {
        QFETCH(bool, wornFirst);
        const test::Editor editor;
        const ovra::CameraNode& camera = *editor.view()->editorCamera;
        // Turned by 180 degrees, the viewer faces +z and has the box 10 ahead. The editor's camera
        // at z = 14 looks the other way, so a box in the eye proves that the viewer's place is
        // used.
        const auto viewer = test::addViewer(editor.scene()->rootNode, {{0, 2, 30}, yawed(180)});
        addBox(editor.scene()->rootNode, {{0, 2, 40}});
        putOn(editor, wornFirst);

        editor->enterPlayMode();
        putOn(editor);
        QVERIFY(seenBy(vrLeft).contains(128, 128));

        // Moves the viewer during play. With the headset off, the desktop camera must be found at
        // the new position, not at the one where play began.
        viewer->pos.setX(1);
        putOn(editor, false);
        COMPARE_NEAR(camera.pos, viewer->pos);

        putOn(editor);
        // Leaves play with the headset still on: the eyes must go back to the editor's camera,
        // which has the box behind it.
        editor->enterEditMode();
        drawTwoFrames(editor);
        QVERIFY(seenBy(vrLeft).isNull());
        putOn(editor, false);
        COMPARE_NEAR(camera.pos, Home);
        QVERIFY(viewer->visible);
    }

    void walkingGoesLevelWhereTheHeadFaces()
    {
        const test::Editor editor;
        SceneViewWidget* view = editor.view();
        const ovra::CameraNode& camera = *view->editorCamera;
        // The head looks 40 degrees down and 90 to the left. Walking must ignore the first angle
        // and keep the second, so forward is (-1, 0, 0) with nothing in y.
        headset->head.orientation = QQuaternion::fromEulerAngles(-40, 90, 0);
        putOn(editor);
        // The first frame reads the input, and the step is measured over the second. A camera that
        // stands still gives the zero vector, because normalized() leaves zero as it is.
        const auto heading = [&] {
            editor.drawFrame();
            const QVector3D from = camera.pos;
            editor.drawFrame();
            return (camera.pos - from).normalized();
        };

        QTest::keyPress(view, Qt::Key_Up);
        COMPARE_NEAR(heading(), QVector3D(-1, 0, 0));
        QTest::keyRelease(view, Qt::Key_Up);

        // The stick goes twice as fast as the buttons.
        ovra::VrInputState& input = headset->hands[vrLeft].input;
        // With the head facing -x, right is -z. The stick gives 2 that way while Y gives 1
        // upwards, hence (0, 1, -2).
        input.thumbstick = {1, 0};
        input.buttons = ovra::VrButton::Y;
        COMPARE_NEAR(heading(), QVector3D(0, 1, -2).normalized());
        // Replaces the whole input, so the stick is centred again and X alone moves the camera,
        // straight down.
        input = {ovra::VrButton::X, 0, 0, {}};
        COMPARE_NEAR(heading(), QVector3D(0, -1, 0));

        // X is still held in the input, yet a hand that is not connected must not move the camera.
        headset->hands[vrLeft].connected = false;
        COMPARE_NEAR(heading(), QVector3D());
    }

    void theLeftHandGrabsCarriesAndReleases()
    {
        const test::Editor editor;
        const auto root = editor.scene()->rootNode;
        // The parent is turned and scaled, so carrying comes out right only if the hand's motion
        // in the world is converted into the parent's space.
        const auto parent = addBox(root, {{20, 0, 0}, yawed(50), {2, 2, 2}});
        const auto box = addBox(root, {Home + QVector3D(0, 0, -5), yawed(20), {-1, 1, 0.5f}});
        const auto behind = addBox(root, {Home + QVector3D(0, 0, -9)});
        parent->addChild(box, true);
        const QMatrix4x4 start = box->getGlobalTransform();
        test::SimulatedHeadset::Hand& hand = headset->hands[vrLeft];
        // Sets trigger and pose together and allows the two frames they need, then returns where
        // the box is in the world.
        const auto act = [&](float trigger, const ovra::VrPose& pose) {
            hand.input.indexTrigger = trigger;
            hand.pose = pose;
            drawTwoFrames(editor);
            return box->getGlobalTransform();
        };
        putOn(editor);

        // A trigger at 0.1 is too weak to grab: the hand moves 0.3 aside, and the box must keep
        // exactly the same matrix.
        act(0.1f, {});
        QCOMPARE(act(0.1f, {{0.3f, 0, 0}, {}}), start);
        QVERIFY(!EditorState::hasUnsavedChanges());

        COMPARE_NEAR(act(1, {}), start);
        // The hand's own motion, applied to the box's matrix. It goes from Home to one unit above,
        // turning by 90 degrees about itself, so the box's offset (0, 0, -5) becomes (-5, 0, 0)
        // and the box ends at Home + (-5, 1, 0).
        const QMatrix4x4 carried =
            ovra::Transform{Home + QVector3D(0, 1, 0) - yawed(90) * Home, yawed(90)}.toMatrix()
            * start;
        // The 0.1 that could not start a grab is enough to keep one. At 0 the hand lets go, and
        // its return to the start no longer moves the box.
        COMPARE_NEAR(act(0.1f, {{0, 1, 0}, yawed(90)}), carried);
        COMPARE_NEAR(act(0, {}), carried);
        // The beam also points at this box, but only the nearer one is taken.
        QCOMPARE(behind->pos, Home + QVector3D(0, 0, -9));
        QVERIFY(EditorState::hasUnsavedChanges());
        // Carrying marks the scene as changed without adding a step to undo.
        QCOMPARE(editor.undoStack()->count(), 0);
    }

    void aCarriedNodeIsLetGoWhenItOrItsWorldGoes()
    {
        const test::Editor editor;
        const auto box = addBox(editor.scene()->rootNode, {Home + QVector3D(0, 0, -5)});
        ovra::VrPose& pose = headset->hands[vrLeft].pose;
        // Turns the hand and tells whether the box moved with it.
        const auto follows = [&](const QQuaternion& orientation) {
            const QVector3D before = box->pos;
            pose.orientation = orientation;
            drawTwoFrames(editor);
            return !test::isNear(box->pos, before);
        };
        // The trigger stays pulled for the whole test, so nothing below lets go by releasing it.
        headset->hands[vrLeft].input.indexTrigger = 1;
        putOn(editor);
        QVERIFY(follows(yawed(10)));

        editor->sceneNodeSelected(box);
        editor->deleteNode();
        QVERIFY(!follows(yawed(90)));
        // The box is back in the scene, but the earlier grab must not come back with it. At 120
        // degrees the beam points away from the box, so no new grab can start either.
        editor->undo();
        QVERIFY(!follows(yawed(120)));

        // Points at the box where it was left and grabs it anew. The result is not checked, as
        // only the next turn has to move it.
        follows(yawed(10));
        QVERIFY(follows(yawed(20)));
        // Holds on to the old scene, so the box stays put because the hand dropped it and not
        // because its scene is gone.
        const ovra::ScenePtr closed = editor.scene();
        editor->newScene();
        QVERIFY(!follows(yawed(30)));
    }

    void beamsEndAtWhatTheyHit()
    {
        const test::Editor editor;
        const ovra::ScenePtr scene = editor.scene();
        addBox(scene->rootNode, {Home + QVector3D(-1, 0, -5)});
        putOn(editor);

        const ViewportContext context;
        EditorVrController controller;
        controller.setCamera(editor.view()->editorCamera);
        controller.setScene(scene);
        controller.update(0);
        // Empties the lists first, so that they hold the controller's items alone.
        scene->clearRenderLists();
        controller.submitRenderItems();
        QList<float> lengths;
        for (const ovra::RenderItem* item : scene->geometryRenderList.getItems())
            lengths << item->worldMatrix.column(2).length();
        scene->clearRenderLists();

        QCOMPARE(lengths.size(), 4);
        // The box's front is 4 ahead of Home and the left hand 0.4, which leaves 3.6. The box
        // spans x from -2 to 0, so the right hand at 0.2 misses it and its beam keeps its full
        // length.
        COMPARE_NEAR(lengths[2], 3.6f);
        COMPARE_NEAR(lengths[3], 181.818f);
    }

    void aFailingRuntimeIsLoggedAndTheEditorGoesOn_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("entersHeadset");
        QTest::newRow("start") << Call::Initialize << "Failed to initialize" << false;
        QTest::newRow("session") << Call::CreateSession << "session!" << false;
        // An empty warning means that none is expected: an unknown state simply counts as not
        // worn.
        QTest::newRow("status") << Call::IsHeadMounted << "" << false;
        QTest::newRow("swap chain") << Call::CreateSwapChain << "create swap chain" << true;
        QTest::newRow("its length") << Call::GetSwapChainLength << "swapchain length" << true;
        QTest::newRow("mirror") << Call::CreateMirrorTexture << "mirror texture" << true;
        QTest::newRow("input") << Call::GetInputState << "input state" << true;
        QTest::newRow("submit") << Call::SubmitFrame << "submitting frame" << true;
    }
    void aFailingRuntimeIsLoggedAndTheEditorGoesOn()
    {
        QFETCH(Call, call);
        QFETCH(QString, warning);
        QFETCH(bool, entersHeadset);
        // Has to come before the Editor is made, as the first calls are made while it starts. A
        // warning that is announced but never logged fails the test.
        headset->failingCalls = {call};
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        const test::Editor editor;
        addBox(editor.scene()->rootNode, {{0, 5, 0}});
        putOn(editor);
        QCOMPARE(editor.view()->getViewportMode() == ViewportMode::VR, entersHeadset);
        // Whatever failed, the desktop view must still show the box once the headset is off.
        QVERIFY(areaOf(putOn(editor, false), Qt::magenta).isValid());
    }
};

TARNWICK_TEST_MAIN(EditingTest)
#include "editing_test.moc"
