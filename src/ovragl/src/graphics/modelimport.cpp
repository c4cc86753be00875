#include "graphics/modelimport.h"

#include "core/paths.h"
#include "graphics/colladacheck.h"
#include "graphics/mesh.h"
#include "graphics/meshmaterialdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/SceneCombiner.h>
#include <assimp/cimport.h>
#include <assimp/commonMetaData.h>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace ovra {
namespace {

constexpr unsigned importFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices
                                 | aiProcess_Triangulate | aiProcess_GenNormals
                                 | aiProcess_SortByPType | aiProcess_GenUVCoords;

/// A world can't be saved with more than about twice as many levels of nodes.
constexpr int maxDepth = 500;

/// How far a placement's shear may be from none and still be taken for rounding.
constexpr float shearTolerance = 1e-4f;

/// Notes every file that the importer opens for reading, and every one that it looks for in vain.
class RecordingIOSystem : public Assimp::DefaultIOSystem
{
public:
    explicit RecordingIOSystem(ModelCompanions& files) : files(files) {}

    Assimp::IOStream* Open(const char* file, const char* mode) override
    {
        Assimp::IOStream* stream = DefaultIOSystem::Open(file, mode);
        if (mode && mode[0] == 'r')
            (stream ? files.found : files.missing)
                .append(QFileInfo(QString::fromUtf8(file)).absoluteFilePath());
        return stream;
    }

private:
    ModelCompanions& files;
};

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

/// Whether any of the model's meshes has a triangle to draw; lines and points show nothing.
bool holdsTriangles(const aiScene& model)
{
    return std::any_of(model.mMeshes, model.mMeshes + model.mNumMeshes, [](const aiMesh* mesh) {
        return mesh->HasPositions()
               && std::any_of(
                   mesh->mFaces, mesh->mFaces + mesh->mNumFaces, [&](const aiFace& face) {
                       return face.mNumIndices == 3
                              && std::all_of(face.mIndices, face.mIndices + 3, [&](unsigned index) {
                                     return index < mesh->mNumVertices;
                                 });
                   });
    });
}

/// Whether no node lies more than so many levels below this one.
bool fitsDepth(const aiNode& node, int levels)
{
    return levels >= 0
           && std::all_of(node.mChildren, node.mChildren + node.mNumChildren,
                          [=](const aiNode* child) { return fitsDepth(*child, levels - 1); });
}

std::optional<double> metadataNumber(const aiMetadata* metadata, const char* key)
{
    for (unsigned i = 0; metadata && i < metadata->mNumProperties; ++i) {
        if (metadata->mKeys[i] != aiString(key))
            continue;
        const aiMetadataEntry& entry = metadata->mValues[i];
        switch (entry.mType) {
        case AI_INT32:
            return *static_cast<const int32_t*>(entry.mData);
        case AI_FLOAT:
            return *static_cast<const float*>(entry.mData);
        case AI_DOUBLE:
            return *static_cast<const double*>(entry.mData);
        default:
            return {};
        }
    }
    return {};
}

/// The turn from the file's axes to ours, where they are stated: which of the file's axes is
/// right, up and towards the viewer. The identity otherwise.
aiMatrix4x4 axesOf(const aiMetadata* metadata)
{
    const char* names[3][2] = {
        {"CoordAxis", "CoordAxisSign"}, {"UpAxis", "UpAxisSign"}, {"FrontAxis", "FrontAxisSign"}};
    aiMatrix4x4 turn;
    turn.a1 = turn.b2 = turn.c3 = 0;
    int used = 0;
    for (int row = 0; row < 3; ++row) {
        const auto axis = metadataNumber(metadata, names[row][0]);
        const auto sign = metadataNumber(metadata, names[row][1]);
        if (!axis || !sign || *axis < 0 || *axis > 2 || std::abs(*sign) != 1)
            return {};
        used |= 1 << int(*axis);
        turn[row][int(*axis)] = ai_real(*sign);
    }
    return used == 7 ? turn : aiMatrix4x4();
}

/// An FBX file states its unit in centimetres, and its axes, but Assimp applies neither.
/// A Collada file's unit and up axis Assimp puts on the top node itself.
void honourUnitAndAxes(aiScene& model)
{
    aiString format;
    if (!model.mRootNode || !model.mMetaData
        || !model.mMetaData->Get(AI_METADATA_SOURCE_FORMAT, format)
        || !QString::fromUtf8(format.C_Str()).contains("FBX"))
        return;

    constexpr double centimetresPerMetre = 100;
    const double unit = metadataNumber(model.mMetaData, "UnitScaleFactor").value_or(1);
    const ai_real metres =
        std::isfinite(unit) && unit > 0 ? ai_real(unit / centimetresPerMetre) : ai_real(0.01);
    aiMatrix4x4 scale;
    aiMatrix4x4::Scaling(aiVector3D(metres), scale);
    model.mRootNode->mTransformation =
        axesOf(model.mMetaData) * scale * model.mRootNode->mTransformation;
}

QString explain(const QString& path, const QString& importerError)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return "The file doesn't exist, or can't be opened.";
    const QString detail = importerError.trimmed();
    QString reason = "It is damaged, or in a format or version that can't be read";
    if (file.suffix().compare("blend", Qt::CaseInsensitive) == 0) {
        reason = "Only .blend files of older versions can be read. Export the model as FBX, "
                 "Collada or OBJ instead";
    }
    return detail.isEmpty() ? reason + '.' : QString("%1 (%2).").arg(reason, detail);
}

ImportedModel readModel(const QString& path, QString& failure, ModelCompanions* filesRead)
{
    Assimp::Importer importer;
    // Otherwise a file without a mesh gets a made-up one that draws its nodes as spikes.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    if (filesRead)
        importer.SetIOHandler(new RecordingIOSystem(*filesRead));
    if (isResourcePath(path)) {
        readResource(importer, path);
    } else if (hasRunawayInstances(path)) {
        failure = "Its nodes repeat each other without end.";
        return {};
    } else {
        readFile(importer, path);
    }

    // Taking the scene forgets the error.
    const QString error = QString::fromUtf8(importer.GetErrorString());
    aiScene* model = importer.GetOrphanedScene();
    if (!model) {
        failure = explain(path, error);
        return {};
    }
    const ImportedModel result(model, aiReleaseImport);
    if (model->mRootNode && !fitsDepth(*model->mRootNode, maxDepth)) {
        failure = QString("Its nodes are nested more than %1 levels deep.").arg(maxDepth);
        return {};
    }
    if (!model->mRootNode || !holdsTriangles(*model)) {
        failure = "It holds no mesh.";
        return {};
    }
    placeBindShapes(path, *model);
    honourUnitAndAxes(*model);
    return result;
}

/// Assimp recurses once for each level of a file's nodes, and a level can be a dozen bytes of file.
/// Only the part of a stack that is used takes memory.
uint stackSizeFor(const QString& path)
{
    constexpr qint64 stackPerByte = 256;
    return uint(std::clamp<qint64>(QFileInfo(path).size() * stackPerByte, 8 << 20, 512 << 20));
}

ImportedModel importOnBigStack(const QString& path, QString* failure, ModelCompanions* filesRead)
{
    QString reason;
    const auto finish = [&](const ImportedModel& model) {
        if (failure)
            *failure = model ? QString() : reason;
        return model;
    };
    if (isResourcePath(path))
        return finish(readModel(path, reason, filesRead));

    std::optional<ImportedModel> model;
    const std::unique_ptr<QThread> reader(
        QThread::create([&] { model = readModel(path, reason, filesRead); }));
    reader->setStackSize(stackSizeFor(path));
    reader->start();
    reader->wait();
    // The system may have refused the thread.
    return finish(model ? *model : readModel(path, reason, filesRead));
}

/// The mesh with the shear applied to its vertices and, as surfaces take them, to its normals and
/// tangents.
std::unique_ptr<aiMesh> shearedCopy(const aiMesh& mesh, const QMatrix3x3& shear)
{
    aiMesh* copy = nullptr;
    Assimp::SceneCombiner::Copy(&copy, &mesh);
    std::unique_ptr<aiMesh> result(copy);

    const QMatrix4x4 map(shear);
    const QMatrix3x3 normalMap = map.normalMatrix();
    const auto apply = [&](aiVector3D* vectors, const auto& transform) {
        for (unsigned i = 0; vectors && i < copy->mNumVertices; ++i) {
            const QVector3D v = transform(QVector3D(vectors[i].x, vectors[i].y, vectors[i].z));
            vectors[i] = {v.x(), v.y(), v.z()};
        }
    };
    const auto direction = [&](const QVector3D& v) { return map.mapVector(v).normalized(); };
    apply(copy->mVertices, [&](const QVector3D& v) { return map.map(v); });
    apply(copy->mTangents, direction);
    apply(copy->mBitangents, direction);
    apply(copy->mNormals, [&](const QVector3D& v) {
        QVector3D normal;
        for (int row = 0; row < 3; ++row)
            normal[row] =
                normalMap(row, 0) * v.x() + normalMap(row, 1) * v.y() + normalMap(row, 2) * v.z();
        return normal.normalized();
    });
    return result;
}

/// What the model read besides itself, and the images that its materials name, found or not.
ModelCompanions companionsOf(const aiScene& model, const QString& path, ModelCompanions looked)
{
    const QString folder = QFileInfo(path).absolutePath();
    // As materials resolve them: always from the model's folder.
    const auto pathOf = [&](const aiString& texture) {
        return QDir::cleanPath(folder + '/'
                               + QString::fromUtf8(texture.C_Str()).replace('\\', '/'));
    };
    for (unsigned i = 0; i < model.mNumMaterials; ++i) {
        const aiMaterial& material = *model.mMaterials[i];
        for (int type = aiTextureType_NONE; type <= AI_TEXTURE_TYPE_MAX; ++type) {
            const auto textureType = aiTextureType(type);
            for (unsigned n = 0; n < material.GetTextureCount(textureType); ++n) {
                aiString texture;
                material.GetTexture(textureType, n, &texture);
                const QString file = pathOf(texture);
                if (QFileInfo(file).isFile())
                    looked.found.append(file);
                // Only the first of each kind that materials are drawn with is looked for, and
                // "*1" names a picture inside the model by its index.
                else if (n == 0 && texture.C_Str()[0] != '*'
                         && std::count(drawnTextures.begin(), drawnTextures.end(), textureType))
                    looked.missing.append(file);
            }
        }
    }

    // Each once, and the model not among them.
    const QString self = QFileInfo(path).absoluteFilePath();
    const auto once = [&](const QStringList& files, bool found) {
        QStringList result;
        for (const QString& file : files) {
            const QString clean = QDir::cleanPath(file);
            if (clean != self && QFileInfo(clean).isFile() == found && !result.contains(clean))
                result.append(clean);
        }
        return result;
    };
    return {once(looked.found, true), once(looked.missing, false)};
}

} // namespace

ImportedModel importModel(const QString& path)
{
    return importOnBigStack(path, nullptr, nullptr);
}

ImportedModel tryImportModel(const QString& path, QString& failure)
{
    return importOnBigStack(path, &failure, nullptr);
}

ModelCompanions modelCompanions(const QString& path, QString* failure)
{
    QString reason;
    ModelCompanions companions;
    tryImportModel(path, reason, companions);
    if (failure)
        *failure = reason;
    return companions;
}

ImportedModel tryImportModel(const QString& path, QString& failure, ModelCompanions& companions)
{
    ModelCompanions looked;
    const ImportedModel model = importOnBigStack(path, &failure, &looked);
    companions = model ? companionsOf(*model, path, looked) : ModelCompanions();
    return model;
}

PreparedGeometry::PreparedGeometry(const aiScene* scene)
{
    for (unsigned i = 0; scene && i < scene->mNumMeshes; ++i)
        meshes.emplace_back(std::in_place, scene->mMeshes[i]);
}

std::optional<MeshGeometry> PreparedGeometry::take(unsigned index)
{
    if (index >= meshes.size())
        return {};
    return std::exchange(meshes[index], std::nullopt);
}

MeshPtr loadMeshFromScene(const aiScene* scene, unsigned index,
                          std::optional<MeshGeometry> geometry, const QMatrix3x3& shear)
{
    if (!scene || index >= scene->mNumMeshes)
        return {};
    const aiMesh* source = scene->mMeshes[index];
    // The imported model may serve other meshes too, so a copy is sheared.
    std::unique_ptr<aiMesh> sheared;
    if (!shear.isIdentity()) {
        sheared = shearedCopy(*source, shear);
        source = sheared.get();
        geometry.reset();
    }
    const auto mesh =
        geometry ? MeshPtr::create(source, std::move(*geometry)) : MeshPtr::create(source);
    mesh->setSkeleton(Mesh::extractSkeleton(source, scene));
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

QMatrix3x3 shearOf(const QMatrix4x4& placement, const Transform& transform)
{
    bool invertible = false;
    const QMatrix4x4 rest = transform.toMatrix().inverted(&invertible) * placement;
    const QMatrix3x3 shear = rest.toGenericMatrix<3, 3>();
    const QMatrix3x3 none;
    for (int row = 0; invertible && row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (std::abs(shear(row, column) - none(row, column)) > shearTolerance)
                return shear;
        }
    }
    return none;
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
