#pragma once

#include "core/types.h"

#include <QImage>

namespace art {

/// Photographs one mesh at a time with the engine, under fixed lights. It needs a current OpenGL
/// context for as long as it lives.
class Studio
{
public:
    Studio();

    /// A square, anti-aliased picture on a transparent background, in which a sphere of `radius`
    /// around the origin just fits.
    QImage photograph(const QString& meshPath, const ovra::MaterialPtr& material, float radius,
                      int size);

private:
    QImage render(const QColor& background, int size);

    ovra::ScenePtr m_scene;
    ovra::MeshNodePtr m_subject;
    ovra::SceneRendererPtr m_renderer;
};

} // namespace art
