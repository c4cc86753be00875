// When the viewport draws on its own: after every kind of change and while something moves, and
// never while the world is still. The frame on the screen is then always the one that a new
// frame would draw.

#include "core/thumbnailgenerator.h"
#include "editor/viewportcontext.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "support/editor/editor.h"
#include "support/editor/frames.h"
#include "support/editor/stage.h"
#include "support/files.h"
#include "widgets/presets/presettabs.h"
#include "widgets/values/valuerow.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

using test::addBox;
using test::Editor;
using test::FrameCount;
using test::shownFrame;

namespace {

/// What the user does. It gets the box that the world holds in the middle of the view.
using Action = std::function<void(const Editor&, const ovra::SceneNodePtr& box)>;

// QImage takes two images of different formats as unequal, so the drawn frame is brought to RGB32
// before a test holds it against shownFrame().
QImage newFrame(const Editor& editor)
{
    return editor.drawFrame().convertToFormat(QImage::Format_RGB32);
}

// The keys go to the main window and not to the viewport, so they have to take effect as the
// window's shortcuts, whichever child has the focus.
void pressKeys(const Editor& editor, const QKeySequence& keys)
{
    QTest::keySequence(editor.window(), keys);
}

// Writes red.png into the home folder, over one from an earlier call, and returns its full path,
// since a drop on the viewport carries a path as text.
QString redImage()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = QDir::home().filePath("red.png");
    image.save(path);
    return path;
}

// Brings the tab of the primitives to the front before it returns their list, because a list on a
// tab at the back can't be clicked.
QListWidget* presetList(const Editor& editor)
{
    auto* primitives = editor.find<ModelPresets>();
    test::find<QTabWidget>(editor.find<QDockWidget>("presetsDock"))->setCurrentWidget(primitives);
    return test::find<QListWidget>(primitives);
}

/// The spin box of the Properties dock's row with that label, clicked into, given a number and
/// left with the focus, as the user leaves it after pressing Return.
void typeIntoRow(const Editor& editor, const QString& label, const QString& number)
{
    // The rows are those that the dock holds at the time of the call, so the node whose value is
    // meant has to be shown there first.
    const auto rows =
        editor.find<QDockWidget>("sceneNodePropertiesDock")->findChildren<ValueRow*>();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const ValueRow* row) { return row->getLabel() == label; });
    // A failed check leaves only this function, and its callers go on. So the test looks at
    // currentTestFailed() after it has run an action.
    QVERIFY2(row != rows.end(), qPrintable(label));
    auto* field = test::find<QDoubleSpinBox>(*row)->findChild<QLineEdit*>();
    test::click(field);
    // With the old text selected, the typed number replaces it instead of being joined to it.
    field->selectAll();
    QTest::keyClicks(field, number);
    QTest::keyClick(field, Qt::Key_Return);
    // The focus is part of the state under test: a focused field has a caret, whose blinking
    // repaints the field while the viewport should stay at rest.
    QVERIFY(field->hasFocus());
}

/// Where the mouse rests while the user looks at the world.
void restTheMouse(const Editor& editor)
{
    // Over this dock the mouse hovers neither over the field just used nor over the viewport, so
    // what is counted afterwards doesn't come from a hover there.
    QTest::mouseMove(editor.find<QDockWidget>("sceneHierarchyDock"));
}

} // namespace

// QTest::addColumn and QFETCH carry an Action through QVariant, which needs this declaration. It
// has to stand in the global namespace and before the first use in the class.
Q_DECLARE_METATYPE(Action)

class RepaintTest : public QObject
{
    Q_OBJECT

private slots:
    // The world holds what the editor draws on top of it as well: a viewer, the wires of the
    // lights and a selection. None of them may keep the frames coming.
    void aStillWorldDrawsNothing()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const auto box = addBox(editor.scene()->rootNode, {{0, 5, 0}});
        // The viewer hangs 2.5 below a box at height 5, so it is at 5 - 2.5 = 2.5 in the world,
        // and that is where the click below goes.
        test::addViewer(box, {{0, -2.5f, 0}});
        view->setShowLightWires(true);
        test::click(view, editor.toViewport({0, 2.5f, 0}));
        FrameCount frames(view);

        // The setup itself calls for frames. They have to be over before the count begins, or they
        // would be taken for frames of a still world.
        QVERIFY(frames.settle());
        QCOMPARE(frames.during(1000), 0);
        // Zero frames would also be counted if the last change had never been drawn. The
        // comparison rules that out.
        QCOMPARE(shownFrame(view), newFrame(editor));
    }

    // A repaint of another widget changes no world; nor may it put the viewport's picture on the
    // screen again. Each state repaints something now and then, like the caret's blink.
    void aStillStateAroundTheViewportDrawsNothing_data()
    {
        QTest::addColumn<Action>("enter");
        // The root is selected first so that the dock shows the row of the fog. The new value
        // changes the world, and the test lets the frames for it pass before it counts.
        QTest::newRow("a focused value field") << Action([](const Editor& editor, auto&) {
            editor.window()->sceneNodeSelected(editor.scene()->rootNode);
            typeIntoRow(editor, "Fog Start", "50");
            restTheMouse(editor);
        });
        // Particles in flight are a reason to draw, so this state is reached only when the last
        // one has died. The short life keeps that wait brief.
        QTest::newRow("the emission rate of particles that have died")
            << Action([](const Editor& editor, auto&) {
                   editor.window()->addParticleSystem();
                   const auto emitter = editor.scene()->particleSystems.last();
                   emitter->lifeLength = 0.3f;
                   typeIntoRow(editor, "Emission Rate", "0");
                   restTheMouse(editor);
                   QTRY_VERIFY(!emitter->isActive());
               });
        QTest::newRow("a focused search field") << Action([](const Editor& editor, auto&) {
            auto* search =
                test::find<QLineEdit>(editor.find<QDockWidget>("assetDock"), "searchBar");
            test::click(search);
            QTest::keyClicks(search, "Tex");
            restTheMouse(editor);
            QVERIFY(search->hasFocus());
        });
        QTest::newRow("a hovered button") << Action([](const Editor& editor, auto&) {
            // One without a tool tip, to which the test's answers would respond.
            QTest::mouseMove(editor.find<QPushButton>("deleteBtn"));
        });
        // actionGeometry() is in the coordinates of the menu bar, so the click goes to the bar at
        // the middle of the menu's title. The menu may open a little later, hence the wait.
        QTest::newRow("an open menu") << Action([](const Editor& editor, auto&) {
            QMenuBar* bar = editor->menuBar();
            const QMenu* menu = editor.find<QMenu>("menuFile_2");
            test::click(bar, bar->actionGeometry(menu->menuAction()).center());
            QTRY_VERIFY(menu->isVisible());
        });
    }

    // Each row brings the editor into a state that repaints some other widget. The frames caused
    // by entering it are let through, and from then on the viewport may not draw at all.
    void aStillStateAroundTheViewportDrawsNothing()
    {
        QFETCH(Action, enter);
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const auto box = addBox(editor.scene()->rootNode, {{0, 5, 0}});
        FrameCount frames(view);
        enter(editor, box);
        // A check that fails inside the action ends only the action. Without this return the test
        // would go on to measure a state that was never reached.
        if (QTest::currentTestFailed())
            return;

        QVERIFY(frames.settle());
        qWarning() << "DURING";
        // A caret blinks twice a second.
        QCOMPARE(frames.during(1500), 0);
        QCOMPARE(shownFrame(view), newFrame(editor));
    }

    // "prepare" sets up what the change needs, and its frames are over before the measurement
    // starts. Only "act" is judged, so an action that needs a selection gets it from "prepare".
    void everyKindOfChangeIsShownInTheNextFrame_data()
    {
        QTest::addColumn<Action>("prepare");
        QTest::addColumn<Action>("act");
        const Action nothing = [](const Editor&, const ovra::SceneNodePtr&) {};
        const Action select = [](const Editor& editor, const ovra::SceneNodePtr& box) {
            test::click(editor.view(), editor.toViewport(box->pos));
        };
        const Action dropModel = [](const Editor& editor, const ovra::SceneNodePtr&) {
            test::dropText(editor.view(), editor.toViewport({3, 0, 2}),
                           test::testModel("OBJ/box.obj"));
        };

        // The key stays down for 100 ms with events running, so that the camera has time to travel
        // before the release.
        QTest::newRow("a movement key") << nothing << Action([](const Editor& editor, auto&) {
            editor.view()->setFocus();
            QTest::keyPress(editor.view(), Qt::Key_D);
            QTest::qWait(100);
            QTest::keyRelease(editor.view(), Qt::Key_D);
        });
        QTest::newRow("looking with the mouse")
            << nothing << Action([](const Editor& editor, auto&) {
                   const QPoint centre = editor.view()->rect().center();
                   test::drag(editor.view(), centre, centre + QPoint(40, 10), Qt::RightButton);
               });
        QTest::newRow("the wheel") << nothing << Action([](const Editor& editor, auto&) {
            // Qt counts 120 for one notch of a wheel, so 240 stands for two notches.
            QWheelEvent wheel({}, {}, {}, {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor.view(), &wheel);
        });
        QTest::newRow("a click that selects") << nothing << select;
        // The pixel (10, 10) is in the top left corner, away from the box in the middle, so the
        // click finds nothing and takes away the selection that "prepare" made.
        QTest::newRow("a click that selects nothing")
            << select << Action([](const Editor& editor, auto&) {
                   test::click(editor.view(), {10, 10});
               });
        QTest::newRow("a gizmo drag") << select << Action([](const Editor& editor, auto& box) {
            // The point 0.7 above the centre of the box is on the upright arrow of the gizmo.
            // Pixels count downwards, so -40 drags the arrow up.
            const QPoint arrow = editor.toViewport(box->pos + QVector3D(0, 0.7f, 0));
            test::drag(editor.view(), arrow, arrow + QPoint(0, -40));
        });
        // The field shows the position of the selected node, which is why the box is selected
        // beforehand.
        QTest::newRow("a value in a panel") << select << Action([](const Editor& editor, auto&) {
            auto* box = editor.find<QDoubleSpinBox>("xpos");
            box->selectAll();
            QTest::keyClicks(box, "2");
            QTest::keyClick(box, Qt::Key_Enter);
        });
        QTest::newRow("a preset") << nothing << Action([](const Editor& editor, auto&) {
            QListWidget* list = presetList(editor);
            const QListWidgetItem* sphere = list->findItems("Sphere", Qt::MatchExactly).first();
            // visualItemRect() gives a place in the visible part of the list, so the item has to
            // be scrolled into view before its middle can be clicked.
            list->scrollToItem(sphere);
            const QPoint middle = list->visualItemRect(sphere).center();
            test::click(list->viewport(), middle);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, middle);
        });
        QTest::newRow("a dropped model") << nothing << dropModel;
        QTest::newRow("a dropped texture")
            << nothing << Action([](const Editor& editor, auto& box) {
                   test::dropText(editor.view(), editor.toViewport(box->pos), redImage());
               });
        // The model dropped in "prepare" is the step that the shortcut takes back, so the picture
        // changes by its going.
        QTest::newRow("undo") << dropModel << Action([](const Editor& editor, auto&) {
            pressKeys(editor, QKeySequence::Undo);
        });
        QTest::newRow("a gizmo key")
            << select << Action([](const Editor& editor, auto&) { pressKeys(editor, Qt::Key_R); });
        QTest::newRow("a resize") << nothing << Action([](const Editor& editor, auto&) {
            editor.view()->resize(editor.view()->size() - QSize(100, 50));
        });
    }

    // Takes the picture on the screen before and after the action. The action must cause a frame
    // without being asked, that frame must differ from the old one, and it must equal a frame
    // drawn afresh.
    void everyKindOfChangeIsShownInTheNextFrame()
    {
        QFETCH(Action, prepare);
        QFETCH(Action, act);
        const Editor editor;
        SceneViewWidget* view = editor.view();
        const auto box = addBox(editor.scene()->rootNode, {{0, 5, 0}});
        // The new box goes through one drawn frame before the first action aims at it.
        editor.drawFrame();
        prepare(editor, box);
        FrameCount frames(view);
        QVERIFY(frames.settle());
        const QImage before = shownFrame(view);

        // From here on drewSince() answers for the action alone and not for a frame left over from
        // the setup.
        frames.reset();
        act(editor, box);
        QVERIFY2(frames.drewSince(), "No frame was drawn");
        QVERIFY(frames.settle());
        const QImage after = shownFrame(view);
        // An action that missed its target would leave both pictures alike, and the comparison
        // with a new frame would then pass without having tested anything.
        QVERIFY2(after != before, "The action changed nothing that a frame shows");
        QCOMPARE(after, newFrame(editor));
    }

    // Each row has a source of movement and the way to end it. The stop matters as much as the
    // start, since drawing must also cease.
    void whatMovesByItselfIsDrawnEveryFrame_data()
    {
        QTest::addColumn<Action>("start");
        QTest::addColumn<Action>("stop");

        // The same button starts and ends the playing, so both actions click it.
        QTest::newRow("playing") << Action([](const Editor& editor, auto&) {
            test::click(editor.find<QPushButton>("playSceneButton"));
        }) << Action([](const Editor& editor, auto&) {
            test::click(editor.find<QPushButton>("playSceneButton"));
        });
        QTest::newRow("a held key") << Action([](const Editor& editor, auto&) {
            editor.view()->setFocus();
            QTest::keyPress(editor.view(), Qt::Key_Up);
        }) << Action([](const Editor& editor, auto&) {
            QTest::keyRelease(editor.view(), Qt::Key_Up);
        });
        QTest::newRow("particles") << Action([](const Editor& editor, auto&) {
            // The context lives to the end of the action, so it covers the making of the emitter
            // as well as its joining the world.
            const ViewportContext context;
            auto emitter = ovra::ParticleSystemNode::create();
            // At 100 particles a second that live 0.3 s each, about 100 * 0.3 = 30 are in flight
            // at a time. Once the rate is 0, the last is gone after some 0.3 s.
            emitter->particlesPerSecond = 100;
            emitter->lifeLength = 0.3f;
            emitter->setLocalPos({0, 4, 8});
            editor.scene()->rootNode->addChild(emitter, false);
        }) << Action([](const Editor& editor, auto&) {
            // Those alive fade away by themselves.
            editor.scene()->particleSystems.last()->particlesPerSecond = 0;
        });
        QTest::newRow("the frame time")
            << Action([](const Editor& editor, auto&) { editor.view()->setShowFps(true); })
            << Action([](const Editor& editor, auto&) { editor.view()->setShowFps(false); });
    }

    void whatMovesByItselfIsDrawnEveryFrame()
    {
        QFETCH(Action, start);
        QFETCH(Action, stop);
        const Editor editor;
        SceneViewWidget* view = editor.view();
        FrameCount frames(view);
        QVERIFY(frames.settle());

        // The world has no box here and the actions get a null pointer in its place, so the rows
        // of this test may not use that argument.
        start(editor, {});
        QVERIFY(frames.keepComing());
        stop(editor, {});
        // Shows that the drawing ends with the movement. The comparison after it shows that the
        // last frame isn't one from the middle of the movement.
        QVERIFY(frames.settle());
        QCOMPARE(shownFrame(view), newFrame(editor));
    }

    // The signal is emitted in a thread other than the one that the viewport lives in, with an
    // empty result, as only the frame that follows it matters.
    void aThumbnailFromItsThreadIsFollowedByAFrame()
    {
        const Editor editor;
        FrameCount frames(editor.view());
        QVERIFY(frames.settle());

        RenderThread& thread = ThumbnailGenerator::getSingleton()->renderThread;
        const std::unique_ptr<QThread> sender(
            QThread::create([&] { emit thread.thumbnailComplete(ThumbnailResult{}); }));
        // wait() returns when the signal has been sent, so the lambda's reference outlives its
        // use. A slot queued for this thread can run only when events are handled again, which is
        // after the wait.
        sender->start();
        sender->wait();
        QVERIFY(frames.drewSince());
    }
};

TARNWICK_TEST_MAIN(RepaintTest)
#include "repaint_test.moc"
