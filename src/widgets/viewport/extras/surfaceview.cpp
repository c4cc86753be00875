/*
 * Sets up an OpenGL window that is its own event filter, so it notes mouse state and Escape before
 * its ordinary handlers run.
 */
#include "widgets/viewport/extras/surfaceview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>

SurfaceView::SurfaceView(QScreen* screen) : QWindow(screen)
{
    QSurfaceFormat format;
    // Version and profile are asked for only with desktop OpenGL, as OpenGL ES numbers its
    // versions differently.
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
        format.setVersion(4, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    }
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);

    setSurfaceType(OpenGLSurface);
    setFormat(format);
    resize(600, 480);
    installEventFilter(this);
}

bool SurfaceView::eventFilter(QObject* watched, QEvent* event)
{
    if (const auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        // buttons() is the state after the event, so releasing the right button clears the flag.
        rightButtonDown = mouse->buttons().testFlag(Qt::RightButton);
        lastMousePos = mouse->pos();
    } else if (event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        QCoreApplication::quit();
    }
    return QWindow::eventFilter(watched, event);
}
