#include "rows.h"

#include "editor/nodefactory.h"
#include "editor/viewportcontext.h"
#include "editordriver.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "widgets/values/valuerow.h"
#include "widgets/viewport/sceneviewwidget.h"
#include "worlds.h"

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <sys/resource.h>

using namespace std::chrono_literals;

namespace bench {
namespace {

constexpr auto idlePeriod = 10s;
constexpr double frameInterval = 17;

/// Of all the process's threads, the renderer's included.
double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) {
        return time.tv_sec * 1e3 + time.tv_usec / 1e3;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

/// Lets the editor run on its own. This polls, but sets no timer that the viewport would take for
/// a change.
void runFor(std::chrono::milliseconds period)
{
    QTest::qWait(int(period.count()));
}

/// In the application's own event loop, as while the user looks at the screen.
double cpuWhileIdle()
{
    QEventLoop loop;
    QTimer::singleShot(idlePeriod, &loop, &QEventLoop::quit);
    const double before = cpuMilliseconds();
    loop.exec();
    return cpuMilliseconds() - before;
}

/// Frames per second that the viewport draws on its own.
double frameRate(SceneViewWidget* view)
{
    const QSignalSpy frames(view, &QOpenGLWidget::frameSwapped);
    const double time = millisecondsOf([] { runFor(5s); });
    return frames.size() * 1000 / time;
}

/// From the action until a frame is on the screen that shows what it did, in milliseconds.
double timeWake(SceneViewWidget* view, const std::function<void()>& act,
                const std::function<bool()>& done)
{
    const QSignalSpy frames(view, &QOpenGLWidget::frameSwapped);
    QElapsedTimer patience;
    patience.start();
    const double time = millisecondsOf([&] {
        act();
        while ((frames.isEmpty() || !done()) && patience.elapsed() < test::PATIENCE_MS)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    if (frames.isEmpty() || !done())
        qFatal("No frame showed the action");
    return time;
}

/// The median wake over rounds that start at varied points between two ticks of the frame timer.
double medianWake(SceneViewWidget* view, const std::function<double(SceneViewWidget*)>& sample)
{
    Samples samples;
    for (int round = 0; round < 15; ++round) {
        runFor(std::chrono::milliseconds(100 + round * 7 % int(frameInterval)));
        samples.push_back(sample(view));
    }
    return median(samples);
}

double wakeByKey(SceneViewWidget* view)
{
    const QVector3D start = view->editorCamera->pos;
    const double time = timeWake(
        view, [view] { QTest::keyPress(view, Qt::Key_W); },
        [&] { return view->editorCamera->pos != start; });
    QTest::keyRelease(view, Qt::Key_W);
    return time;
}

/// Where a click selects the cube that addCubeToClick puts there, and where one selects nothing.
QPoint onCube(const SceneViewWidget* view)
{
    return {view->width() / 4, view->height() / 2};
}

QPoint inTheSky(const SceneViewWidget* view)
{
    return {view->width() * 3 / 4, view->height() / 8};
}

void addCubeToClick(EditorDriver& editor)
{
    const ViewportContext context;
    SceneViewWidget* view = editor.view();
    const ovra::MeshNodePtr cube = createPrimitive(Primitive::Cube);
    cube->setLocalPos(view->editorCamera->pos + 8 * view->calculateMouseRay(onCube(view)));
    editor.scene()->rootNode->addChild(cube, false);
    // Picking finds it where the last frame put it.
    editor.drawFrame();
}

/// Selects the cube, or nothing when it is selected.
double wakeByClick(SceneViewWidget* view, EditorDriver& editor)
{
    const ovra::SceneNodePtr before = editor.selected();
    const QPoint pos = before ? inTheSky(view) : onCube(view);
    return timeWake(
        view, [&] { QTest::mouseClick(view, Qt::LeftButton, {}, pos); },
        [&] { return editor.selected() != before; });
}

/// The figure with the viewport as it is, the reference with its frame-time text on, which has it
/// draw every frame as it always used to.
Comparison againstContinuous(EditorDriver& editor, const std::function<double()>& measure,
                             const QString& action = {}, int rounds = 1)
{
    SceneViewWidget* view = editor.view();
    const auto continuous = [&] {
        view->setShowFps(true);
        const double value = measure();
        view->setShowFps(false);
        return value;
    };
    return compare(rounds, measure, continuous, action + "drawing every frame");
}

/// Clicks into the world's Fog Start, types a value and presses Return, which leaves the focus and
/// its blinking caret there. The mouse then rests on the hierarchy.
void focusValueField(EditorDriver& editor)
{
    editor.window()->sceneNodeSelected(editor.scene()->rootNode);
    EditorDriver::finishPendingWork();
    const auto rows =
        editor.find<QDockWidget>("sceneNodePropertiesDock")->findChildren<ValueRow*>();
    const auto fogStart = std::find_if(rows.begin(), rows.end(), [](const ValueRow* row) {
        return row->getLabel() == "Fog Start";
    });
    if (fogStart == rows.end())
        qFatal("The world's panel has no Fog Start");
    auto* field = test::find<QDoubleSpinBox>(*fogStart)->findChild<QLineEdit*>();
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, "50");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseMove(editor.find<QDockWidget>("sceneHierarchyDock"));
    if (!field->hasFocus())
        qFatal("Fog Start lost the focus");
    runFor(1s);
}

void openDefaultWorld(EditorDriver& editor)
{
    editor.createWorld("World");
    editor.view()->setFocus();
    // What opening started, such as the assets' pictures, is done by now.
    runFor(1s);
}

} // namespace

Comparison measureIdle()
{
    EditorDriver editor;
    runFor(1s);
    const double desktop = cpuWhileIdle();
    openDefaultWorld(editor);
    const double still = cpuWhileIdle();
    // Its caret blinks, which repaints the field twice a second.
    focusValueField(editor);
    const double focused = cpuWhileIdle();
    return {std::max(still, focused), desktop, "worlds desktop"};
}

Comparison measureIdleParticles()
{
    EditorDriver editor;
    openDefaultWorld(editor);
    addParticles(*editor.scene(), 100);
    // Where a frame takes longer than a tick, the rate of a single turn varies by a few percent.
    return againstContinuous(
        editor, [&] { return frameRate(editor.view()); }, {}, 3);
}

Comparison measureWake()
{
    EditorDriver editor;
    openDefaultWorld(editor);
    SceneViewWidget* view = editor.view();
    addCubeToClick(editor);

    // The clicks first, for the key moves the camera away from the cube.
    const Comparison click = againstContinuous(
        editor,
        [&] {
            return medianWake(view, [&](SceneViewWidget*) { return wakeByClick(view, editor); });
        },
        "click, ");
    const Comparison key = againstContinuous(
        editor, [&] { return medianWake(view, wakeByKey); }, "key, ");
    return key.figure - key.reference > click.figure - click.reference ? key : click;
}

} // namespace bench
