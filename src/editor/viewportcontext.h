#pragma once

#include <QOpenGLWidget>
#include <QPointer>

/// The widget whose OpenGL context owns the open world's GPU objects. The viewport sets it.
inline QPointer<QOpenGLWidget> viewportGLWidget;

/// Keeps the viewport's OpenGL context current while it lives, so that meshes, textures, materials
/// and effects are made in it. Guards nest. A dialog or a repaint makes other contexts current,
/// so ask the user first and take the guard afterwards.
class ViewportContext
{
public:
    ViewportContext();
    ~ViewportContext();
    Q_DISABLE_COPY_MOVE(ViewportContext)

private:
    bool madeCurrent = false;
};
