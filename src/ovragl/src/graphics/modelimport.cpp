#include "graphics/modelimport.h"

#include "core/paths.h"
#include "graphics/colladacheck.h"
#include "graphics/mesh.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <assimp/Importer.hpp>
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <optional>

namespace ovra {
namespace {

constexpr unsigned importFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices
                                 | aiProcess_Triangulate | aiProcess_GenNormals
                                 | aiProcess_SortByPType | aiProcess_GenUVCoords;

/// A world can't be saved with more than about twice as many levels of nodes.
constexpr int maxDepth = 500;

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

void readFile(Assimp::Importer& importer, const QString& path)
{
    if (const QByteArray mended = withDefaultBindShapes(path); !mended.isEmpty())
        importer.ReadFileFromMemory(mended.constData(), mended.size(), importFlags, "dae");
    else
        importer.ReadFile(path.toUtf8().constData(), importFlags);
}

/// Whether no node lies more than so many levels below this one.
bool fitsDepth(const aiNode& node, int levels)
{
    return levels >= 0
           && std::all_of(node.mChildren, node.mChildren + node.mNumChildren,
                          [=](const aiNode* child) { return fitsDepth(*child, levels - 1); });
}

ImportedModel readModel(const QString& path)
{
    Assimp::Importer importer;
    if (isResourcePath(path))
        readResource(importer, path);
    else if (!hasRunawayInstances(path))
        readFile(importer, path);

    const aiScene* model = importer.GetScene();
    if (!model || (model->mRootNode && !fitsDepth(*model->mRootNode, maxDepth)))
        return {};
    return ImportedModel(importer.GetOrphanedScene(), aiReleaseImport);
}

/// Assimp recurses once for each level of a file's nodes, and a level can be a dozen bytes of file.
/// Only the part of a stack that is used takes memory.
uint stackSizeFor(const QString& path)
{
    constexpr qint64 stackPerByte = 256;
    return uint(std::clamp<qint64>(QFileInfo(path).size() * stackPerByte, 8 << 20, 512 << 20));
}

} // namespace

ImportedModel importModel(const QString& path)
{
    if (isResourcePath(path))
        return readModel(path);

    std::optional<ImportedModel> model;
    const std::unique_ptr<QThread> reader(QThread::create([&] { model = readModel(path); }));
    reader->setStackSize(stackSizeFor(path));
    reader->start();
    reader->wait();
    // The system may have refused the thread.
    return model ? *model : readModel(path);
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
