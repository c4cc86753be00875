/*
 * Sets up the engine's objects once the OpenGL context exists, then draws frame after frame from a
 * timer. Each frame frees released GPU objects, then updates, then renders.
 */
#include "render/extras/renderwidget.h"

#include "graphics/extras/resourcecache.h"
#include "graphics/renderdevice.h"
#include "graphics/spriterenderer.h"

#include <QTimer>

namespace ovra {

RenderWidget::RenderWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    QSurfaceFormat format = surfaceFormat();
    format.setDepthBufferSize(32);
    format.setSamples(1);
    // Has to happen before the widget's context is made.
    setFormat(format);

    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

RenderWidget::~RenderWidget()
{
    // The members free their GPU objects next.
    makeCurrent();
}

void RenderWidget::initializeGL()
{
    // Must come before any gl call below.
    initializeOpenGLFunctions();
    renderDevice = RenderDevice::create();
    resourceCache = ResourceCache::create(renderDevice);
    spriteRenderer = SpriteRenderer::create(renderDevice);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    renderDevice->setViewport(geometry());
    start();

    auto* timer = new QTimer(this);
    // Picks the repaint without arguments, not the update that takes seconds.
    connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // With no interval set, it fires whenever the event loop is idle.
    timer->start();
    // Started last, so the first step leaves out the time spent in start.
    elapsedTimer.start();
}

void RenderWidget::paintGL()
{
    const float dt = float(elapsedTimer.nsecsElapsed()) / 1e9f;
    elapsedTimer.restart();

    GpuContext::current()->freeReleasedObjects();
    update(dt);
    render();
}

} // namespace ovra
