#pragma once

#include "common/output.h"
#include "core/types.h"
#include "editor/nodefactory.h"
#include "io/editordata.h"
#include "materials/custommaterial.h"
#include "meshes/shape.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"

namespace art {

/// A sample world while it is composed: its scene, its folder and the editor's view of it.
/// It needs a current OpenGL context for as long as it lives.
class World
{
public:
    explicit World(const QString& folder);

    /// Writes bytes or an image into the world's folder, and gives the file's absolute path.
    template <typename Contents>
    QString addFile(const QString& path, const Contents& contents) const
    {
        OutputFolder(folder).write(path, contents);
        return folder + '/' + path;
    }
    /// Writes the shape into the Models folder, and gives the file's absolute path.
    QString addModel(const QString& name, const Shape& shape) const;

    /// Shows one of the built-in skies, with no fog in front of it.
    void setSky(const QString& name, const QString& suffix);
    void setView(const QVector3D& from, const QVector3D& target);

    const QString folder;
    const ovra::ScenePtr scene;
    const ovra::SceneNodePtr root;
    EditorData view;
};

// The four samples.
void composeMatcaps(World& world);
void composeParticles(World& world);
void composeSkeletalAnimation(World& world);
void composeWorldBackground(World& world);

/// Names the node and hangs it below the parent.
template <typename NodePtr>
NodePtr add(const ovra::SceneNodePtr& parent, const QString& name, const NodePtr& node,
            const QVector3D& position = {}, const QVector3D& scale = {1, 1, 1})
{
    node->setName(name);
    node->setLocalPos(position);
    node->setLocalScale(scale);
    parent->addChild(node, false);
    return node;
}

/// A cylinder whose top is at that height above the parent.
ovra::MeshNodePtr addDisc(const ovra::SceneNodePtr& parent, const QString& name,
                          const ovra::MaterialPtr& material, float radius, float top,
                          float thickness);
/// A directional light that shines from there towards the origin. The last one casts the shadows.
void addSun(World& world, const QString& name, const QVector3D& from, const QColor& color,
            float intensity);

ovra::MeshNodePtr mesh(Primitive primitive, const ovra::MaterialPtr& material);
ovra::MeshNodePtr mesh(const QString& modelPath, const ovra::MaterialPtr& material);
ovra::LightNodePtr lamp(const QColor& color, float intensity, float distance);

ovra::CustomMaterialPtr painted(const QColor& color);
/// By the name of the preset's file.
ovra::CustomMaterialPtr preset(const QString& name, float textureScale = 1);

constexpr QVector3D all(float value)
{
    return {value, value, value};
}

/// The point on a level circle at that share of a full turn from +Z.
QVector3D around(float turns, float radius, float height = 0);
/// A sine that repeats once for each whole number.
float wave(float turns);

/// Keys a property in the node's looping clip, in equal steps. The function gets the share of the
/// loop that has passed. A loop's length must divide those of the loops above it, which restart it.
void key(ovra::SceneNode& node, const QString& property, float seconds, int steps,
         const std::function<QVector3D(float)>& valueAt);
void keyNumber(ovra::SceneNode& node, const QString& property, float seconds, int steps,
               const std::function<float(float)>& valueAt);
/// Turns the node steadily, by that many degrees about each axis in a loop.
void spin(ovra::SceneNode& node, float seconds, const QVector3D& degrees,
          const QVector3D& start = {});

} // namespace art
