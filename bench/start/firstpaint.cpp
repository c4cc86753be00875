/*
 * Watches the application's events and, at the first paint of a wanted widget in an exposed
 * window, queues a report that ends the process.
 */
#include "start/firstpaint.h"

#include "residentmemory.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

bool isOnScreen(const QWidget* widget)
{
    const QWindow* window = widget->window()->windowHandle();
    return window && window->isExposed();
}

void reportAndExit()
{
    std::printf("%s\n", QByteArray::number(peakResidentMemory()).constData());
    std::fflush(stdout);
    // Skips destructors and exit handlers, so shutdown costs no time. It need not flush stdout
    // either, hence the fflush before.
    std::_Exit(EXIT_SUCCESS);
}

} // namespace

ExitAtFirstPaint::ExitAtFirstPaint(const QMetaObject& widgetClass) : widgetClass(widgetClass)
{
    qApp->installEventFilter(this);
}

bool ExitAtFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so that the rest of the window is painted and shown first.
    if (event->type() == QEvent::Paint && widgetClass.cast(watched)
        && isOnScreen(static_cast<QWidget*>(watched)))
        QMetaObject::invokeMethod(this, reportAndExit, Qt::QueuedConnection);
    // Lets the paint event go on to its widget.
    return false;
}

} // namespace bench
