#pragma once

#include "core/types.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions_3_2_Core>
#include <QOpenGLWidget>

namespace ovra {

class ResourceCache;

/// A ready-made OpenGL widget for programs that are built on the engine. It repaints itself as
/// often as it can; a subclass fills in start, update and render.
class RenderWidget : public QOpenGLWidget, protected QOpenGLFunctions_3_2_Core
{
public:
    explicit RenderWidget(QWidget* parent = nullptr);
    ~RenderWidget() override;

protected:
    void initializeGL() override;
    void paintGL() override;

    /// Once, when the context and the objects below are ready.
    virtual void start() {}
    /// Before each render, with the seconds since the last.
    virtual void update(float /*dt*/) {}
    virtual void render() {}

    /// Its viewport is the widget's first geometry, and doesn't follow a resize.
    RenderDevicePtr renderDevice;
    QSharedPointer<ResourceCache> resourceCache;
    SpriteRendererPtr spriteRenderer;

private:
    QElapsedTimer elapsedTimer;
};

} // namespace ovra
