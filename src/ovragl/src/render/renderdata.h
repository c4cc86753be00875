#pragma once

#include "core/types.h"
#include "render/frustum.h"

#include <QColor>

namespace ovra {

/// What the passes of one frame, or of one eye, have in common.
struct RenderData
{
    /// With the scene's fog, and the frustum of the two matrices.
    static RenderData forView(const ScenePtr& scene, const QMatrix4x4& viewMatrix,
                              const QMatrix4x4& projMatrix, const QVector3D& eyePos);

    ScenePtr scene;
    Frustum frustum;
    QMatrix4x4 viewMatrix;
    QMatrix4x4 projMatrix;
    QVector3D eyePos;

    QColor fogColor;
    float fogStart = 0;
    float fogEnd = 0;
    bool fogEnabled = false;

    /// How many more times particles may cover the whole view. Hundreds of thousands of large ones
    /// would stall any graphics card, long after they have stopped adding to the picture.
    mutable float particleLayersLeft = 1000;
};

} // namespace ovra
