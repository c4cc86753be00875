/*
 * Switches to the viewport's context for a scope; only the guard that switched releases it, so
 * inner guards change nothing.
 */
#include "editor/viewportcontext.h"

#include <QOpenGLContext>

ViewportContext::ViewportContext()
{
    if (!viewportGLWidget || QOpenGLContext::currentContext() == viewportGLWidget->context())
        return;
    viewportGLWidget->makeCurrent();
    madeCurrent = true;
}

ViewportContext::~ViewportContext()
{
    if (madeCurrent && viewportGLWidget)
        viewportGLWidget->doneCurrent();
}
