/*
 * Gathers one view's matrices, eye position and frustum with the scene's fog settings into the
 * record that the passes share.
 */
#include "render/renderdata.h"

#include "scenegraph/scene.h"

namespace ovra {

RenderData RenderData::forView(const ScenePtr& scene, const QMatrix4x4& viewMatrix,
                               const QMatrix4x4& projMatrix, const QVector3D& eyePos)
{
    RenderData data;
    data.scene = scene;
    // The view matrix acts first on a column vector, hence its place on the right.
    data.frustum.build(projMatrix * viewMatrix);
    data.viewMatrix = viewMatrix;
    data.projMatrix = projMatrix;
    data.eyePos = eyePos;
    data.fogColor = scene->fogColor;
    data.fogStart = scene->fogStart;
    data.fogEnd = scene->fogEnd;
    data.fogEnabled = scene->fogEnabled;
    return data;
}

} // namespace ovra
