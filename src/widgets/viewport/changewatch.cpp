#include "widgets/viewport/changewatch.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

ChangeWatch::ChangeWatch(const QWidget* view, const QObject* frameTimer)
    : view(view), frameTimer(frameTimer)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ChangeWatch::~ChangeWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ChangeWatch::eventFilter(QObject* receiver, QEvent* event)
{
    if (!changed && canChange(receiver, event))
        changed = true;
    return false;
}

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    // The window's close button, which can close a dialog that applies its settings.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ChangeWatch::canChange(const QObject* receiver, const QEvent* event) const
{
    switch (event->type()) {
    // Drawing and arranging what is already there, and keeping the tree of objects.
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Expose:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    // The window system's traffic, which arrives again as the events that it carries.
    case QEvent::SockAct:
    // Hovering only highlights the widget under the mouse.
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::ToolTip:
    case QEvent::StatusTip:
        return false;
    case QEvent::MouseMove:
        // A drag anywhere, or the mouse over the gizmo.
        return receiver == view || static_cast<const QMouseEvent*>(event)->buttons();
    case QEvent::Timer:
        // Widgets keep timers of their own for the caret, scrolling and animations of the style.
        // The program's timers are QTimers, or the objects that run a single shot.
        return receiver != frameTimer
               && (qobject_cast<const QTimer*>(receiver) || receiver->inherits("QSingleShotTimer"));
    default:
        break;
    }
    // What a widget or a window is told about itself changes no world: its looks, its place, its
    // parent, whether it shows or has the focus, as when a tool tip comes and goes. What reaches
    // one from the user does, and so does a call queued for it, or the viewport's own size.
    if (receiver->isWidgetType() || receiver->isWindowType())
        return isInput(event->type()) || event->type() == QEvent::MetaCall
               || event->type() >= QEvent::User
               || (receiver == view
                   && (event->type() == QEvent::Resize || event->type() == QEvent::Show));
    return true;
}
