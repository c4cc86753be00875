#pragma once

#include "animation/skeletalanimation.h"

#include <QGenericMatrix>

#include <array>
#include <map>
#include <memory>
#include <optional>

struct aiScene;

namespace ovra {
class PreparedGeometry;
}

/// The meshes and clips of model files while one world is read, each made once and only if it is
/// used. A model comes from the asset list or, if it isn't there because it lies outside the
/// world's folder or has a suffix that the list doesn't know, from its file. Paths are absolute.
class ModelCache
{
public:
    /// Null when the model has no such mesh. Skinned meshes aren't shared: each holds a pose.
    /// Nodes share a mesh only with the same shear baked into it.
    ovra::MeshPtr getMesh(const QString& path, int index, const QMatrix3x3& shear = {});
    /// Null when the model has no such clip.
    ovra::SkeletalAnimationPtr getSkeletalAnimation(const QString& path, const QString& name);

private:
    /// A mesh's index in its model, and the shear baked into it.
    using MeshKey = std::pair<int, std::array<float, 9>>;

    struct Model
    {
        std::shared_ptr<const aiScene> scene;
        std::shared_ptr<ovra::PreparedGeometry> geometry;
        std::map<MeshKey, ovra::MeshPtr> meshes;
        std::optional<ovra::SkeletalAnimations> animations;
    };

    Model& cacheModelFile(const QString& path);

    std::map<QString, Model> models;
};
