#pragma once

#include "animation/skeletalanimation.h"
#include "graphics/boundingsphere.h"
#include "graphics/trianglemesh.h"
#include "graphics/vertexbuffer.h"

#include <array>

class QOpenGLShaderProgram;
struct aiMesh;
struct aiScene;

namespace ovra {

enum class PrimitiveMode { Triangles, Lines, LineLoop };

/// What a mesh works out from an imported one besides its vertex arrays. It needs no OpenGL, so
/// the thread that imported the model can make it while other files are still being read.
struct MeshGeometry
{
    MeshGeometry() = default;
    explicit MeshGeometry(const aiMesh* mesh);

    /// For picking.
    TriangleMesh triangles;
    /// Three for each triangle that refers to existing vertices; the rest are left out.
    std::vector<GLuint> indices;
    BoundingSphere boundingSphere;
    bool flat = false;
};

/// Geometry on the GPU. It is made, and can be drawn, only while its context is current.
class Mesh
{
public:
    explicit Mesh(const aiMesh* mesh);
    /// The same, with the geometry already worked out from that mesh.
    Mesh(const aiMesh* mesh, MeshGeometry geometry);
    /// From interleaved vertices. Such a mesh has no bounds and can't be picked.
    Mesh(const void* data, int dataSize, int numVerts, const VertexLayout& layout);
    static MeshPtr create(const void* data, int dataSize, int numVerts, const VertexLayout& layout);

    /// The first mesh of a model file or resource, with its skeleton and animations; null when
    /// there is none.
    static MeshPtr loadMesh(const QString& path);
    /// The same, without skeleton and animations.
    static MeshPtr loadStaticMesh(const QString& path);
    /// Like loadMesh, but callers in one context get the same mesh while its file is unchanged.
    /// Skinned meshes aren't shared, as each has a pose of its own.
    static MeshPtr loadShared(const QString& path);

    /// Null for a mesh without bones.
    static SkeletonPtr extractSkeleton(const aiMesh* mesh, const aiScene* scene);
    /// Every clip of the model, with its keys in seconds.
    static SkeletalAnimations extractAnimations(const aiScene* scene, const QString& source);
    static BoundingSphere calculateBoundingSphere(const aiMesh* mesh);

    /// Uploads one attribute, tightly packed, into a buffer of its own.
    void addVertexArray(VertexAttribLocation location, const void* data, int dataSize, GLenum type,
                        int numComponents);

    PrimitiveMode getPrimitiveMode() const { return primitiveMode; }
    /// The vertices that a draw sends, indexed or not.
    int getElementCount() const { return elementCount; }
    void setPrimitiveMode(PrimitiveMode mode) { primitiveMode = mode; }

    bool hasSkeleton() const { return !skeleton.isNull(); }
    const SkeletonPtr& getSkeleton() const { return skeleton; }
    void setSkeleton(const SkeletonPtr& newSkeleton) { skeleton = newSkeleton; }

    bool hasSkeletalAnimations() const { return !skeletalAnimations.isEmpty(); }
    SkeletalAnimations getSkeletalAnimations() const { return skeletalAnimations; }
    void addSkeletalAnimation(const QString& name, const SkeletalAnimationPtr& animation);

    /// Draws with the program in use. Uniforms, textures and states are the caller's to set.
    void draw(GlFunctions* gl) const;
    void draw(GlFunctions* gl, QOpenGLShaderProgram* program) const;
    void draw(GlFunctions* gl, Material* material) const;

    /// In the mesh's own space, as it was bound. A skinned mesh is somewhere else while posed.
    BoundingSphere boundingSphere;
    TriangleMesh triMesh;
    /// A sheet without thickness, like the plane: all its normals lie on one line.
    bool flat = false;

    /// Holds the mesh as its skeleton's current pose moves it: cheap enough for every frame.
    BoundingSphere posedBoundingSphere() const;
    /// The triangles as the skeleton's current pose moves them, the way the skinning shaders do.
    /// Without a skeleton, a copy of triMesh. It takes a pass over the vertices: for a click.
    TriangleMesh posedTriangles() const;

private:
    void addVertexBuffer(const void* data, int dataSize, const VertexLayout& layout);
    void uploadBoneWeights(const aiMesh* mesh);
    void uploadIndices(const std::vector<GLuint>& indices);

    GlFunctions* gl = currentGl();
    GpuObject vao{GpuObjectKind::VertexArray};
    std::vector<VertexBuffer> vertexBuffers;
    GpuObject indexBuffer;
    int elementCount = 0;
    PrimitiveMode primitiveMode = PrimitiveMode::Triangles;

    SkeletonPtr skeleton;
    SkeletalAnimations skeletalAnimations;

    /// What posing on the processor needs of a mesh with bones: each vertex's place, its bones
    /// and their weights, and the vertices of each triangle of triMesh.
    struct Skin
    {
        std::vector<QVector3D> positions;
        std::vector<std::array<float, 4>> bones;
        std::vector<std::array<float, 4>> weights;
        std::vector<GLuint> corners;
        /// Whether a vertex has no bone, and so stays where it was bound.
        bool hasUnmovedVertices = false;
    };
    Skin skin;
};

} // namespace ovra
