#pragma once

#include "animation/skeletalanimation.h"
#include "core/types.h"

#include <QMatrix4x4>

#include <assimp/matrix4x4.h>

#include <memory>

struct aiScene;

namespace ovra {

/// A model file as Assimp read it. It is freed with its last holder.
using ImportedModel = std::shared_ptr<const aiScene>;

/// Reads a model file or resource; null when it can't be read or is nested too deeply. Every import
/// of the program goes through here. It needs no OpenGL context, and any thread may call it.
ImportedModel importModel(const QString& path);

/// The model's mesh of that index, with its skeleton; null when there is none.
MeshPtr loadMeshFromScene(const aiScene* scene, unsigned index);
/// All of them, in their order. Empty for null.
QList<MeshPtr> loadMeshesFromScene(const aiScene* scene);
QList<MeshPtr> loadMeshesFromFile(const QString& path);
/// Leaves both results as they are when the file can't be read.
void loadMeshesAndAnimationsFromFile(const QString& path, QList<MeshPtr>& meshes,
                                     SkeletalAnimations& animations);

/// Assimp's own split of a matrix: shear is dropped, and a mirror negates all three scales.
Transform aiMatrixToTransform(const aiMatrix4x4& matrix);
QMatrix4x4 aiMatrixToQMatrix(const aiMatrix4x4& matrix);

} // namespace ovra
