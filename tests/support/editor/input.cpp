/*
 * Produces user input in two ways. Clicks, moves and simple drops are events delivered straight to
 * a widget or its window, and are handled before the call returns. A full drag and drop instead
 * moves the real pointer with xdotool, because the drag runs its own event loop; there a timer
 * steers the pointer while DragWatcher reports what the windows have received.
 */
#include "support/editor/input.h"

#include <QApplication>
#include <QMimeData>
#include <QProcess>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace test {

namespace {

void sendAsFromUser(QObject* receiver, QEvent&& event)
{
    // Marks the event as coming from the window system, as real input does, for code that tells
    // the two apart.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(receiver, &event);
}

void xdotool(const QString& commands)
{
    // Blocks until the tool exits. The commands are split at single spaces, so no argument may
    // contain one.
    if (QProcess::execute("xdotool", commands.split(' ')) != 0)
        qFatal("xdotool failed");
}

QString pointerTo(const QWidget* widget, const QPoint& pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    return QString("mousemove %1 %2").arg(global.x()).arg(global.y());
}

/// Notices how far a drag and drop has come.
struct DragWatcher : QObject
{
    DragWatcher() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Input reaches the window before its widgets. Looking at windows alone also keeps dragPos
        // in window coordinates.
        if (!watched->isWindowType())
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            pressed = true;
        // A plain release counts too, so a press that never became a drag still ends the wait.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Drop
            || event->type() == QEvent::DragLeave)
            finished = true;
        if (event->type() == QEvent::DragMove)
            dragPos = static_cast<QDragMoveEvent*>(event)->pos();
        return false;
    }

    bool pressed = false;
    bool finished = false;
    QPoint dragPos;
};

} // namespace

void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

void click(QWidget* widget, const QPoint& pos, Qt::MouseButton button)
{
    QTest::mouseClick(widget, button, {}, pos);
}

void openContextMenu(QWidget* widget, const QPoint& pos)
{
    click(widget, pos, Qt::RightButton);
    sendAsFromUser(widget,
                   QContextMenuEvent(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos)));
}

void moveMouse(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons)
{
    // A move is caused by no button; those held down go into the second argument.
    sendAsFromUser(widget, QMouseEvent(QEvent::MouseMove, pos, widget->mapToGlobal(pos),
                                       Qt::NoButton, buttons, {}));
}

void drag(QWidget* widget, const QPoint& from, const QPoint& to, Qt::MouseButton button)
{
    constexpr int STEPS = 4;
    QTest::mousePress(widget, button, {}, from);
    // Dragging from x = 0 to 40 moves to 10, 20, 30 and 40, so the last move is already at the
    // release point.
    for (int step = 1; step <= STEPS; ++step)
        moveMouse(widget, from + (to - from) * step / qreal(STEPS), button);
    QTest::mouseRelease(widget, button, {}, to);
}

void drop(QWidget* widget, const QPoint& pos, const QMimeData& data)
{
    // Through the window, which finds the widget that accepts drops there.
    QWindow* window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), pos);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // The order matters: entering starts the drag in the window, moving lets the target judge the
    // position, and only then can it take the drop.
    sendAsFromUser(window, QDragEnterEvent(at, actions, &data, Qt::LeftButton, {}));
    sendAsFromUser(window, QDragMoveEvent(at, actions, &data, Qt::LeftButton, {}));
    sendAsFromUser(window, QDropEvent(at, actions, &data, Qt::LeftButton, {}));
}

void dropText(QWidget* widget, const QPoint& pos, const QString& text)
{
    QMimeData data;
    data.setText(text);
    drop(widget, pos, data);
}

void dragAndDrop(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to)
{
    // The drag runs an event loop of its own until the button is released, so a timer leads the
    // pointer: it wiggles at the target until the drag is seen to be there.
    DragWatcher watcher;
    // In window coordinates, to be comparable with dragPos.
    const QPoint goal = target->mapTo(target->window(), to);
    const QDeadlineTimer deadline(PATIENCE_MS);
    bool aside = false;

    QTimer pointer;
    QObject::connect(&pointer, &QTimer::timeout, [&] {
        // The wiggle shifts the pointer by one pixel, so a distance of 1 still counts as there.
        // When time runs out the button is released all the same, as the drag's loop would
        // otherwise not end.
        if ((watcher.dragPos - goal).manhattanLength() <= 1 || deadline.hasExpired()) {
            pointer.stop();
            xdotool("mouseup 1");
        } else if (watcher.pressed) {
            // A pointer that stays put sends no moves, so it alternates between the target and the
            // pixel beside it.
            aside = !aside;
            xdotool(pointerTo(target, to + QPoint(aside, 0)));
        }
    });

    // A view needs a first move on the pressed item before it considers a drag.
    xdotool(pointerTo(source, from) + " mousedown 1 " + pointerTo(source, from + QPoint(2, 0)));
    pointer.start(30);
    // Both conditions are needed: the drag is over and the timer has released the button. The
    // doubled time leaves room for a release forced at the deadline to arrive.
    QVERIFY(
        QTest::qWaitFor([&] { return watcher.finished && !pointer.isActive(); }, 2 * PATIENCE_MS));
    QVERIFY2(!deadline.hasExpired(), "No drag reached the target");
}

} // namespace test
