/*
 * Turns imported meshes and raw vertices into vertex arrays on the GPU, and works out where a
 * skinned mesh is in its current pose. For an imported mesh, MeshGeometry first derives triangles,
 * indices and bounds; the constructor then uploads the attributes, bone weights and indices, and
 * keeps the skin's data on the processor. posedBoundingSphere and posedTriangles combine that data
 * with the skeleton's bone transforms when asked, while draw leaves posing to the shaders.
 */
#include "graphics/mesh.h"

#include "animation/skeleton.h"
#include "graphics/modelimport.h"
#include "graphics/sharedfiles.h"
#include "materials/material.h"

#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

namespace ovra {
namespace {

using Location = VertexAttribLocation;

/// A value for each of the bones that can move one vertex.
using Influences = std::array<float, 4>;

QVector3D toVector(const aiVector3D& v)
{
    return {v.x, v.y, v.z};
}

GLenum glPrimitive(PrimitiveMode mode)
{
    switch (mode) {
    case PrimitiveMode::Lines:
        return GL_LINES;
    case PrimitiveMode::LineLoop:
        return GL_LINE_LOOP;
    default:
        return GL_TRIANGLES;
    }
}

// The count is tested first, because points and lines have fewer than three indices to read. One
// index out of range rejects the whole face, so later lookups by index stay within the vertices.
bool isTriangleOf(const aiMesh* mesh, const aiFace& face)
{
    return face.mNumIndices == 3
           && std::all_of(face.mIndices, face.mIndices + 3,
                          [mesh](unsigned index) { return index < mesh->mNumVertices; });
}

bool isFlat(const aiMesh* mesh)
{
    const aiVector3D* normals = mesh->mNormals;
    // The cross product of unit normals is as long as the sine of their angle, so the limit allows
    // about 0.001 radian. Opposite normals pass too. Without normals the mesh doesn't count as
    // flat.
    return normals
           && std::all_of(normals, normals + mesh->mNumVertices, [&](const aiVector3D& normal) {
                  return (normal ^ normals[0]).SquareLength() < 1e-6f;
              });
}

} // namespace

MeshGeometry::MeshGeometry(const aiMesh* mesh)
{
    if (!mesh->HasPositions())
        return;
    indices.reserve(size_t(mesh->mNumFaces) * 3);
    triangles.triangles.reserve(mesh->mNumFaces);
    for (unsigned i = 0; i < mesh->mNumFaces; ++i) {
        const aiFace& face = mesh->mFaces[i];
        if (!isTriangleOf(mesh, face))
            continue;
        const auto corner = [&](int n) { return toVector(mesh->mVertices[face.mIndices[n]]); };
        // Triangles and indices grow together, so both leave out the same faces and keep the same
        // order.
        triangles.addTriangle(corner(0), corner(1), corner(2));
        indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
    }
    boundingSphere = Mesh::calculateBoundingSphere(mesh);
    flat = isFlat(mesh);
}

Mesh::Mesh(const aiMesh* mesh) : Mesh(mesh, MeshGeometry(mesh)) {}

Mesh::Mesh(const aiMesh* mesh, MeshGeometry geometry)
{
    if (!mesh->HasPositions())
        return;

    const auto uploadVectors = [&](Location location, const aiVector3D* vectors) {
        if (vectors)
            addVertexArray(location, vectors, mesh->mNumVertices * sizeof *vectors, GL_FLOAT, 3);
    };
    uploadVectors(Location::a_pos, mesh->mVertices);
    uploadVectors(Location::a_texCoord, mesh->mTextureCoords[0]);
    uploadVectors(Location::a_texCoord1, mesh->mTextureCoords[1]);
    uploadVectors(Location::a_normal, mesh->mNormals);
    if (mesh->HasTangentsAndBitangents())
        uploadVectors(Location::a_tangent, mesh->mTangents);
    if (mesh->HasBones())
        uploadBoneWeights(mesh);

    // Uploaded before the skin takes the indices over below, as the move leaves none to upload.
    uploadIndices(geometry.indices);
    if (mesh->HasBones()) {
        skin.positions.reserve(mesh->mNumVertices);
        std::transform(mesh->mVertices, mesh->mVertices + mesh->mNumVertices,
                       std::back_inserter(skin.positions), toVector);
        skin.corners = std::move(geometry.indices);
    }
    triMesh = std::move(geometry.triangles);
    boundingSphere = geometry.boundingSphere;
    flat = geometry.flat;
}

// No index buffer is made, so its id stays 0 and draw sends the vertices in their stored order.
Mesh::Mesh(const void* data, int dataSize, int numVerts, const VertexLayout& layout)
    : elementCount(numVerts)
{
    addVertexBuffer(data, dataSize, layout);
}

MeshPtr Mesh::create(const void* data, int dataSize, int numVerts, const VertexLayout& layout)
{
    return MeshPtr::create(data, dataSize, numVerts, layout);
}

MeshPtr Mesh::loadMesh(const QString& path)
{
    const ImportedModel model = importModel(path);
    if (!model || !model->HasMeshes())
        return {};
    const MeshPtr mesh = loadMeshFromScene(model.get(), 0);
    mesh->skeletalAnimations = extractAnimations(model.get(), {});
    return mesh;
}

MeshPtr Mesh::loadStaticMesh(const QString& path)
{
    const ImportedModel model = importModel(path);
    return model && model->HasMeshes() ? MeshPtr::create(model->mMeshes[0]) : MeshPtr();
}

MeshPtr Mesh::loadShared(const QString& path)
{
    SharedFiles<Mesh> shared(path);
    MeshPtr mesh = shared.find();
    if (!mesh) {
        mesh = loadMesh(path);
        // A failed load isn't shared either, so the next call tries the file again.
        if (mesh && !mesh->hasSkeleton())
            shared.share(mesh);
    }
    return mesh;
}

// The centre is the mean of the vertices, not that of the smallest sphere, so the sphere may be
// larger than needed. Vertices at 0, 0 and 3 on a line give centre 1 and radius 2, where 1.5 would
// do.
BoundingSphere Mesh::calculateBoundingSphere(const aiMesh* mesh)
{
    if (!mesh->HasPositions())
        return {};

    // Summed in double precision, which a large mesh needs.
    aiVector3t<double> sum;
    for (unsigned i = 0; i < mesh->mNumVertices; ++i)
        sum += aiVector3t<double>(mesh->mVertices[i]);
    const aiVector3t<double> centre = sum / double(mesh->mNumVertices);

    double farthest = 0;
    for (unsigned i = 0; i < mesh->mNumVertices; ++i)
        farthest =
            std::max(farthest, (aiVector3t<double>(mesh->mVertices[i]) - centre).SquareLength());
    return {toVector(centre), float(std::sqrt(farthest))};
}

void Mesh::addVertexArray(Location location, const void* data, int dataSize, GLenum type,
                          int numComponents)
{
    // A stride of 0 tells OpenGL that the values are tightly packed.
    addVertexBuffer(data, dataSize, VertexLayout().addAttrib(location, type, numComponents, 0));
}

void Mesh::addVertexBuffer(const void* data, int dataSize, const VertexLayout& layout)
{
    VertexBuffer& buffer = vertexBuffers.emplace_back(layout);
    buffer.setData(data, dataSize);
    // The vertex array has to be bound first: it records the attributes that are set up while it
    // is.
    gl->glBindVertexArray(vao.id());
    buffer.bind();
    gl->glBindVertexArray(0);
}

// Gives a vertex the first four non-zero weights it meets, in bone order, and drops later ones
// whatever their size. The kept weights aren't scaled up: of 0.4, 0.2, 0.2, 0.1 and 0.1 the last
// is left out and the rest sum to 0.9, which posedTriangles evens out by dividing by the total.
void Mesh::uploadBoneWeights(const aiMesh* mesh)
{
    std::vector<Influences> indices(mesh->mNumVertices);
    std::vector<Influences> weights(mesh->mNumVertices);
    for (unsigned boneIndex = 0; boneIndex < mesh->mNumBones; ++boneIndex) {
        const aiBone* bone = mesh->mBones[boneIndex];
        for (unsigned i = 0; bone->mWeights && i < bone->mNumWeights; ++i) {
            const aiVertexWeight& influence = bone->mWeights[i];
            if (influence.mVertexId >= mesh->mNumVertices)
                continue;
            Influences& taken = weights[influence.mVertexId];
            // A weight of 0 marks a free slot, as the arrays start out zeroed. An influence of 0
            // therefore uses none up, and the next one overwrites it.
            const size_t slot = std::find(taken.begin(), taken.end(), 0.0f) - taken.begin();
            if (slot == taken.size())
                continue;
            taken[slot] = influence.mWeight;
            indices[influence.mVertexId][slot] = float(boneIndex);
        }
    }

    const int size = int(weights.size() * sizeof(Influences));
    addVertexArray(Location::a_boneIndices, indices.data(), size, GL_FLOAT, 4);
    addVertexArray(Location::a_boneWeights, weights.data(), size, GL_FLOAT, 4);
    skin.hasUnmovedVertices = std::any_of(weights.begin(), weights.end(), [](const Influences& w) {
        return std::all_of(w.begin(), w.end(), [](float weight) { return weight <= 0; });
    });
    skin.bones = std::move(indices);
    skin.weights = std::move(weights);
}

BoundingSphere Mesh::posedBoundingSphere() const
{
    if (!skeleton || skin.positions.empty())
        return boundingSphere;
    // A vertex lies between the places that its bones would each move it to. One without bones
    // that the shaders hold stays where it was bound.
    const QVector<QMatrix4x4>& bones = skeleton->boneTransforms;
    const int used = std::min(int(bones.size()), Skeleton::maxShaderBones);
    std::optional<BoundingSphere> bounds;
    // The bound sphere also stands in when there are no bones, so that bounds holds a value at the
    // end.
    if (skin.hasUnmovedVertices || used == 0 || used < bones.size())
        bounds = boundingSphere;
    for (int i = 0; i < used; ++i) {
        // The whole sphere is moved by each usable bone, whether or not that bone moves a vertex,
        // so the cost doesn't grow with the vertices but the result may be larger than the posed
        // mesh.
        const BoundingSphere moved = boundingSphere.transformed(bones[i]);
        bounds = bounds ? enclosing(*bounds, moved) : moved;
    }
    return *bounds;
}

TriangleMesh Mesh::posedTriangles() const
{
    if (!skeleton || skin.positions.empty())
        return triMesh;

    // As the skinning shaders blend them.
    const QVector<QMatrix4x4>& bones = skeleton->boneTransforms;
    const float used = float(std::min(int(bones.size()), Skeleton::maxShaderBones));
    std::vector<QVector3D> posed(skin.positions.size());
    for (size_t v = 0; v < posed.size(); ++v) {
        // Starts from zeros, since a default matrix is the identity and would be added to the sum.
        QMatrix4x4 blend(Qt::Uninitialized);
        blend.fill(0);
        float total = 0;
        for (size_t k = 0; k < 4; ++k) {
            const float bone = skin.bones[v][k];
            // A bone past the limit counts as weight 0, and so does a negative weight. With 0.6 on
            // bone 2 and 0.2 on a bone past the limit, total is 0.6 and the division below gives
            // bone 2's matrix in full.
            const float weight = bone < used ? std::max(skin.weights[v][k], 0.f) : 0.f;
            if (weight > 0) {
                blend += bones[int(std::max(bone, 0.f))] * weight;
                total += weight;
            }
        }
        // Without a counted weight the vertex keeps its bound place, which also avoids dividing by
        // 0.
        posed[v] = total > 0 ? (blend / total).map(skin.positions[v]) : skin.positions[v];
    }

    TriangleMesh triangles;
    triangles.triangles.reserve(skin.corners.size() / 3);
    // Adding 2 to i, rather than taking it from the unsigned size, keeps the test from wrapping
    // when there are no corners.
    for (size_t i = 0; i + 2 < skin.corners.size(); i += 3)
        triangles.addTriangle(posed[skin.corners[i]], posed[skin.corners[i + 1]],
                              posed[skin.corners[i + 2]]);
    return triangles;
}

void Mesh::uploadIndices(const std::vector<GLuint>& indices)
{
    elementCount = int(indices.size());
    indexBuffer = GpuObject(GpuObjectKind::Buffer);
    gl->glBindVertexArray(vao.id());
    // The vertex array remembers this binding, so it must be bound before, and draw finds the
    // indices without binding them again.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.id());
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
                     GL_STATIC_DRAW);
    gl->glBindVertexArray(0);
}

void Mesh::addSkeletalAnimation(const QString& name, const SkeletalAnimationPtr& animation)
{
    skeletalAnimations.insert(name, animation);
}

void Mesh::draw(GlFunctions* gl) const
{
    if (elementCount == 0)
        return;
    gl->glBindVertexArray(vao.id());
    // With an index buffer bound, the null pointer is an offset of 0 into it.
    if (indexBuffer.id())
        gl->glDrawElements(glPrimitive(primitiveMode), elementCount, GL_UNSIGNED_INT, nullptr);
    else
        gl->glDrawArrays(glPrimitive(primitiveMode), 0, elementCount);
    gl->glBindVertexArray(0);
}

void Mesh::draw(GlFunctions* gl, QOpenGLShaderProgram* program) const
{
    if (!program || !program->isLinked())
        return;
    gl->glUseProgram(program->programId());
    draw(gl);
}

void Mesh::draw(GlFunctions* gl, Material* material) const
{
    // The material itself must not be null; one without a linked program draws nothing.
    draw(gl, material->program.data());
}

} // namespace ovra
