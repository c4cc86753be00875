#pragma once

#include "core/types.h"
#include "graphics/boundingsphere.h"
#include "materials/renderstates.h"

#include <QMatrix4x4>

namespace ovra {

enum class RenderItemType { None, Mesh, ParticleSystem };

/// The record of one draw: what, where and how.
struct RenderItem : RenderStates
{
    void reset() { *this = RenderItem(); }
    void setStates(const RenderStates& states) { RenderStates::operator=(states); }

    RenderItemType type = RenderItemType::None;
    MeshPtr mesh;
    MaterialPtr material;
    /// Draws a mesh that has no material. Not owned.
    ShaderProgram* shader = nullptr;
    QWeakPointer<ParticleSystemNode> particleSystem;
    QMatrix4x4 worldMatrix;

    /// Whether it may be skipped while its sphere, in world space, is out of view.
    bool cullable = false;
    BoundingSphere boundingSphere;
};

} // namespace ovra
