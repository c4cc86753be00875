#include "editorstate.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "support/compare.h"
#include "support/editor/frames.h"
#include "timeline/timelinedriver.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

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
        QCoreApplication::processEvents();
        return timeline;
    }

    /// Adds a cube that goes from x = 0 to x = 10 in five seconds.
    static ovra::SceneNodePtr addMovingCube(Editor& editor, const TimelineDriver& timeline)
    {
        editor->addCube();
        const ovra::SceneNodePtr cube = editor.selected();
        for (const int time : {0, 5}) {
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
        const float late = std::fmod(editor.view()->getAnimationTime(), 5.0f) - 2.5f;
        COMPARE_NEAR(cube->getGlobalPosition(), QVector3D(5 + 2 * late, 1, 0));
        click(editor.find<QPushButton>("playSceneButton"));
    }

private slots:
    void theTimelinesOwnPlaybackIsDrawnAsItPosesTheWorld()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        const ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        timeline.scrubTo(0);
        FrameCount frames(editor.view());
        QVERIFY(frames.settle());

        timeline.press("playBtn");
        QVERIFY(frames.keepComing());
        timeline.press("playBtn");
        QVERIFY(frames.settle());
        QVERIFY(cube->getGlobalPosition().x() > 0);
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
        timeline.press("playBtn");
        const QWeakPointer<ovra::Animation> closed = std::exchange(cube, {})->getAnimation();
        editor->closeProject();
        QCOMPARE(timeline.rows(), QStringList());
        QVERIFY(closed.isNull());

        editor.find<ItemGridWidget>()->editProject();
        QTRY_VERIFY_WITH_TIMEOUT(editor.scene(), PATIENCE_MS);
        cube = editor.scene()->rootNode->getChildren().last();
        editor->sceneNodeSelected(cube);
        QCOMPARE(timeline.rows(), QStringList{"position"});
        QVERIFY(!EditorState::hasUnsavedChanges());
        verifyPlayedHalfway(editor, cube);
    }

    void theRulerPosesNodesThatAreNotSelected()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        const ovra::SceneNodePtr cube = addMovingCube(editor, timeline);
        editor->addEmpty();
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
            const float cursor = timeline.view().cursorPos;
            QVERIFY2(std::abs(cursor - time) < 0.05f, qPrintable(QString::number(cursor)));
            COMPARE_NEAR(cube->pos, QVector3D(2 * cursor, 1, 0));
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
        const AnimationWidgetData& shared = timeline.view();
        QVERIFY(shared.rangeStart > 0 && shared.keysEnd == 5);
        editor.saveWorld();

        editor.createWorld("Second");
        QCOMPARE(shared.cursorPos, 0);
        QCOMPARE(shared.rangeStart, AnimationWidgetData::firstRangeStart);
        QCOMPARE(shared.rangeEnd, AnimationWidgetData::firstRangeEnd);
        QCOMPARE(shared.keysEnd, 0);

        editor.find<QDockWidget>("animationDock")->raise();
        timeline.scrubTo(3);
        editor.openWorld("First");
        QCOMPARE(shared.cursorPos, 0);
        COMPARE_NEAR(editor.scene()->rootNode->getChildren().last()->pos, QVector3D(0, 1, 0));
    }

    void leavingTheEditorStopsPlayback()
    {
        Editor editor;
        const TimelineDriver timeline = raiseTimeline(editor);
        timeline.press("playBtn");
        QTRY_VERIFY_WITH_TIMEOUT(timeline.view().cursorPos > 0, PATIENCE_MS);
        editor->switchWorkspace(Workspace::Player);
        QCOMPARE(timeline.view().cursorPos, 0);
    }

    void bandsStartLevelWithTheTreeAndTheDockIsSmall()
    {
        Editor editor;
        editor->addCube();
        editor.selected()->setName(QString(300, 'W'));
        editor->sceneNodeSelected(editor.selected());
        const TimelineDriver timeline = raiseTimeline(editor);
        QCOMPARE(timeline.dopeSheet->mapToGlobal({}).y(),
                 timeline.tree->viewport()->mapToGlobal({}).y());
        const QSize minimum = timeline.dock->minimumSizeHint();
        QVERIFY(minimum.width() <= 900 && minimum.height() <= 200);
    }
};

TARNWICK_TEST_MAIN(WorldTest)
#include "world_test.moc"
