/*
 * Works the animation dock with mouse, wheel and key events and checks what becomes of the light's
 * keys, the shared view and the unsaved-changes flag. Qt Test calls init() before each test
 * function and each data row, so every run starts with a new light, dock and driver. Tests record
 * keys with keyAt(), act at the pixels that diamond() or pointOf() give, and then read the light's
 * curves. The flag is global to the process, so edited() clears it as it reads it, and tests call
 * it just before an action to forget their own preparations. Distances in drags rest on the fixed
 * widget sizes set in init().
 */
#include "editorstate.h"
#include "scenegraph/lightnode.h"
#include "support/compare.h"
#include "support/testmain.h"
#include "timeline/timelinedriver.h"
#include "widgets/timeline/getnamedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QScrollBar>

using namespace test;

/// The dock on its own, showing a light that is in no scene.
class DockTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answers> answers;
    std::unique_ptr<AnimationWidget> dock;
    std::unique_ptr<TimelineDriver> timeline;
    ovra::LightNodePtr light;

    // The property must have been keyed before, since nothing here checks for a missing animation.
    // Position is asked for by X, Y or Z, and a single number such as intensity without a
    // component.
    ovra::FloatKeyFrame* curve(const QString& property, const QString& component = {}) const
    {
        return light->getAnimation()->getPropertyAnim(property)->getKeyFrame(component);
    }

    // Moves the dock's cursor to each time and records there what the light holds at that moment.
    // Tests therefore set the light's field first and call this afterwards.
    void keyAt(const QString& property, const Times& times) const
    {
        for (const double time : times) {
            dock->onSceneAnimationTimeChanged(float(time));
            timeline->insertKey(property);
        }
    }

    // The animation goes straight to the light, past the dock, so tests hand the light to the dock
    // again before they look at its list.
    ovra::AnimationPtr addAnimation(const QString& name) const
    {
        const auto animation = ovra::AnimationPtr::create(name);
        light->addAnimation(animation);
        return animation;
    }

    static void turnWheel(QWidget* view, const QPoint& pos, int delta)
    {
        // A delta of 120 is one notch of a usual wheel, positive when turned away from the user.
        // The event is handled before sendEvent() returns, so the view can be checked at once.
        QWheelEvent event(pos, view->mapToGlobal(pos), {}, {0, delta}, {}, {}, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &event);
    }

    /// Whether there has been an edit since this was last asked.
    static bool edited()
    {
        // Asking twice in a row gives false the second time. A bare call serves to drop the edits
        // made so far.
        const bool changed = EditorState::hasUnsavedChanges();
        EditorState::markSaved();
        return changed;
    }

private slots:
    void init()
    {
        // The flag outlives a test, so one that ended with an edit would otherwise show up in the
        // next.
        EditorState::markSaved();
        light = ovra::LightNode::create();
        dock = std::make_unique<AnimationWidget>();
        answers = std::make_unique<Answers>();
        timeline = std::make_unique<TimelineDriver>(dock.get(), *answers);
        dock->setSceneNode(light);
        // Ten pixels to the second.
        timeline->ruler->setFixedWidth(750);
        timeline->dopeSheet->parentWidget()->setFixedSize(750, 220);
        dock->layout()->setSizeConstraint(QLayout::SetFixedSize);
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(dock.get(), PATIENCE_MS));
    }

    void cleanup()
    {
        answers.reset();
        dock.reset();
    }

    void selectionKeepsTheCurrentAnimation()
    {
        QCOMPARE(light->getAnimations().size(), 1);
        QCOMPARE(light->getAnimation()->getName(), "Animation");

        const ovra::AnimationPtr walk = addAnimation("Walk");
        // Two animations share a name, so a list that went by name could not tell them apart. The
        // indexes are 0 for the first animation, 1 for walk and 2 for its namesake.
        const ovra::AnimationPtr namesake = addAnimation("Walk");
        walk->setLooping(false);
        light->setAnimation(walk);
        dock->setSceneNode(light);
        auto* list = timeline->child<QComboBox>("animList");
        auto* loop = timeline->child<QCheckBox>("loopCheckBox");
        QCOMPARE(light->getAnimation(), walk);
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(!loop->isChecked());
        QVERIFY(!edited());

        // Down goes from index 1 to 2. Only walk had its looping turned off, so the box must
        // become checked for the namesake.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(light->getAnimation(), namesake);
        QVERIFY(loop->isChecked());
        QVERIFY(edited());
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(light->getAnimation(), walk);
        // Drops the edit made by going back to walk, so that the check below sees only the click
        // on the box.
        edited();
        loop->click();
        QVERIFY(walk->getLooping());
        QVERIFY(edited());

        dock->setSceneNode({});
        for (const char* name : {"animList", "addAnimBtn", "deleteAnimBtn", "insertFrame"})
            QVERIFY2(!timeline->child<QWidget>(name)->isEnabled(), name);
    }

    void animationsAreAddedAndDeleted()
    {
        const auto addThroughDialog = [&](QDialog::DialogCode answer) {
            // The answer must be waiting before the press, because the dialog opens and closes
            // within it.
            answers->expect<GetNameDialog>([=](QDialog* dialog) { dialog->done(answer); });
            timeline->press("addAnimBtn");
        };
        keyAt("position", {0});
        edited();
        addThroughDialog(QDialog::Rejected);
        QCOMPARE(light->getAnimations().size(), 1);
        QVERIFY(!edited());

        addThroughDialog(QDialog::Accepted);
        QCOMPARE(light->getAnimation()->getName(), "Animation2");
        QCOMPARE(timeline->child<QComboBox>("animList")->currentText(), "Animation2");
        // The new animation starts without rows, although the one shown before has a position key.
        QCOMPARE(timeline->rows(), QStringList());
        QVERIFY(edited());

        // Deleting the second animation brings back the first, with its position row.
        timeline->press("deleteAnimBtn");
        QCOMPARE(timeline->rows(), QStringList{"position"});
        QVERIFY(edited());
        // The light is never left without an animation: deleting the last one leaves a single
        // empty one in its place.
        timeline->press("deleteAnimBtn");
        QCOMPARE(light->getAnimations(), QList{light->getAnimation()});
        QVERIFY(light->getAnimation()->isEmpty());
    }

    void keysAreRecordedAtTheCursor()
    {
        answers->expectMenu({});
        timeline->press("insertFrame");
        QCOMPARE(answers->menuEntries,
                 QStringList({"position", "rotation", "scale", "lightColor", "intensity",
                              "distance", "spotCutOff", "spotCutOffSoftness"}));
        light->lightColor = Qt::red;
        keyAt("lightColor", {4});
        light->lightColor = Qt::blue;
        // Keying twice at one time keeps both keys, hence the times 0, 0 and 4. The blue ones are
        // recorded after the red one but sort before it.
        keyAt("lightColor", {0, 0});
        light->intensity = 3;
        keyAt("intensity", {1});
        QVERIFY(edited());
        QCOMPARE(keyTimes(curve("lightColor", "A")), Times({0, 0, 4}));
        QCOMPARE(curve("intensity")->getValueAt(1), 3);
        QCOMPARE(light->getAnimation()->getLength(), 4);
        // One second is a quarter of the way from blue at 0 s to red at 4 s, so red is 0.25 × 255
        // = 63.75 and blue 191.25, rounded to 64 and 191.
        light->updateAnimation(1);
        COMPARE_NEAR(light->lightColor, QColor(64, 0, 191));

        dock->setSceneNode(light);
        timeline->tree->expandAll();
        // The rows go by name and not by the order of keying: intensity was keyed last and comes
        // first. It is a single number, so it has no rows below it.
        QCOMPARE(timeline->rows(), QStringList({"intensity", "lightColor", "lightColor/R",
                                                "lightColor/G", "lightColor/B", "lightColor/A"}));
    }

    void keyingReplacesAnAnimationOfTheWrongType()
    {
        // A position needs a vector animation, and this one of a single number bears its name.
        // Keying must put the right type in its place, so that one row is left and not two.
        auto wrong = std::make_unique<ovra::FloatPropertyAnim>();
        wrong->setName("position");
        light->getAnimation()->addPropertyAnim(std::move(wrong));
        dock->setSceneNode(light);
        keyAt("position", {2});
        QVERIFY(light->getAnimation()->getVector3DPropertyAnim("position"));
        QCOMPARE(timeline->rows(), QStringList{"position"});
    }

    void playsPausesAndStops()
    {
        keyAt("position", {0});
        // From 0 at 0 s to 1000 at 1000 s, x equals the time in seconds. The light's x can then be
        // compared with the cursor directly.
        light->pos = {1000, 0, 0};
        keyAt("position", {1000});
        dock->onSceneAnimationTimeChanged(2);
        edited();
        // A reference, so it follows the cursor while the dock plays. The paused position below is
        // a copy for that reason.
        const float& cursor = timeline->view().cursorPos;
        // Looking only at direct children leaves out timers that belong to widgets inside the
        // dock.
        const auto* timer = dock->findChild<QTimer*>({}, Qt::FindDirectChildrenOnly);

        timeline->press("playBtn");
        QTRY_VERIFY(cursor > 2.05f);
        timeline->press("playBtn");
        QVERIFY(!timer->isActive());
        COMPARE_NEAR(light->pos.x(), cursor);
        const float paused = cursor;
        // Stopping while paused leaves the cursor where it is. Stopping during play takes it back
        // to where that play began, which the next steps check.
        timeline->press("stopBtn");
        QCOMPARE(cursor, paused);

        timeline->press("playBtn");
        QTRY_VERIFY(cursor > paused);
        timeline->press("stopBtn");
        QCOMPARE(cursor, paused);

        timeline->press("playBtn");
        // Showing a node, even the same one, ends playback. Nothing in all this playing counts as
        // an edit.
        dock->setSceneNode(light);
        QVERIFY(!timer->isActive());
        QVERIFY(!edited());
    }

    void scrubsPansAndZooms_data()
    {
        // The index picks the view from the widgets that the shared data lists. The flag tells
        // whether the wheel changes the time range, which it doesn't in the curve editor.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("zooms");
        QTest::newRow("dope sheet") << 0 << true;
        QTest::newRow("curve editor") << 1 << false;
        QTest::newRow("ruler") << 2 << true;
    }

    void scrubsPansAndZooms()
    {
        QFETCH(int, index);
        QFETCH(bool, zooms);
        const AnimationWidgetData& shared = timeline->view();
        auto* view = static_cast<TimelineView*>(shared.widgets[index]);
        if (view == timeline->curves)
            timeline->press("curvesBtn");

        // Every move of the cursor is told, which poses the scene.
        QSignalSpy cursorMoves(view, &TimelineView::cursorMoved);
        // The view starts at -5 s and shows 75 s in 750 pixels, so pixel 250 is at -5 + 25 = 20 s.
        drag(view, {100, 10}, {250, 10});
        COMPARE_NEAR(shared.cursorPos, 20);
        QCOMPARE(cursorMoves.takeLast().value(0).toFloat(), shared.cursorPos);
        if (view == timeline->ruler) {
            cursorMoves.clear();
            click(view, {300, 10});
            COMPARE_NEAR(shared.cursorPos, 25);
            QCOMPARE(cursorMoves.size(), 1);
        }

        // Dragging 50 pixels to the right brings times 5 s earlier into view, from -5 and 70 to
        // -10 and 65. The 20 pixels downwards count only in the curve editor, where they raise the
        // top value by 2.
        drag(view, {100, 10}, {150, 30}, Qt::MiddleButton);
        COMPARE_NEAR(shared.rangeStart, -10);
        COMPARE_NEAR(shared.rangeEnd, 65);
        COMPARE_NEAR(shared.maxValue, view == timeline->curves ? 13 : 11);

        // Pixel 100 now stands at 0 s, which the wheel keeps in place. Zooming in multiplies the
        // range by 0.8, to -8 and 52; zooming out multiplies it by 1.2, which makes the end 62.4
        // and not the former 65.
        turnWheel(view, {100, 10}, 120);
        COMPARE_NEAR(shared.rangeStart, zooms ? -8 : -10);
        turnWheel(view, {100, 10}, -120);
        COMPARE_NEAR(shared.rangeEnd, zooms ? 62.4 : 65);
        QVERIFY(!edited());
    }

    void zoomingAndPanningKeepTheKeysInReach_data()
    {
        QTest::addColumn<Times>("keys");
        QTest::addColumn<double>("widestSpan");
        // The widest span is twice the stretch that holds the keys and 0 s, but at least 100 s.
        // Keys from -30 to 600 give 2 × 630 = 1260, while 2 × 12 = 24 is raised to 100.
        QTest::newRow("no keys") << Times{} << 100.0;
        QTest::newRow("a short clip") << Times{2, 12} << 100.0;
        QTest::newRow("a long clip") << Times{-30, 600} << 1260.0;
    }

    void zoomingAndPanningKeepTheKeysInReach()
    {
        QFETCH(Times, keys);
        QFETCH(double, widestSpan);
        keyAt("intensity", keys);
        // With no keys, value() falls back to 0, so both ends are 0. Keys at 2 and 12 give 0 and
        // 12, because 0 s always belongs to the stretch.
        const double first = std::min(0.0, keys.value(0));
        const double last = std::max(0.0, keys.value(keys.size() - 1));
        const AnimationWidgetData& shared = timeline->view();
        const auto verifyInReach = [&] {
            // At least a twenty-fifth of the view must overlap the stretch of the keys: 4 s when
            // the view shows 100 s. The small factors on the limits allow for rounding.
            const double span = shared.rangeEnd - shared.rangeStart;
            QVERIFY(span <= widestSpan * 1.001 && span >= Axis::minSpan * 0.99);
            // Not only at the very edge.
            QVERIFY(shared.rangeStart + span / 25 <= last && shared.rangeEnd - span / 25 >= first);
        };

        // Out as far as it goes and back in, at either edge; then panned away, both ways.
        for (const int x : {0, 749}) {
            // 150 notches are far more than it takes to reach either limit, so the later ones test
            // that the range stays put there.
            for (const int delta : {-120, 120}) {
                for (int i = 0; i < 150; ++i)
                    turnWheel(timeline->ruler, {x, 10}, delta);
                verifyInReach();
            }
        }
        // For x = 0 the drags go from the right edge to the left, and for x = 749 the other way.
        // Five of them move by about five views.
        for (const int x : {0, 749}) {
            for (int i = 0; i < 5; ++i)
                drag(timeline->dopeSheet, {749 - x, 10}, {x, 10}, Qt::MiddleButton);
            verifyInReach();
        }
        // Fully zoomed out around the middle, the view must have exactly the widest span and hold
        // all the keys, wherever the panning left it.
        for (int i = 0; i < 150; ++i)
            turnWheel(timeline->ruler, {375, 10}, -120);
        QCOMPARE(shared.rangeEnd - shared.rangeStart, widestSpan);
        QVERIFY(shared.rangeStart <= first && shared.rangeEnd >= last);
    }

    void ticksAndTheirLabels()
    {
        QCOMPARE((Axis{0, 100, 1}.majorStep(10)), 10);
        // Just over 100 s would need more than ten steps of 10 s, so the step goes up to the next
        // power of ten.
        QCOMPARE((Axis{0, 100.1, 1}.majorStep(10)), 100);
        // Ticks begin at the multiple of the step at or before the start, so a range from -5 has
        // one at -10.
        QCOMPARE((Axis{-5, 20, 1}.ticks(10)), std::vector<double>({-10, 0, 10, 20}));
        QCOMPARE(TimelineWidget::formatTime(3700), "01:01:40");
        QCOMPARE(TimelineWidget::formatTime(-10), "00:00:-10");

        // The tick at -10 s lies left of the ruler, and its label would be cut off there. Left of
        // 0 s and its cursor, nothing but the ruler itself is drawn.
        const QImage ruler = timeline->ruler->grab().toImage();
        const QColor background = ruler.pixelColor(1, 1);
        const int zero = timeline->ruler->timeToPos(0);
        // The view starts at -5 s, which puts 0 s at about pixel 50. This makes sure that the
        // empty stretch checked next is there at all.
        QVERIFY(zero > 40);
        for (int x = 0; x < zero - 10; ++x) {
            for (int y = 0; y < ruler.height(); ++y)
                QCOMPARE(ruler.pixelColor(x, y), background);
        }
        int label = 0;
        // Starting 6 pixels to the right keeps the tick and the cursor at 0 s out of the count, so
        // what differs from the background is the label.
        for (int x = zero + 6; x < zero + 40; ++x) {
            for (int y = 0; y < ruler.height(); ++y)
                label += ruler.pixelColor(x, y) != background;
        }
        QVERIFY2(label > 20, "00:00:00 is there");
    }

    void dopeSheetDragsKeys()
    {
        keyAt("intensity", {1});
        keyAt("position", {0, 5});
        timeline->tree->expandAll();
        edited();

        // A diamond in the property's row stands for the keys of all its components at that time.
        // Moving it from 0 past the keys at 5 must also put each curve back in order, as 5 and 10.
        drag(timeline->dopeSheet, timeline->diamond("position", 0),
             timeline->diamond("position", 10));
        QCOMPARE(keyTimes(curve("position", "Z")), Times({5, 10}));
        COMPARE_NEAR(light->getAnimation()->getLength(), 10);
        QVERIFY(edited());

        // The one key parts from its group, and is a group of its own afterwards.
        drag(timeline->dopeSheet, timeline->diamond("position/Y", 5),
             timeline->diamond("position/Y", 20));
        drag(timeline->dopeSheet, timeline->diamond("position", 20),
             timeline->diamond("position", 30));
        // Only Y had a key at 20, so the second drag leaves X and its key at 10 alone.
        QCOMPARE(keyTimes(curve("position", "X")), Times({5, 10}));
        QCOMPARE(keyTimes(curve("position", "Y")), Times({10, 30}));
        QCOMPARE(keyTimes(curve("intensity")), Times{1});
    }

    void dopeSheetDeletesKeys()
    {
        keyAt("position", {0, 5, 10});
        timeline->tree->expandAll();
        edited();

        // Neither opens a menu, so the one answer waits for the click on a key.
        answers->expectMenu({"Delete"});
        const QPoint last = timeline->diamond("position", 10);
        // 30 pixels to the right is 3 s past the last key, where there is none. The next line
        // presses the right button beside the key and lets go on it, which counts as a drag and
        // not as a click.
        click(timeline->dopeSheet, last + QPoint(30, 0), Qt::RightButton);
        drag(timeline->dopeSheet, last + QPoint(1, 0), last, Qt::RightButton);
        QVERIFY(!answers->allGiven());
        click(timeline->dopeSheet, last, Qt::RightButton);
        // In the row of a component, only that component's key goes: X loses its key at 0 and Y
        // keeps it. The click before, in the property's row, took the keys at 10 from all three.
        timeline->deleteAt(timeline->dopeSheet, timeline->diamond("position/X", 0));
        QCOMPARE(keyTimes(curve("position", "X")), Times{5});
        QCOMPARE(keyTimes(curve("position", "Y")), Times({0, 5}));
        QCOMPARE(light->getAnimation()->getLength(), 5);
        QVERIFY(edited());
    }

    void bandsFollowTheScrolledTree()
    {
        // Four properties with their components open make more rows than the dock has room for, so
        // the tree has to scroll.
        for (const char* property : {"lightColor", "position", "rotation", "scale"})
            keyAt(property, {5});
        timeline->tree->expandAll();
        timeline->tree->scrollToBottom();
        QVERIFY(timeline->tree->verticalScrollBar()->value() > 0);

        const QPoint last = timeline->diamond("scale/Z", 5);
        // White just beside the centre shows that the diamond is painted in the scrolled place,
        // and the drag then shows that the mouse finds the same row there.
        QCOMPARE(timeline->dopeSheet->grab().toImage().pixelColor(last + QPoint(3, 0)), Qt::white);
        drag(timeline->dopeSheet, last, timeline->diamond("scale/Z", 8));
        QCOMPARE(keyTimes(curve("scale", "Z")), Times{8});
    }

    void treeMenuClearsKeysAndRemovesProperties()
    {
        keyAt("position", {2});
        keyAt("scale", {9});
        timeline->tree->expandAll();
        edited();

        // A component can only be cleared; removing is offered for the whole property.
        timeline->chooseFromRowMenu("scale/Y", "Clear Keys");
        QCOMPARE(answers->menuEntries, QStringList{"Clear Keys"});
        QCOMPARE(keyTimes(curve("scale", "X")), Times{9});
        QCOMPARE(keyTimes(curve("scale", "Y")), Times());
        QVERIFY(edited());
        timeline->chooseFromRowMenu("scale", "Clear Keys");
        QCOMPARE(answers->menuEntries, QStringList({"Remove Property", "Clear Keys"}));
        QCOMPARE(keyTimes(curve("scale", "Z")), Times());
        // Curves without keys must leave the scale as it is. Posing it from them as zeros would
        // make the light vanish to a point.
        light->updateAnimation(1);
        QCOMPARE(light->scale, QVector3D(1, 1, 1));

        edited();
        timeline->chooseFromRowMenu("scale", "Remove Property");
        QVERIFY(!light->getAnimation()->hasPropertyAnim("scale"));
        QCOMPARE(timeline->tree->topLevelItemCount(), 1);
        // Without scale and its key at 9 s, the last key is that of position at 2 s.
        QCOMPARE(light->getAnimation()->getLength(), 2);
        QVERIFY(edited());
    }

    void curveEditorDragsKeys()
    {
        // Three different values keep the flat curves of X, Y and Z apart in the plot.
        light->pos = {-5, 0, 5};
        keyAt("position", {0, 10});
        timeline->press("curvesBtn");
        QCOMPARE(timeline->curves->shownCurves().size(), 3u);
        timeline->tree->expandAll();
        timeline->selectRow("position/Z");
        // With no row selected all three curves are shown; selecting one leaves only its own, so
        // the drag below can't catch another key.
        QCOMPARE(timeline->curves->shownCurves(), CurvePlot::Curves{curve("position", "Z")});
        edited();

        // The pointer stays with its key. After the drag that key is the last of the curve, and
        // front() would give the one at 10 s.
        const ovra::FloatKey* key = curve("position", "Z")->keys.front().get();
        const QPoint point = timeline->curves->plot().pointOf(*key);
        // 200 pixels are 20 s, and 20 pixels upwards add 2 to the value, which takes the key from
        // 0 s and 5 to 20 s and 7.
        drag(timeline->curves, point, point + QPoint(200, -20));
        COMPARE_NEAR(key->value, 7);
        QCOMPARE(keyTimes(curve("position", "Z")), Times({10, 20}));
        COMPARE_NEAR(light->getAnimation()->getLength(), 20);
        QVERIFY(edited());

        timeline->deleteAt(timeline->curves, point + QPoint(200, -20));
        QCOMPARE(answers->menuEntries,
                 QStringList({"Delete", "", "Handles", "Left Tangent", "Right Tangent"}));
        QVERIFY(!edited());

        // The dope sheet has learnt of the move.
        timeline->press("dopeSheetBtn");
        timeline->deleteAt(timeline->dopeSheet, timeline->diamond("position", 20));
        QCOMPARE(keyTimes(curve("position", "Z")), Times{10});
    }

    void curveEditorDragsHandles_data()
    {
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<float>("leftSlope");
        QTest::addColumn<float>("rightSlope");
        // Handles stand 50 pixels to either side of the key, level with it while the slopes are 0.
        // A slope is the handle's drop divided by its distance from the key: 40 down and 20 aside
        // give 2. Joined handles take opposite slopes, so that they stay in one line.
        const QPoint left(-50, 0), right(50, 0);
        QTest::newRow("left") << true << left << QPoint(-40, 20) << 0.5f << -0.5f;
        QTest::newRow("right") << true << right << QPoint(20, 40) << -2.f << 2.f;
        QTest::newRow("broken") << false << left << QPoint(-40, 20) << 0.5f << 0.f;
        // A left handle can't pass to the right of its key. Pulled there, it stops at the steepest
        // slope, here upwards and so negative.
        QTest::newRow("across the key") << true << left << QPoint(10, -30) << -1e8f << 1e8f;
    }

    void curveEditorDragsHandles()
    {
        QFETCH(bool, joined);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        keyAt("intensity", {10, 30});
        ovra::FloatKey* key = curve("intensity")->keys.front().get();
        key->handleMode = joined ? ovra::HandleMode::Joined : ovra::HandleMode::Broken;
        timeline->press("curvesBtn");
        const QPoint point = timeline->curves->plot().pointOf(*key);
        // The key must be selected first, as its handles can be dragged only then.
        click(timeline->curves, point);
        edited();

        drag(timeline->curves, point + from, point + to);
        QTEST(key->leftSlope, "leftSlope");
        QTEST(key->rightSlope, "rightSlope");
        // Dragging a handle bends the curve but must not carry the key along.
        QCOMPARE(key->time, 10);
        QVERIFY(edited());
    }

    void aKeyDeletedWhileItIsHeldIsLeftAlone_data()
    {
        QTest::addColumn<bool>("inCurves");
        QTest::addColumn<QString>("cause");
        // Each cause takes the key away in another way, and each is tried in both views, which
        // makes eight rows.
        for (const QString cause : {"clear", "remove", "delete", "close"}) {
            QTest::addRow("dope sheet, %s", qPrintable(cause)) << false << cause;
            QTest::addRow("curve editor, %s", qPrintable(cause)) << true << cause;
        }
    }

    void aKeyDeletedWhileItIsHeldIsLeftAlone()
    {
        QFETCH(bool, inCurves);
        QFETCH(QString, cause);
        keyAt("position", {10, 20});
        QWidget* view = timeline->dopeSheet;
        QPoint point = timeline->diamond("position", 10);
        if (inCurves) {
            timeline->press("curvesBtn");
            view = timeline->curves;
            point = timeline->curves->plot().pointOf(*curve("position", "X")->keys.front());
        }
        // The button stays down while the key goes, so the view is in the middle of a drag of
        // something that no longer exists.
        QTest::mousePress(view, Qt::LeftButton, {}, point);

        if (cause == "clear") {
            dock->clearPropertyKeys("position");
        } else if (cause == "remove") {
            dock->removePropertyAnim("position");
        } else if (cause == "delete") {
            dock->deleteAnimation();
        } else {
            dock->setSceneNode({});
            // The dock has let go of the light before the test does, so the light and its keys may
            // be freed here while the button is still held.
            light.reset();
        }
        // Taking the keys away is an edit itself and is dropped here. The move and the release
        // that follow must not make another.
        edited();
        moveMouse(view, point + QPoint(30, 0), Qt::LeftButton);
        QTest::mouseRelease(view, Qt::LeftButton);
        view->grab();
        QVERIFY(!edited());
    }

    void absurdAndCountlessKeysArePainted()
    {
        keyAt("position", {0});
        // Each of the eight serves both as a time and as a value, which gives 64 keys with each
        // pairing. The ordinary 3 and 40 put some of the absurd values at times within view.
        const double absurd[] = {1e30, -1e30, 1e300, qInf(), -qInf(), qQNaN(), 3, 40};
        for (const double time : absurd) {
            for (const double value : absurd) {
                ovra::FloatKey* key = curve("position", "X")->addKey(float(value), time);
                key->leftSlope = key->rightSlope = float(value);
            }
        }
        for (int i = 0; i < 100'000; ++i) {
            // The values jump about between -10 and 9.9, as for i = 1, where 7919 % 200 = 119
            // gives 1.9. The 100,000 keys fill 60 s, so many fall on one pixel.
            curve("position", "Y")->addKey(float(i * 7919 % 200) / 10 - 10, i * 0.0006);
            // Here neighbouring keys lie at opposite extremes with a very steep tangent between
            // them, over almost 10,000 s.
            curve("position", "Z")->addKey(i % 2 ? 1e30f : -1e30f, i * 0.1)->rightSlope = 1e8f;
        }

        // The keys were added to the curves behind the dock's back, so it is shown the light anew
        // before it paints them.
        dock->setSceneNode(light);
        timeline->tree->expandAll();
        timeline->dopeSheet->grab();
        drag(timeline->dopeSheet, timeline->diamond("position", 3),
             timeline->diamond("position", 4));
        timeline->press("curvesBtn");
        timeline->curves->grab();
        drag(timeline->curves, {300, 100}, {310, 110});
        QVERIFY(edited());
    }
};

TARNWICK_TEST_MAIN(DockTest)
#include "dock_test.moc"
