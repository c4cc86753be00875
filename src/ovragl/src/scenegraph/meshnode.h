#pragma once

#include "graphics/meshmaterialdata.h"
#include "render/renderitem.h"
#include "scenegraph/scenenode.h"

#include <QGenericMatrix>

struct aiNode;
struct aiScene;

namespace ovra {

struct RayHit;

/// A node that shows a mesh with a material.
class MeshNode : public SceneNode
{
public:
    MeshNode();
    static MeshNodePtr create() { return MeshNodePtr::create(); }

    /// A model file as a tree that is in no scene yet, with the file's clips on its top node.
    /// A file with one mesh gives one node, which carries the place, turn and size that the file
    /// gives its mesh, unless a clip moves that mesh: through bones, or through the nodes that
    /// place it. Null when the file can't be read or has no mesh, and then failure, when given,
    /// says why.
    static SceneNodePtr loadModel(const QString& path, const MaterialCallback& createMaterial,
                                  QString* failure = nullptr);
    /// The subtree of one node of an imported model.
    static SceneNodePtr createFromAiNode(const aiScene* model, const aiNode* node,
                                         const QString& path,
                                         const MaterialCallback& createMaterial);

    /// Shows the file's first mesh, or none when it can't be read.
    void loadMesh(const QString& path);
    /// Leaves meshPath, meshIndex and meshShear as they are.
    void setMesh(const MeshPtr& mesh) { renderItem.mesh = mesh; }
    const MeshPtr& getMesh() const { return renderItem.mesh; }

    void setMaterial(const MaterialPtr& material) { renderItem.material = material; }
    const MaterialPtr& getMaterial() const { return renderItem.material; }

    /// Only stored with the node. Drawing follows the material's cull mode.
    CullMode getFaceCullingMode() const { return faceCullingMode; }
    void setFaceCullingMode(CullMode mode) { faceCullingMode = mode; }

    // These three use the stored world matrix.
    float getMaxWorldScale() const;
    /// Without a mesh, a point at the node's position. A skinned mesh's, as it is posed.
    BoundingSphere getWorldBoundingSphere() const;
    /// Appends a hit for every front face that the segment crosses, pickable or not, where the
    /// mesh is drawn.
    void rayCast(const QVector3D& segmentStart, const QVector3D& segmentEnd, QList<RayHit>& hits);

    void submitRenderItems() override;
    const RenderItem* getRenderItem() const override { return &renderItem; }

    // Where the mesh came from: the file, and its position among the file's meshes.
    QString meshPath;
    int meshIndex = 0;
    /// What of the file's placement of the mesh the node's transform can't hold, which is baked
    /// into the mesh's vertices. The identity for almost every mesh.
    QMatrix3x3 meshShear;

protected:
    /// The copy shares the mesh and the material.
    SceneNodePtr createDuplicate() const override;

private:
    RenderItem renderItem;
    CullMode faceCullingMode = CullMode::Back;
};

} // namespace ovra
