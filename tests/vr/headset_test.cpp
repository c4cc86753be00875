/*
 * Tests the renderer's headset path and the default VrHeadset against a simulated runtime, without
 * the editor. A test sets up the simulated hardware, makes a Stage, paints through headsetFrame
 * and then looks at the eye images, the submitted frames and the mirror on the screen. The runtime
 * has to be in place before the Stage, because field of view and texture size are read when the
 * headset is opened. Head, hands and failing calls may change between frames.
 */
#include "materials/defaultmaterial.h"
#include "scenegraph/viewernode.h"
#include "support/compare.h"
#include "support/stage.h"
#include "support/testmain.h"
#include "vr/simulatedheadset.h"
#include "vr/vrheadset.h"
#include "vr/vrmanager.h"

using namespace ovra;
using test::SimulatedHeadset;
using test::Stage;
using Call = SimulatedHeadset::Call;

Q_DECLARE_METATYPE(Call)

namespace {

// The mirror gives each eye a half of 100 by 100 pixels, so (50, 50) is the middle of the left
// eye.
constexpr QSize screenSize(200, 100);

// Updates the scene before it is drawn, with no time passing. The picture returned is the screen
// with the mirror on it; the eyes' own images are in `simulated`.
QImage headsetFrame(Stage& stage, bool useViewerCamera = false)
{
    return stage.paint([&] {
        stage.scene->update(0);
        stage.renderer->renderSceneVr(0, stage.viewport, useViewerCamera);
    });
}

/// The middle of all that is red in the picture; not-a-number when nothing is.
QVector3D centreOfRed(const QImage& image)
{
    QVector3D sum;
    float count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test::isNear(image.pixelColor(x, y), Qt::red)) {
                // Counts from the middles of the pixels: red in columns 127 and 128 gives (127.5 +
                // 128.5) / 2 = 128, the exact centre of a 256 pixel image.
                sum += QVector3D(float(x) + 0.5f, float(y) + 0.5f, 0);
                ++count;
            }
        }
    }
    return sum / count;
}

} // namespace

class HeadsetTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<SimulatedHeadset> simulated;
    // Fetched once and used by all tests, while init puts a new runtime behind it each time.
    VrHeadset* const headset = VrManager::getDefaultHeadset();

private slots:
    void init()
    {
        simulated = std::make_shared<SimulatedHeadset>();
        VrManager::setRuntime(simulated);
    }

    void cleanup() { VrManager::setRuntime({}); }

    void withoutARuntimeNothingIsDrawn()
    {
        // Takes away the runtime that init has set. The warning comes while the Stage is made, so
        // it is announced before that.
        VrManager::setRuntime({});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to initialize libOVR\\."));
        Stage stage(screenSize, true);
        QVERIFY(!stage.renderer->isVrSupported());
        QVERIFY(!headset->isHeadMounted());

        // The red sky would show if anything at all were drawn to the screen.
        stage.scene->setSkyColor(Qt::red);
        QVERIFY(headsetFrame(stage).pixelColor(50, 50) != Qt::red);
    }

    void aRendererWithoutVrLeavesTheHeadsetAlone()
    {
        // A runtime is ready here, but this renderer is made without VR and so must neither open
        // the headset nor submit a frame.
        Stage stage(screenSize, false);
        headsetFrame(stage);
        QVERIFY(!headset->isVrSupported());
        QVERIFY(simulated->submittedFrames.empty());
    }

    void eyesSeeWithParallax()
    {
        simulated->eyeDistance = 0.5f;
        // Up, down, left and right of the axis. The texture spans 0.5 + 1.5 = 2 units each way at
        // 128 pixels a unit, so the axis meets it at column 0.5 * 128 = 64 and row 1.5 * 128 =
        // 192.
        simulated->fieldsOfView[vrRight] = {1.5f, 0.5f, 0.5f, 1.5f};
        Stage stage(screenSize, true);
        stage.addWall(0.5f, 6, Stage::glowing(Qt::red));
        headsetFrame(stage);

        // A quarter unit aside, at a distance of 4, is 8 pixels. The right eye's axis is off
        // centre.
        COMPARE_NEAR(centreOfRed(simulated->eyeImage(vrLeft)), QVector3D(128 + 8, 128, 0), 1.0f);
        COMPARE_NEAR(centreOfRed(simulated->eyeImage(vrRight)), QVector3D(64 - 8, 192, 0), 1.0f);

        // One unit up at a distance of 4 moves the wall 32 pixels down, from row 128 to 160. Its
        // column stays, as the eyes are still as far apart.
        simulated->head.position = {0, 1, 0};
        headsetFrame(stage);
        COMPARE_NEAR(centreOfRed(simulated->eyeImage(vrLeft)), QVector3D(136, 160, 0), 1.0f);

        QCOMPARE(simulated->trackingOrigin, VrTrackingOrigin::EyeLevel);
        const VrFrame& frame = simulated->submittedFrames.back();
        // Frames are numbered from 0, so the second one has index 1.
        QCOMPARE(frame.index, 1);
        // The pose goes back to the runtime as it was tracked, half the eye distance to the right
        // and 1 up, without the place of the scene's camera.
        QCOMPARE(frame.eyes[vrRight].pose.position, QVector3D(0.25f, 1, 0));
        QCOMPARE(frame.eyes[vrRight].fieldOfView.up, 1.5f);
        // Drawing for the headset leaves the render list empty, ready for the next frame.
        QVERIFY(stage.scene->geometryRenderList.getItems().empty());
    }

    void theViewerCarriesTheEyesWhenAsked()
    {
        // Puts both eyes in one place, so only the viewer and the head's step count.
        simulated->eyeDistance = 0;
        Stage stage(screenSize, true);
        stage.add("sphere", {0, 2, -50}, Stage::glowing(Qt::red));
        const ViewerNodePtr viewer = ViewerNode::create();
        stage.scene->rootNode->addChild(viewer, false);
        stage.scene->activeViewer = viewer;
        // Lying on its left side and twice the size, so the head's step right goes 2 units up.
        viewer->setTransform({{4, 0, -42}, QQuaternion::fromAxisAndAngle(0, 0, 1, 90), {2, 2, 2}});
        simulated->head.position = {1, 0, 0};

        headsetFrame(stage, true);
        // The eye is at (4, 2, -42), with the sphere 4 aside and 8 ahead. Since the viewer lies on
        // its side, "aside" becomes up: 4 / 8 * 128 = 64 pixels above the centre.
        COMPARE_NEAR(centreOfRed(simulated->eyeImage(vrLeft)), QVector3D(128, 63, 0), 1.5f);
        headsetFrame(stage, false);
        // From the stage's camera at z = 10 the sphere is 60 away. The head's step of 1 moves it
        // 128 / 60, about 2 pixels, to the left, and its height of 2 lifts it by about 4.
        COMPARE_NEAR(centreOfRed(simulated->eyeImage(vrLeft)), QVector3D(126, 124, 0), 1.0f);
    }

    void theMirrorIsUprightOpaqueAndFillsTheWidget()
    {
        Stage stage(screenSize, true);
        // 100 by 50 at a pixel ratio of 2 is the full 200 by 100 screen. A mirror that ignored the
        // ratio would leave part of it empty.
        stage.viewport = {0, 0, 100, 50, 2};
        const QColor sky(40, 90, 160);
        stage.scene->setSkyColor(sky);
        stage.scene->setAmbientColor(Qt::white);
        const auto translucent = QSharedPointer<DefaultMaterial>::create();
        translucent->setDiffuseColor(Qt::red);
        // 2 up at a distance of 4 puts the wall's middle at row 64 of the eye.
        stage.addWall(1, 6, translucent)->setLocalPos({0, 2, 6});

        const QImage screen = headsetFrame(stage);
        // This comparison includes alpha, so a pixel that is red but not opaque would fail.
        QCOMPARE(simulated->eyeImage(vrLeft).pixelColor(128, 64), QColor(Qt::red));
        // The eye's pixel (128, 64) lands at (50, 25) in the left half and (150, 25) in the right.
        QCOMPARE(screen.pixelColor(50, 25), QColor(Qt::red));
        QCOMPARE(screen.pixelColor(150, 25), QColor(Qt::red));
        // The same distance from the bottom, where the wall would be if the mirror were upside
        // down.
        COMPARE_NEAR(screen.pixelColor(50, 75), sky, 2);
        COMPARE_NEAR(screen.pixelColor(199, 0), sky, 2);
        // Left on, this would brighten everything that is drawn to the screen afterwards.
        QVERIFY(!currentGl()->glIsEnabled(GL_FRAMEBUFFER_SRGB));
    }

    void theHeadsetShowsTheColoursOfTheScreen_data()
    {
        QTest::addColumn<QColor>("sky");
        // Shows a wrong conversion clearly: 128 encoded to sRGB once too often becomes 188.
        QTest::newRow("mid-grey") << QColor(128, 128, 128);
        QTest::newRow("blue") << QColor(40, 90, 160);
    }

    void theHeadsetShowsTheColoursOfTheScreen()
    {
        QFETCH(QColor, sky);
        Stage stage(screenSize, true);
        stage.scene->setSkyColor(sky);
        // The ordinary desktop frame is the reference for both eyes and the mirror.
        const QColor onScreen = stage.frame().pixelColor(20, 20);
        COMPARE_NEAR(onScreen, sky, 1);

        // The eye's texture holds sRGB, which the runtime shows as it is stored.
        const QImage mirror = headsetFrame(stage);
        COMPARE_NEAR(simulated->eyeImage(vrLeft).pixelColor(20, 20), onScreen, 1);
        COMPARE_NEAR(simulated->eyeImage(vrRight).pixelColor(200, 200), onScreen, 1);
        COMPARE_NEAR(mirror.pixelColor(20, 20), onScreen, 1);
    }

    void controllersAndPoses()
    {
        Stage stage(screenSize, true);
        QVERIFY(!headset->isHeadMounted());
        simulated->mounted = true;
        QVERIFY(headset->isHeadMounted());
        // The runtime now gives no answer rather than "no", and that has to count as not worn.
        simulated->failingCalls = {Call::IsHeadMounted};
        QVERIFY(!headset->isHeadMounted());

        SimulatedHeadset::Hand& hand = simulated->hands[vrRight];
        hand.pose = {{1, 2, 3}, QQuaternion::fromEulerAngles(0, 30, 0)};
        hand.input = {0, 0.25f, 0.5f, {-1, 1}};
        simulated->hands[vrLeft].connected = false;
        // Fetched before the first beginFrame and kept: the controller is updated in place.
        const VrTouchController* right = headset->getTouchController(vrRight);

        QStringList states;
        // Two frames down and two up. "Pressed" and "released" compare a frame with the one
        // before, so each shows in the first frame of its pair only.
        for (const unsigned buttons : {VrButton::X, VrButton::X, VrButton::Y, VrButton::Y}) {
            hand.input.buttons = buttons;
            headset->beginFrame();
            states << QString(right->isButtonDown(VrButton::X) ? "down" : "up")
                          + (right->isButtonPressed(VrButton::X) ? " pressed" : "")
                          + (right->isButtonReleased(VrButton::X) ? " released" : "");
        }
        QCOMPARE(states, QStringList({"down pressed", "down", "up released", "up"}));

        QVERIFY(right->isConnected() && !headset->getTouchController(vrLeft)->isConnected());
        QCOMPARE(right->getIndexTrigger(), 0.25f);
        QCOMPARE(right->getHandTrigger(), 0.5f);
        QCOMPARE(right->getThumbstick(), QVector2D(-1, 1));
        QCOMPARE(headset->getHandPosition(vrRight), hand.pose.position);
        QCOMPARE(headset->getHandRotation(vrRight), hand.pose.orientation);
    }

    // The name of each row is also the warning that it expects. Without a session no frame is
    // submitted; the later failures still let both frames through, some of them with no mirror.
    void failuresAreLogged_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("framesSubmitted");
        QTest::addColumn<bool>("mirrored");

        QTest::newRow("Failed to initialize libOVR.") << Call::Initialize << 0 << false;
        QTest::newRow("Could not create libOVR session!") << Call::CreateSession << 0 << false;
        QTest::newRow("could not create swap chain!") << Call::CreateSwapChain << 2 << false;
        QTest::newRow("could not get swapchain length!") << Call::GetSwapChainLength << 2 << true;
        QTest::newRow("Failed to create mirror texture.")
            << Call::CreateMirrorTexture << 2 << false;
        QTest::newRow("Unable to get input state of controller 1")
            << Call::GetInputState << 2 << true;
        // The simulated runtime leaves its mirror black when a submission fails, so no red reaches
        // the screen.
        QTest::newRow("Error submitting frame to hmd!") << Call::SubmitFrame << 2 << false;
    }

    void failuresAreLogged()
    {
        QFETCH(Call, call);
        QFETCH(int, framesSubmitted);
        simulated->failingCalls = {call};
        // Escaped, as the full stops in the row names would otherwise match any character.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QRegularExpression::escape(QTest::currentDataTag())));

        Stage stage(screenSize, true);
        stage.scene->setSkyColor(Qt::red);
        headsetFrame(stage);
        // Lets the second frame start from empty lists, whatever the failure left in them.
        stage.scene->clearRenderLists();
        QTEST(headsetFrame(stage).pixelColor(50, 50) == Qt::red, "mirrored");
        QCOMPARE(stage.renderer->isVrSupported(), framesSubmitted > 0);
        QCOMPARE(int(simulated->submittedFrames.size()), framesSubmitted);
        // The index advances even when a submission fails. With no frames there is no last one to
        // look at.
        if (framesSubmitted > 0)
            QCOMPARE(simulated->submittedFrames.back().index, 1);
    }
};

TARNWICK_TEST_MAIN(HeadsetTest)
#include "headset_test.moc"
