/*
 * Makes an offscreen surface and a context of the same format and binds them together; a context
 * that can't be created or made current ends the program through qFatal.
 */
#include "support/glcontext.h"

#include "graphics/gpucontext.h"

namespace test {

GlContext::GlContext()
{
    surface.setFormat(ovra::surfaceFormat());
    surface.create();
    context.setFormat(ovra::surfaceFormat());
    if (!context.create())
        qFatal("No OpenGL 3.2 core context could be made");
    makeCurrent();
}

void GlContext::makeCurrent()
{
    // gl() is null when the context doesn't offer the 3.2 core functions, which counts as a
    // failure too.
    if (!context.makeCurrent(&surface) || !gl())
        qFatal("The OpenGL 3.2 core context could not be made current");
}

QOpenGLFunctions_3_2_Core* GlContext::gl() const
{
    return context.versionFunctions<QOpenGLFunctions_3_2_Core>();
}

} // namespace test
