#pragma once

// The nodes that a user can add, and the world that every new one starts as. All of it needs a
// current OpenGL context, and none of it a window.

#include "core/types.h"

#include <QVector3D>

namespace ovra {
enum class LightType;
}

enum class Primitive { Plane, Ground, Cone, Cube, Torus, Sphere, Cylinder };

/// It has no material yet.
ovra::MeshNodePtr createPrimitive(Primitive primitive);
ovra::LightNodePtr createLight(ovra::LightType type);
ovra::SceneNodePtr createEmpty();
ovra::ViewerNodePtr createViewer();
ovra::ParticleSystemNodePtr createParticleSystem();

/// A model file with its materials, or null when it can't be read, and then failure, when given,
/// says why. Its skeletal animations name the file relative to the world's folder.
ovra::SceneNodePtr createModel(const QString& path, const QString& worldFolder,
                               QString* failure = nullptr);

/// Gives a mesh node without a material the default one, and leaves every other node alone.
void ensureMaterial(const ovra::SceneNodePtr& node);

/// Where a new node goes: a little below the middle of what the camera sees.
QVector3D placeInFrontOf(const ovra::SceneNode& camera);

/// A tiled ground, a directional light and a point light.
ovra::ScenePtr createDefaultWorld();
