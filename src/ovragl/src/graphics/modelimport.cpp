#include "graphics/modelimport.h"

#include "core/paths.h"
#include "graphics/mesh.h"

#include <QFile>
#include <QFileInfo>

#include <assimp/Importer.hpp>
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace ovra {
namespace {

constexpr unsigned importFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices
                                 | aiProcess_Triangulate | aiProcess_GenNormals
                                 | aiProcess_SortByPType | aiProcess_GenUVCoords;

void readResource(Assimp::Importer& importer, const QString& path)
{
    QFile file(path.mid(path.indexOf(':')));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // By its content alone, an OBJ file that starts with a long comment isn't recognised.
    const QByteArray formatHint = QFileInfo(file).suffix().toUtf8();
    const QByteArray bytes = file.readAll();
    importer.ReadFileFromMemory(bytes.constData(), bytes.size(), importFlags, formatHint);
}

} // namespace

ImportedModel importModel(const QString& path)
{
    Assimp::Importer importer;
    if (isResourcePath(path))
        readResource(importer, path);
    else
        importer.ReadFile(path.toUtf8().constData(), importFlags);

    if (!importer.GetScene())
        return {};
    return ImportedModel(importer.GetOrphanedScene(), aiReleaseImport);
}

MeshPtr loadMeshFromScene(const aiScene* scene, unsigned index)
{
    if (!scene || index >= scene->mNumMeshes)
        return {};
    const auto mesh = MeshPtr::create(scene->mMeshes[index]);
    mesh->setSkeleton(Mesh::extractSkeleton(scene->mMeshes[index], scene));
    return mesh;
}

QList<MeshPtr> loadMeshesFromScene(const aiScene* scene)
{
    QList<MeshPtr> meshes;
    for (unsigned i = 0; scene && i < scene->mNumMeshes; ++i)
        meshes.append(loadMeshFromScene(scene, i));
    return meshes;
}

QList<MeshPtr> loadMeshesFromFile(const QString& path)
{
    return loadMeshesFromScene(importModel(path).get());
}

void loadMeshesAndAnimationsFromFile(const QString& path, QList<MeshPtr>& meshes,
                                     SkeletalAnimations& animations)
{
    if (const ImportedModel model = importModel(path)) {
        meshes = loadMeshesFromScene(model.get());
        animations = Mesh::extractAnimations(model.get(), path);
    }
}

Transform aiMatrixToTransform(const aiMatrix4x4& matrix)
{
    aiVector3D scale;
    aiQuaternion rot;
    aiVector3D pos;
    matrix.Decompose(scale, rot, pos);
    return {{pos.x, pos.y, pos.z},
            QQuaternion(rot.w, rot.x, rot.y, rot.z).normalized(),
            {scale.x, scale.y, scale.z}};
}

QMatrix4x4 aiMatrixToQMatrix(const aiMatrix4x4& matrix)
{
    return aiMatrixToTransform(matrix).toMatrix();
}

} // namespace ovra
