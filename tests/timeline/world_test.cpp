/*
 * Runs the whole editor with a timeline dock and checks that the cursor, the pose of the world,
 * the Properties boxes and the drawn frames agree. Most tests raise the dock, key a cube through
 * the driver, move the cursor by ruler or playback, and then compare. The keyed cube moves at 2
 * units a second, so an expected x is twice the time within its five-second clip. Each test makes
 * its own editor, and waits on playback are bounded by a timeout.
 */
#include "editorstate.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "support/compare.h"
#include "support/editor/frames.h"
#include "timeline/timelinedriver.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QPushButton>

using namespace test;

/// The dock in the editor's window, with a world behind it.
class WorldTest : public QObject
{
    Q_OBJECT

    static TimelineDriver raiseTimeline(Editor& editor)
    {
        editor.find<QDockWidget>("animationDock")->raise();
        const TimelineDriver timeline(editor.find<AnimationWidget>(), editor.answers);
        // Six pixels to the second, so that half seconds fall on pixels.
        timeline.ruler->setFixedWidth(450);
        // Lets the new width take effect before a test turns a time into a pixel.
        QCoreApplication::processEvents();
        return timeline;
    }

    /// Adds a cube that goes from x = 0 to x = 10 in five seconds.
    static ovra::SceneNodePtr addMovingCube(Editor& editor, const TimelineDriver& timeline)
    {
        editor->addCube();
        const ovra::SceneNodePtr cube = editor.selected();
        for (const int time : {0, 5}) {
            // The cursor moves first: scrubbing poses the cube from its animation, so a position
            // set before it would be overwritten on the second pass.
            timeline.scrubTo(time);
            cube->setLocalPos({2.0f * time, 1, 0});
            timeline.insertKey("position");
        }
        return cube;
    }

    /// Frames come when they come, so this takes the first one from 2.5 s on.
    static void verifyPlayedHalfway(Editor& editor, const ovra::SceneNodePtr& cube)
    {
        click(editor.find<QPushButton>("playSceneButton"));
        QTRY_VERIFY_WITH_TIMEOUT(editor.view()->getAnimationTime() >= 2.5f, PATIENCE_MS);
        // Seconds past the middle of the current loop. A first frame at 2.7 gives 0.2 and so x =
        // 5.4; one as late as 5.1 wraps to 0.1, which gives -2.4 and x = 0.2.
        const float late = std::fmod(editor.view()->getAnimationTime(), 5.0f) - 2.5f;
        COMPARE_NEAR(cube->getGlobalPosition(), QVector3D(5 + 2 * late, 1, 0));
        click(editor.find<QPushButton>("playSceneButton"));
    }

    /// Types into the Properties dock's box, as a user does, and ends with Enter.
    static void typeInto(Editor& editor, const QString& box, float value)
    {
        auto* spinBox = editor.find<QDoubleSpinBox>(box);
        // Selects the old number so that the typed one replaces it.
        spinBox->selectAll();
        QTest::keyClicks(spinBox, QString::number(value));
        QTest::keyClick(spinBox, Qt::Key_Enter);
    }

    static QVector3D shownRotation(Editor& editor)
    {
        return QVector3D(editor.find<QDoubleSpinBox>("xrot")->value(),
                         editor.find<QDoubleSpinBox>("yrot")->value(),
                         editor.find<QDoubleSpinBox>("zrot")->value());
    }

    static float degreesBetween(const QQuaternion& a, const QQuaternion& b)
    {
        // Not by the cosine, which is too flat near 1 for small angles.
        const QQuaternion p = a.normalized();
        const QQuaternion q = b.normalized();
        // A quaternion and its negative are the same rotation, so the nearer of the two counts.
        // Unit quaternions of rotations an angle apart lie a chord of 2 sin(angle / 4) from each
        // other, which the next line inverts: 90 degrees gives a chord of 0.765, whose half has an
        // arcsine of 22.5 degrees, and four times that is 90 again.
        const float chord = std::min((p - q).length(), (p + q).length());
        return qRadiansToDegrees(4 * std::asin(std::min(chord / 2, 1.0f)));
    }

private slots:
    void theCursorOnALoopsLastKeyShowsThatKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("time");
        QTest::addColumn<float>("x");
        QTest::newRow("click on the last key") << "click" << true << 5.0 << 10.0f;
        QTest::newRow("drag onto it") << "drag" << true << 5.0 << 10.0f;
        QTest::newRow("drag onto it, zoomed") << "zoomed drag" << true << 5.0 << 10.0f;
        QTest::newRow("the dock's stop") << "dock's stop" << true << 5.0 << 10.0f;
        QTest::newRow("the viewport's stop") << "viewport's stop" << true << 5.0 << 10.0f;
        // Plain wrapping would turn 10 into 0 and show x = 0; the end of a loop has to show the
        // last key instead.
        QTest::newRow("twice its length") << "click" << true << 10.0 << 10.0f;
        // One second into the second round, so x = 2.
        QTest::newRow("past its end") << "click" << true << 6.0 << 2.0f;
        QTest::newRow("between keys") << "click" << true << 2.5 << 5.0f;
        QTest::newRow("between keys, stopped") << "dock's stop" << true << 2.5 << 5.0f;
        QTest::newRow("not looping") << "click" << false << 5.0 << 10.0f;
        // Without looping the last key's value is held.
        QTest::newRow("not looping, past its end") << "click" << false << 6.0 << 10.0f;
        QTest::newRow("not looping, stopped") << "viewport's stop" << false << 5.0 << 10.0f;
    }

    void theCursorOnALoopsLastKeyShowsThatKey()
    {
        QFETCH(QString, path);
        QFETCH(bool, loop);
        QFETCH(double, time);
        QFETCH(float, x);
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        const ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        // The box starts out checked, so one click turns looping off; the comparison below
        // confirms it.
        if (!loop)
            click(timeline.child<QCheckBox>("loopCheckBox"));
        QCOMPARE(cube->getAnimation()->getLooping(), loop);
        // Keying left the cursor at 5 with the cube at x = 10. Moving away first means that the
        // path under test has to bring about the pose itself.
        timeline.scrubTo(1);

        TimelineWidget* ruler = timeline.ruler;
        if (path == "click") {
            click(ruler, {ruler->timeToPos(time), 10});
        } else if (path == "drag") {
            timeline.scrubTo(time);
        } else if (path == "zoomed drag") {
            // No pixel of the ruler is then at the key's time.
            QWheelEvent wheel(QPointF(97, 10), ruler->mapToGlobal(QPoint(97, 10)), {}, {0, 120}, {},
                              {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(ruler, &wheel);
            // Confirms the premise: time to pixel and back misses the key. The exact cursor
            // demanded below then cannot come from a lucky pixel, and the drag has to settle on
            // the key's time.
            QVERIFY(ruler->posToTime(ruler->timeToPos(time)) != float(time));
            timeline.scrubTo(time);
        } else {
            timeline.scrubTo(time);
            if (path == "dock's stop") {
                timeline.press("playBtn");
                // Playback must have left the starting time before it is stopped, or a stop that
                // fails to return the cursor could go unnoticed.
                QTRY_VERIFY_WITH_TIMEOUT(timeline.view().cursorPos > time + 0.2, PATIENCE_MS);
                timeline.press("stopBtn");
            } else {
                editor->enterPlayMode();
                QTRY_VERIFY_WITH_TIMEOUT(editor.view()->getAnimationTime() > 0.2f, PATIENCE_MS);
                editor->enterEditMode();
            }
        }
        // Compared exactly, whichever path was taken. The local position and the box must agree
        // even before a frame is drawn; the global position is compared after one.
        QCOMPARE(timeline.view().cursorPos, float(time));
        COMPARE_NEAR(cube->pos, QVector3D(x, 1, 0));
        COMPARE_NEAR(float(editor.find<QDoubleSpinBox>("xpos")->value()), x);
        editor.drawFrame();
        COMPARE_NEAR(cube->getGlobalPosition(), QVector3D(x, 1, 0));

        // A key there holds the pose that is shown, and so changes nothing in how the cube moves.
        timeline.insertKey("position");
        const ovra::FloatKeyFrame* curve =
            cube->getAnimation()->getPropertyAnim("position")->getKeyFrame("X");
        for (const auto& key : curve->keys) {
            if (key->time == time)
                COMPARE_NEAR(key->value, x);
        }
        // Wherever the new key went, the stretch from 0 to 5 must stay a straight line. Had the
        // key at 5 been overwritten with x = 0, say, this would read 0.
        COMPARE_NEAR(curve->getValueAt(2.5), 5.0f);
    }

    // Each row has the angles keyed at 0 s, those typed at 2 s, the angles the second key must
    // hold, and how many degrees the halfway pose may lie off the shortest turn.
    void aTurnKeyedPastTheVerticalTurnsAsItWasSet_data()
    {
        QTest::addColumn<QVector3D>("from");
        QTest::addColumn<QVector3D>("typed");
        QTest::addColumn<QVector3D>("keyed");
        QTest::addColumn<float>("offShortest");
        QTest::newRow("X 120") << QVector3D() << QVector3D(120, 0, 0) << QVector3D(120, 0, 0)
                               << 0.01f;
        QTest::newRow("X -150") << QVector3D() << QVector3D(-150, 0, 0) << QVector3D(-150, 0, 0)
                                << 0.01f;
        // The same turn as 200, the short way round.
        QTest::newRow("Z 200") << QVector3D() << QVector3D(0, 0, 200) << QVector3D(0, 0, -160)
                               << 0.01f;
        QTest::newRow("X 120 after Y 30")
            << QVector3D(0, 30, 0) << QVector3D(120, 30, 0) << QVector3D(120, 30, 0) << 0.01f;
        // From 120 to 280 is 160 degrees, less than half a turn, so 280 is kept. Written as -80 it
        // would lie 200 degrees away, and the cube would turn the other way.
        QTest::newRow("X 280 after X 120, on past a whole turn")
            << QVector3D(120, 0, 0) << QVector3D(280, 0, 0) << QVector3D(280, 0, 0) << 0.01f;
        // Angles blended one by one in two axes turn near, not on, the shortest way.
        QTest::newRow("X 100 and Y 30")
            << QVector3D() << QVector3D(100, 30, 0) << QVector3D(100, 30, 0) << 7.1f;
        // Straight up, only yaw less roll counts, which the node's own angles keep apart.
        QTest::newRow("X 90 after Y 30 and Z 20")
            << QVector3D(0, 30, 20) << QVector3D(90, 30, 20) << QVector3D(90, 30, 20) << 0.01f;
        QTest::newRow("Y 120, right before")
            << QVector3D() << QVector3D(0, 120, 0) << QVector3D(0, 120, 0) << 0.01f;
    }

    void aTurnKeyedPastTheVerticalTurnsAsItWasSet()
    {
        QFETCH(QVector3D, from);
        QFETCH(QVector3D, typed);
        QFETCH(QVector3D, keyed);
        QFETCH(float, offShortest);
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        editor->addCube();
        const ovra::SceneNodePtr cube = editor.selected();
        // The end of a loop is shown as such by the case above; this clip ends at its key alone.
        click(timeline.child<QCheckBox>("loopCheckBox"));
        const QStringList boxes{"xrot", "yrot", "zrot"};
        const auto keyTurnAt = [&](double time, const QVector3D& angles) {
            timeline.scrubTo(time);
            // One axis at a time, as the user sets them.
            for (int axis = 0; axis < 3; ++axis) {
                // Boxes that already show the angle are left alone, so only real changes are
                // typed. The rotation is checked as a whole before it is keyed.
                if (std::abs(shownRotation(editor)[axis] - angles[axis]) > 1e-3f)
                    typeInto(editor, boxes[axis], angles[axis]);
            }
            COMPARE_NEAR(cube->rot, QQuaternion::fromEulerAngles(angles));
            timeline.insertKey("rotation");
        };
        keyTurnAt(0, from);
        keyTurnAt(2, typed);

        auto* curves = cube->getAnimation()->getVector3DPropertyAnim("rotation");
        // The curves hold angles in degrees, so this tells 200 from -160, which a comparison of
        // rotations cannot.
        COMPARE_NEAR(curves->getValue(2), keyed);
        const QQuaternion start = QQuaternion::fromEulerAngles(from);
        const QQuaternion end = QQuaternion::fromEulerAngles(typed);

        // Halfway in time, the cube has turned halfway the way it was set.
        timeline.scrubTo(1);
        // For Z 200 the halfway angle is -80. A key holding 200 would give 100, half a turn away,
        // though both keys describe the same end pose.
        COMPARE_NEAR(cube->rot, QQuaternion::fromEulerAngles((from + keyed) / 2));
        const float off = degreesBetween(cube->rot, QQuaternion::slerp(start, end, 0.5f));
        QVERIFY2(off <= offShortest, qPrintable(QString::number(off)));
        // Between keys the boxes may show other angles for the same rotation, so the rotations are
        // compared; at the key, below, the angles themselves must match.
        COMPARE_NEAR(QQuaternion::fromEulerAngles(shownRotation(editor)), cube->rot);

        // At the key, the Properties show what it holds.
        timeline.scrubTo(2);
        COMPARE_NEAR(cube->rot, end);
        COMPARE_NEAR(shownRotation(editor), keyed);
        timeline.scrubTo(0);
        COMPARE_NEAR(cube->rot, start);
    }

    void theTimelinesOwnPlaybackIsDrawnAsItPosesTheWorld()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        const ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        timeline.scrubTo(0);
        FrameCount frames(editor.view());
        // Frames must have stopped coming first, so that those counted after the press are due to
        // playback.
        QVERIFY(frames.settle());

        timeline.press("playBtn");
        QVERIFY(frames.keepComing());
        // The same button halts playback, and once the frames settle the last one shown must match
        // the pose the cube was left in.
        timeline.press("playBtn");
        QVERIFY(frames.settle());
        QVERIFY(cube->getGlobalPosition().x() > 0);
        // QImage's comparison also looks at the format, hence the conversion. A view that lagged
        // one step behind the pose would show a different picture.
        QCOMPARE(shownFrame(editor.view()),
                 editor.drawFrame().convertToFormat(QImage::Format_RGB32));
    }

    void aKeyedCubeIsHalfwayAtHalfTimeAlsoAfterReopening()
    {
        Editor editor(Editor::OnDesktop);
        editor->newProject("Moving", QDir::homePath() + "/Moving");
        const TimelineDriver timeline = raiseTimeline(editor);
        ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        // Selecting its parent gives that an empty animation, which must not disturb the cube's.
        editor->sceneNodeSelected(cube->getParent());
        verifyPlayedHalfway(editor, cube);

        editor->sceneNodeSelected(cube);
        editor->saveScene();
        timeline.press("curvesBtn");
        // The project is closed with the curve view switched on and playback running, when the
        // dock has most reason to hold on to the animation.
        timeline.press("playBtn");
        // Empties the test's own pointer to the cube and keeps a weak one to its animation. It can
        // become null only once the editor, the dock and the scene have all let go.
        const QWeakPointer<ovra::Animation> closed = std::exchange(cube, {})->getAnimation();
        editor->closeProject();
        QCOMPARE(timeline.rows(), QStringList());
        QVERIFY(closed.isNull());

        editor.find<ItemGridWidget>()->editProject();
        QTRY_VERIFY_WITH_TIMEOUT(editor.scene(), PATIENCE_MS);
        // The cube was added last, so it is the last child of the root. The earlier pointer was
        // emptied and the node is a new one read from the saved project.
        cube = editor.scene()->rootNode->getChildren().last();
        editor->sceneNodeSelected(cube);
        QCOMPARE(timeline.rows(), QStringList{"position"});
        // Opening the project and selecting a node must not count as an edit.
        QVERIFY(!EditorState::hasUnsavedChanges());
        verifyPlayedHalfway(editor, cube);
    }

    void theRulerPosesNodesThatAreNotSelected()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        const ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        editor->addEmpty();
        // Another node is selected here, and none at all for the second scrub; the cube has to
        // follow both times.
        timeline.scrubTo(2.5);
        COMPARE_NEAR(cube->pos, QVector3D(5, 1, 0));
        editor->clearSelection();
        timeline.scrubTo(1);
        COMPARE_NEAR(cube->pos, QVector3D(2, 1, 0));
    }

    void thePoseAndThePropertiesDockFollowTheCursor()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        const ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        const auto* xpos = editor.find<QDoubleSpinBox>("xpos");
        const auto verifyPosedAt = [&](float time) {
            // The pose is checked against the cursor's actual time, not the requested one, since a
            // pixel may fall up to 0.05 s off.
            const float cursor = timeline.view().cursorPos;
            QVERIFY2(std::abs(cursor - time) < 0.05f, qPrintable(QString::number(cursor)));
            COMPARE_NEAR(cube->pos, QVector3D(2 * cursor, 1, 0));
            // The box shows four decimals of x = 2 * cursor: a cursor of 1.03333 gives 20666.6,
            // rounded to 20667, and so 2.0667.
            QCOMPARE(xpos->value(), std::round(2e4 * cursor) / 1e4);
        };

        // A click, a drag on the ruler and one across the dope sheet's empty rows.
        click(timeline.ruler, {timeline.ruler->timeToPos(1), 10});
        verifyPosedAt(1);
        timeline.scrubTo(2.5);
        verifyPosedAt(2.5);
        const int below = timeline.dopeSheet->height() - 5;
        drag(timeline.dopeSheet, {timeline.dopeSheet->timeToPos(2.5), below},
             {timeline.dopeSheet->timeToPos(4), below});
        verifyPosedAt(4);

        // Stop goes back to where playback started, and so does the pose.
        editor.find<QDockWidget>("sceneHierarchyDock")->setFocus();
        timeline.press("playBtn");
        QTRY_VERIFY_WITH_TIMEOUT(timeline.view().cursorPos > 4.2f, PATIENCE_MS);
        timeline.press("stopBtn");
        verifyPosedAt(4);

        // So does the end of playing in the viewport, which starts from 0.
        editor->enterPlayMode();
        QTRY_VERIFY_WITH_TIMEOUT(editor.view()->getAnimationTime() > 0, PATIENCE_MS);
        editor->enterEditMode();
        verifyPosedAt(4);
    }

    void aWorldOpensAtTimeZeroWithTheFirstView()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("First");
        const TimelineDriver timeline = raiseTimeline(editor);
        addMovingCube(editor, timeline);
        timeline.scrubTo(4);
        drag(timeline.ruler, {300, 10}, {200, 10}, Qt::MiddleButton);
        // A reference, so the checks after each change of world read the dock's current values.
        const AnimationWidgetData& shared = timeline.view();
        // Confirms that the view was panned and the keys were counted, or the resets below would
        // prove nothing.
        QVERIFY(shared.rangeStart > 0 && shared.keysEnd == 5);
        editor.saveWorld();

        editor.createWorld("Second");
        QCOMPARE(shared.cursorPos, 0);
        QCOMPARE(shared.rangeStart, AnimationWidgetData::firstRangeStart);
        QCOMPARE(shared.rangeEnd, AnimationWidgetData::firstRangeEnd);
        QCOMPARE(shared.keysEnd, 0);

        editor.find<QDockWidget>("animationDock")->raise();
        // Moves the cursor off 0 again, so that opening the first world has something to reset.
        timeline.scrubTo(3);
        editor.openWorld("First");
        QCOMPARE(shared.cursorPos, 0);
        // The world was saved with the cursor at 4, where the cube stands at x = 8; opened at time
        // zero it must stand at 0.
        COMPARE_NEAR(editor.scene()->rootNode->getChildren().last()->pos, QVector3D(0, 1, 0));
    }

    void leavingTheEditorStopsPlayback()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        timeline.press("playBtn");
        QTRY_VERIFY_WITH_TIMEOUT(timeline.view().cursorPos > 0, PATIENCE_MS);
        editor->switchWorkspace(Workspace::Player);
        // Playback began at 0, so a cursor back at 0 shows that it was stopped and not merely
        // paused.
        QCOMPARE(timeline.view().cursorPos, 0);
    }

    void bandsStartLevelWithTheTreeAndTheDockIsSmall()
    {
        Editor editor;
        editor->addCube();
        // A name this long would stretch the dock if its width went into the minimum size.
        editor.selected()->setName(QString(300, 'W'));
        editor->sceneNodeSelected(editor.selected());
        const TimelineDriver timeline = raiseTimeline(editor);
        // The two widgets have different parents, so their tops are compared in screen
        // coordinates.
        QCOMPARE(timeline.dopeSheet->mapToGlobal({}).y(),
                 timeline.tree->viewport()->mapToGlobal({}).y());
        const QSize minimum = timeline.dock->minimumSizeHint();
        QVERIFY(minimum.width() <= 900 && minimum.height() <= 200);
    }
};

TARNWICK_TEST_MAIN(WorldTest)
#include "world_test.moc"
