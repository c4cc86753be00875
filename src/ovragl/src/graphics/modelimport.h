#pragma once

#include "animation/skeletalanimation.h"
#include "core/types.h"
#include "graphics/mesh.h"

#include <QGenericMatrix>
#include <QMatrix4x4>
#include <QStringList>

#include <assimp/matrix4x4.h>

#include <memory>
#include <optional>
#include <vector>

struct aiScene;

namespace ovra {

/// A model file as Assimp read it. It is freed with its last holder.
using ImportedModel = std::shared_ptr<const aiScene>;

/// Reads a model file or resource; null when it can't be read, is nested too deeply or has no mesh
/// with a triangle. Every import of the program goes through here. It needs no OpenGL context, and
/// any thread may call it.
///
/// The file's own unit and axes are honoured on its top node, so that a model comes in with its
/// size in metres and Y up.
ImportedModel importModel(const QString& path);
/// The same, and on failure a sentence for the user that says why.
ImportedModel tryImportModel(const QString& path, QString& failure);

/// The files that a model reads besides itself, by their absolute and clean paths.
struct ModelCompanions
{
    /// What it needs and finds: what the importer read (such as an OBJ's material library), and
    /// the images that its materials name.
    QStringList found;
    /// What it looks for in vain: the files that the importer couldn't open, and the images that
    /// its meshes are drawn with (MeshMaterialData) but that aren't there. A file that turns up at
    /// such a path is used.
    QStringList missing;
};

/// Empty when the model can't be read, and then failure, when given, says why.
ModelCompanions modelCompanions(const QString& path, QString* failure = nullptr);
/// Reads the model as tryImportModel does, and tells its companions too, at no further cost.
ImportedModel tryImportModel(const QString& path, QString& failure, ModelCompanions& companions);

/// The geometry of each of a model's meshes, worked out on the thread that imported it, so that
/// the meshes are quicker to make on the GUI thread. Each is there for one mesh: the first to be
/// made takes it.
class PreparedGeometry
{
public:
    /// Any thread may make it; after that it belongs to one.
    explicit PreparedGeometry(const aiScene* scene);

    /// That mesh's, once; nothing after that or for an index that the model lacks.
    std::optional<MeshGeometry> take(unsigned index);

private:
    std::vector<std::optional<MeshGeometry>> meshes;
};

/// The model's mesh of that index, with its skeleton; null when there is none. With geometry,
/// which must be of that mesh, the mesh needs to work out only its vertex arrays. A shear other
/// than the identity is baked into a copy of the mesh's vertices, and then geometry isn't used.
MeshPtr loadMeshFromScene(const aiScene* scene, unsigned index,
                          std::optional<MeshGeometry> geometry = std::nullopt,
                          const QMatrix3x3& shear = {});
/// All of them, in their order. Empty for null.
QList<MeshPtr> loadMeshesFromScene(const aiScene* scene);
QList<MeshPtr> loadMeshesFromFile(const QString& path);
/// Leaves both results as they are when the file can't be read.
void loadMeshesAndAnimationsFromFile(const QString& path, QList<MeshPtr>& meshes,
                                     SkeletalAnimations& animations);

/// What a placement holds that a node's position, turn and scale can't: the linear map that takes a
/// mesh into the space of a node with that transform, so that the two together place it as the
/// matrix does. The identity when there is next to none, or when the transform can't be undone.
QMatrix3x3 shearOf(const QMatrix4x4& placement, const Transform& transform);

/// Assimp's own split of a matrix: shear is dropped, and a mirror negates all three scales.
Transform aiMatrixToTransform(const aiMatrix4x4& matrix);
QMatrix4x4 aiMatrixToQMatrix(const aiMatrix4x4& matrix);

} // namespace ovra
