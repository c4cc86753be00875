// MeshNode's two functions that turn a model file into nodes.

#include "animation/animation.h"
#include "graphics/mesh.h"
#include "graphics/modelimport.h"
#include "scenegraph/meshnode.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <assimp/scene.h>

namespace ovra {
namespace {

/// The names by which the model's clips and skeletons find their nodes.
QSet<QString> riggedNames(const aiScene& model)
{
    QSet<QString> names;
    for (unsigned i = 0; i < model.mNumAnimations; ++i) {
        for (unsigned n = 0; n < model.mAnimations[i]->mNumChannels; ++n)
            names.insert(model.mAnimations[i]->mChannels[n]->mNodeName.C_Str());
    }
    for (unsigned i = 0; i < model.mNumMeshes; ++i) {
        for (unsigned n = 0; n < model.mMeshes[i]->mNumBones; ++n)
            names.insert(model.mMeshes[i]->mBones[n]->mName.C_Str());
    }
    return names;
}

class TreeBuilder
{
public:
    TreeBuilder(const aiScene& model, const QString& path, const MaterialCallback& createMaterial)
        : model(model), path(path), folder(QFileInfo(path).absolutePath()),
          createMaterial(createMaterial), rigged(riggedNames(model))
    {}

    MeshNodePtr buildMeshNode(unsigned meshIndex, const QMatrix3x3& shear = {}) const
    {
        const MeshNodePtr node = MeshNode::create();
        if (!hasVertices(meshIndex))
            return node;

        node->setMesh(loadMeshFromScene(&model, meshIndex, std::nullopt, shear));
        node->meshPath = path;
        node->meshIndex = int(meshIndex);
        node->meshShear = shear;

        MeshMaterialData data;
        const unsigned materialIndex = model.mMeshes[meshIndex]->mMaterialIndex;
        if (materialIndex < model.mNumMaterials)
            extractMaterialData(model.mMaterials[materialIndex], folder, data);
        node->setMaterial(createMaterial(node->getMesh(), data));
        return node;
    }

    /// A model of one mesh is one node, which stands, turns and scales as the file places it.
    /// A shear, which the node can't hold, is baked into the mesh, unless bones move it.
    MeshNodePtr buildOnlyMesh() const
    {
        QMatrix4x4 placement;
        const aiNode* holder = findHolder(*model.mRootNode, QMatrix4x4(), placement);
        const Transform transform = Transform::fromMatrix(placement);
        const QMatrix3x3 shear =
            model.mMeshes[0]->HasBones() ? QMatrix3x3() : shearOf(placement, transform);
        const MeshNodePtr node = holder ? buildLoneMesh(*holder, shear) : buildMeshNode(0, shear);
        node->setTransform(transform);
        return node;
    }

    SceneNodePtr buildTree(const aiNode& source) const
    {
        const SceneNodePtr node =
            source.mNumMeshes == 1 ? buildLoneMesh(source) : buildGroup(source);
        node->setTransform(aiMatrixToTransform(source.mTransformation));
        node->setAttached(true);
        for (unsigned i = 0; i < source.mNumChildren; ++i)
            node->addChild(buildTree(*source.mChildren[i]), false);
        return node;
    }

private:
    bool hasVertices(unsigned meshIndex) const
    {
        return meshIndex < model.mNumMeshes && model.mMeshes[meshIndex]->HasPositions();
    }

    /// Names the node after its mesh, or else after the file's node that holds it, but never so
    /// that a clip mistakes it for another node.
    void nameAfterMesh(SceneNode& node, unsigned meshIndex, const aiNode& holder) const
    {
        if (!hasVertices(meshIndex))
            return;
        QString name = QString::fromUtf8(model.mMeshes[meshIndex]->mName.C_Str());
        if (name.isEmpty())
            name = QString::fromUtf8(holder.mName.C_Str());
        if (!name.isEmpty())
            node.setName(rigged.contains(name) ? name + " Mesh" : name);
    }

    /// The first node that shows the first mesh, and where the file puts it.
    const aiNode* findHolder(const aiNode& node, const QMatrix4x4& parent,
                             QMatrix4x4& placement) const
    {
        // Whole, so that a scale under a turn loses nothing on the way down.
        static_assert(std::is_same_v<ai_real, float>);
        const QMatrix4x4 matrix = parent * QMatrix4x4(&node.mTransformation.a1);
        const unsigned* const begin = node.mMeshes;
        const unsigned* const end = begin + node.mNumMeshes;
        if (std::find(begin, end, 0u) != end) {
            placement = matrix;
            return &node;
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i) {
            if (const aiNode* holder = findHolder(*node.mChildren[i], matrix, placement))
                return holder;
        }
        return nullptr;
    }

    MeshNodePtr buildLoneMesh(const aiNode& source, const QMatrix3x3& shear = {}) const
    {
        const MeshNodePtr node = buildMeshNode(source.mMeshes[0], shear);
        if (rigged.contains(source.mName.C_Str()))
            node->setName(source.mName.C_Str());
        else
            nameAfterMesh(*node, source.mMeshes[0], source);
        return node;
    }

    SceneNodePtr buildGroup(const aiNode& source) const
    {
        const SceneNodePtr group = SceneNode::create();
        group->setName(source.mName.C_Str());
        for (unsigned i = 0; i < source.mNumMeshes; ++i) {
            const MeshNodePtr part = buildMeshNode(source.mMeshes[i]);
            nameAfterMesh(*part, source.mMeshes[i], source);
            group->addChild(part, false);
        }
        return group;
    }

    const aiScene& model;
    const QString path;
    const QString folder;
    const MaterialCallback& createMaterial;
    const QSet<QString> rigged;
};

} // namespace

SceneNodePtr MeshNode::loadModel(const QString& path, const MaterialCallback& createMaterial,
                                 QString* failure)
{
    QString reason;
    const ImportedModel model = tryImportModel(path, reason);
    if (failure)
        *failure = reason;
    if (!model)
        return {};

    // A skeleton moves through the nodes that stand for its bones, so it needs the file's tree.
    const bool needsTree =
        model->mNumMeshes > 1 || (model->mMeshes[0]->HasBones() && model->HasAnimations());
    const TreeBuilder builder(*model, path, createMaterial);
    const SceneNodePtr top =
        needsTree ? builder.buildTree(*model->mRootNode) : SceneNodePtr(builder.buildOnlyMesh());
    top->setAttached(false);

    for (const SkeletalAnimationPtr& clip : Mesh::extractAnimations(model.get(), path)) {
        top->setAnimation(Animation::createFromSkeletalAnimation(clip));
        top->addAnimation(top->getAnimation());
    }
    top->applyDefaultPose();
    return top;
}

SceneNodePtr MeshNode::createFromAiNode(const aiScene* model, const aiNode* node,
                                        const QString& path, const MaterialCallback& createMaterial)
{
    return TreeBuilder(*model, path, createMaterial).buildTree(*node);
}

} // namespace ovra
