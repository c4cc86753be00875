/*
 * Looks up model files by path and makes their meshes and clips on demand. Both getters go through
 * cacheModelFile, which finds a model once and keeps the result, even an empty one.
 */
#include "io/modelcache.h"

#include "core/assetmanager.h"
#include "core/paths.h"
#include "graphics/mesh.h"
#include "graphics/modelimport.h"

#include <tuple>
#include <utility>

using namespace ovra;

namespace {

/// The model, and the geometry prepared for it if there is any.
std::pair<ImportedModel, std::shared_ptr<PreparedGeometry>> findModel(const QString& path)
{
    if (path.isEmpty() || isResourcePath(path))
        return {};
    if (const AssetPtr asset = AssetManager::getAssetByPath(path)) {
        // An asset that holds no imported model falls through to reading the file.
        if (const auto* imported = asset->getValue().value<AssimpObject*>())
            return {imported->scene, imported->geometry};
    }
    return {importModel(path), nullptr};
}

} // namespace

MeshPtr ModelCache::getMesh(const QString& path, int index, const QMatrix3x3& shear)
{
    if (index < 0)
        return {};
    Model& model = cacheModelFile(path);
    MeshKey key{index, {}};
    shear.copyDataTo(key.second.data());
    MeshPtr& mesh = model.meshes[key];
    // The geometry was worked out without a shear.
    const bool prepared = model.geometry && shear.isIdentity();
    // A skinned mesh is made anew at each call and replaces the one in the map, while an unskinned
    // one is made once for its index and shear.
    if (!mesh || mesh->hasSkeleton())
        mesh = loadMeshFromScene(model.scene.get(), index,
                                 prepared ? model.geometry->take(index) : std::nullopt, shear);
    return mesh;
}

SkeletalAnimationPtr ModelCache::getSkeletalAnimation(const QString& path, const QString& name)
{
    Model& model = cacheModelFile(path);
    if (!model.scene)
        return {};
    if (!model.animations)
        model.animations = Mesh::extractAnimations(model.scene.get(), path);
    return model.animations->value(name);
}

ModelCache::Model& ModelCache::cacheModelFile(const QString& path)
{
    // A failed import isn't tried again. References to entries stay valid, since a std::map
    // doesn't move them when it grows.
    const auto [entry, isNew] = models.try_emplace(path);
    if (isNew)
        std::tie(entry->second.scene, entry->second.geometry) = findModel(path);
    return entry->second;
}
