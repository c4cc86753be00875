#pragma once

#include "graphics/gpucontext.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace art {

/// An OpenGL context without a window, for the tools that draw with the engine. It is current for
/// as long as it lives. A machine that can't give one ends the tool.
class OffscreenContext
{
public:
    OffscreenContext()
    {
        m_surface.setFormat(ovra::surfaceFormat());
        m_surface.create();
        m_context.setFormat(ovra::surfaceFormat());
        if (!m_context.create() || !m_context.makeCurrent(&m_surface))
            qFatal("This tool needs OpenGL 3.2");
    }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};

} // namespace art
