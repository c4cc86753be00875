/*
 * Counts the viewport's frames through its frameSwapped signal and reads back the one last drawn.
 */
#include "support/editor/frames.h"

#include "graphics/gpucontext.h"
#include "support/editor/input.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QtTest>

namespace test {
namespace {

/// Longer than a few frames, even on a busy machine.
constexpr int SettleMs = 250;

} // namespace

FrameCount::FrameCount(SceneViewWidget* view) : spy(view, &QOpenGLWidget::frameSwapped) {}

int FrameCount::during(int milliseconds)
{
    spy.clear();
    QTest::qWait(milliseconds);
    return spy.size();
}

bool FrameCount::keepComing(int count)
{
    spy.clear();
    // Returns as soon as the count is reached, so only a failure takes the full wait.
    return QTest::qWaitFor([&] { return spy.size() >= count; }, PATIENCE_MS);
}

bool FrameCount::settle()
{
    // One interval without a frame is enough. At most 40 waits of 250 ms are made, about 10
    // seconds.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (during(SettleMs) == 0)
            return true;
    }
    return false;
}

bool FrameCount::drewSince()
{
    return !spy.isEmpty() || spy.wait(1000);
}

QImage shownFrame(SceneViewWidget* view)
{
    view->makeCurrent();
    ovra::GlFunctions* gl = ovra::currentGl();
    // The framebuffer is in device pixels: 800 by 600 at a ratio of 2 is read as 1600 by 1200.
    const QSize size = view->size() * view->devicePixelRatio();
    QImage image(size, QImage::Format_RGBA8888);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, view->defaultFramebufferObject());
    gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    view->doneCurrent();
    // OpenGL returns the bottom row first, so the image is flipped.
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

} // namespace test
