#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_2_Core>

namespace test {

/// An OpenGL 3.2 core context without a window, current from its construction on.
/// A machine that can't give one fails the test program.
class GlContext
{
public:
    GlContext();

    void makeCurrent();
    void doneCurrent() { context.doneCurrent(); }

    QOpenGLFunctions_3_2_Core* gl() const;

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
};

} // namespace test
