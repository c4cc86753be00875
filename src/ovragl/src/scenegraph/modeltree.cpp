// MeshNode's two functions that turn a model file into nodes.

#include "animation/animation.h"
#include "animation/skeletalanimation.h"
#include "graphics/mesh.h"
#include "graphics/modelimport.h"
#include "scenegraph/meshnode.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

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

/// Whether a clip's channel for the node puts it anywhere but where the file does. From key to
/// key it goes straight, so the keys tell. Suites may key every object, also those that stay.
bool moves(const BoneChannel& channel, const aiNode& node)
{
    const QMatrix4x4 rest(&node.mTransformation.a1);
    // Rounding grows with the numbers, which a file in centimetres makes large.
    const float* const restValues = rest.constData();
    const float largest = std::abs(*std::max_element(
        restValues, restValues + 16, [](float a, float b) { return std::abs(a) < std::abs(b); }));
    const float tolerance = 1e-5f * std::max(1.f, largest);

    std::vector<double> times{0};
    const auto addTimes = [&](const auto& curve) {
        for (const auto& key : curve.keys)
            times.push_back(key->time);
    };
    addTimes(channel.position);
    addTimes(channel.rotation);
    addTimes(channel.scale);
    return std::any_of(times.cbegin(), times.cend(), [&](double time) {
        const QMatrix4x4 posed = channel.sample(float(time)).toMatrix();
        for (int i = 0; i < 16; ++i) {
            if (!(std::abs(posed.constData()[i] - restValues[i]) <= tolerance))
                return true;
        }
        return false;
    });
}

class TreeBuilder
{
public:
    TreeBuilder(const aiScene& model, const QString& path, const MaterialCallback& createMaterial,
                const SkeletalAnimations& clips = {})
        : model(model), path(path), folder(QFileInfo(path).absolutePath()),
          createMaterial(createMaterial), clips(clips), rigged(riggedNames(model)),
          shared(sharedMeshes(model))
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

    /// Whether the model can be one node: one node shows its one mesh, once, and no clip moves
    /// it. Objects that share a mesh, as a linked duplicate does, are each a node of their own. A
    /// clip moves a skin through the nodes that stand for its bones, and any mesh through the
    /// nodes above it, each in its own parent's space; folded into one node, with the file's unit
    /// and axes, they would lose each other.
    bool isOneNode() const
    {
        if (model.mNumMeshes != 1 || shared[0])
            return false;
        if (model.mMeshes[0]->HasBones())
            return clips.isEmpty();
        QMatrix4x4 placement;
        for (const aiNode* node = findHolder(*model.mRootNode, QMatrix4x4(), placement); node;
             node = node->mParent) {
            for (const SkeletalAnimationPtr& clip : clips) {
                const auto channel = clip->boneChannels.value(node->mName.C_Str());
                if (channel && moves(*channel, *node))
                    return false;
            }
        }
        return true;
    }

    /// A model of one mesh is one node, which stands, turns and scales as the file places it.
    /// A shear, which the node can't hold, is baked into the mesh, unless bones move it. The node
    /// is named after its mesh, so that a clip which keys the file's nodes where they stand
    /// doesn't find it.
    MeshNodePtr buildOnlyMesh() const
    {
        QMatrix4x4 placement;
        const aiNode* holder = findHolder(*model.mRootNode, QMatrix4x4(), placement);
        const Transform transform = Transform::fromMatrix(placement);
        const QMatrix3x3 shear =
            model.mMeshes[0]->HasBones() ? QMatrix3x3() : shearOf(placement, transform);
        const MeshNodePtr node = buildMeshNode(0, shear);
        if (holder)
            nameAfterMesh(*node, 0, *holder);
        node->setTransform(transform);
        return node;
    }

    /// The file's node and those below it. A node stands, turns and scales as its matrix says.
    /// What that can't hold, a shear, is baked into its meshes and handed down to the nodes below,
    /// so that each mesh lies where the file puts it, unless a clip or a skeleton moves the node:
    /// those write the node's own matrix, and so take the file's at rest.
    SceneNodePtr buildTree(const aiNode& source, const QMatrix3x3& above = {}) const
    {
        Transform transform = aiMatrixToTransform(source.mTransformation);
        QMatrix3x3 shear;
        if (!rigged.contains(source.mName.C_Str())) {
            // Whole, as the file states it, and under what the nodes above left over.
            static_assert(std::is_same_v<ai_real, float>);
            const QMatrix4x4 matrix = QMatrix4x4(above) * QMatrix4x4(&source.mTransformation.a1);
            if (!above.isIdentity())
                transform = Transform::fromMatrix(matrix);
            shear = shearOf(matrix, transform);
        }

        const SceneNodePtr node =
            source.mNumMeshes == 1 ? buildLoneMesh(source, shear) : buildGroup(source, shear);
        node->setTransform(transform);
        node->setAttached(true);
        for (unsigned i = 0; i < source.mNumChildren; ++i)
            node->addChild(buildTree(*source.mChildren[i], shear), false);
        return node;
    }

private:
    bool hasVertices(unsigned meshIndex) const
    {
        return meshIndex < model.mNumMeshes && model.mMeshes[meshIndex]->HasPositions();
    }

    /// Names the node after its mesh, or else after the file's node that holds it, but never so
    /// that a clip mistakes it for another node. A mesh that several nodes show is named after
    /// each of them, which tells them apart, as a skeleton needs to pose each copy of its skin.
    void nameAfterMesh(SceneNode& node, unsigned meshIndex, const aiNode& holder) const
    {
        if (!hasVertices(meshIndex))
            return;
        QString name = QString::fromUtf8(model.mMeshes[meshIndex]->mName.C_Str());
        if (name.isEmpty() || shared[meshIndex])
            name = QString::fromUtf8(holder.mName.C_Str());
        if (name.isEmpty())
            name = QString::fromUtf8(model.mMeshes[meshIndex]->mName.C_Str());
        if (!name.isEmpty())
            node.setName(rigged.contains(name) ? name + " Mesh" : name);
    }

    /// How many times the node and those below it show each mesh. A node may show one twice.
    static void countShowings(const aiNode& node, std::vector<unsigned>& counts)
    {
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            if (node.mMeshes[i] < counts.size())
                ++counts[node.mMeshes[i]];
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            countShowings(*node.mChildren[i], counts);
    }

    /// Which meshes more than one node shows, or one node more than once.
    static std::vector<bool> sharedMeshes(const aiScene& model)
    {
        std::vector<unsigned> counts(model.mNumMeshes);
        if (model.mRootNode)
            countShowings(*model.mRootNode, counts);
        std::vector<bool> shared(counts.size());
        for (size_t i = 0; i < counts.size(); ++i)
            shared[i] = counts[i] > 1;
        return shared;
    }

    /// A shear is baked into a mesh unless bones move it, which place it whole.
    QMatrix3x3 shearFor(unsigned meshIndex, const QMatrix3x3& shear) const
    {
        return meshIndex < model.mNumMeshes && model.mMeshes[meshIndex]->HasBones() ? QMatrix3x3()
                                                                                    : shear;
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

    MeshNodePtr buildLoneMesh(const aiNode& source, const QMatrix3x3& shear) const
    {
        const MeshNodePtr node =
            buildMeshNode(source.mMeshes[0], shearFor(source.mMeshes[0], shear));
        if (rigged.contains(source.mName.C_Str()))
            node->setName(source.mName.C_Str());
        else
            nameAfterMesh(*node, source.mMeshes[0], source);
        return node;
    }

    SceneNodePtr buildGroup(const aiNode& source, const QMatrix3x3& shear) const
    {
        const SceneNodePtr group = SceneNode::create();
        group->setName(source.mName.C_Str());
        for (unsigned i = 0; i < source.mNumMeshes; ++i) {
            const MeshNodePtr part =
                buildMeshNode(source.mMeshes[i], shearFor(source.mMeshes[i], shear));
            nameAfterMesh(*part, source.mMeshes[i], source);
            group->addChild(part, false);
        }
        return group;
    }

    const aiScene& model;
    const QString path;
    const QString folder;
    const MaterialCallback& createMaterial;
    const SkeletalAnimations clips;
    const QSet<QString> rigged;
    const std::vector<bool> shared;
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

    const SkeletalAnimations clips = Mesh::extractAnimations(model.get(), path);
    const TreeBuilder builder(*model, path, createMaterial, clips);
    const SceneNodePtr top = builder.isOneNode() ? SceneNodePtr(builder.buildOnlyMesh())
                                                 : builder.buildTree(*model->mRootNode);
    top->setAttached(false);

    for (const SkeletalAnimationPtr& clip : clips) {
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
