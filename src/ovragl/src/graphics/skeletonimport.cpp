// Mesh's two functions that read a model's bones and clips.

#include "animation/skeleton.h"
#include "graphics/mesh.h"
#include "graphics/modelimport.h"

#include <QDebug>

#include <assimp/scene.h>

namespace ovra {
namespace {

// The rate for clips that state none, so that their key times still become seconds: a key at tick
// 50 then lies at 2 s.
constexpr double defaultTicksPerSecond = 25;

// Climbs from the bone through its parents until it meets the candidate or passes a root. A bone
// counts as its own ancestor, so it is never made its own child. The climb ends because linkBones
// adds no link that would close a loop.
bool isSelfOrAncestor(const BonePtr& candidate, BonePtr bone)
{
    while (bone && bone != candidate)
        bone = bone->parent;
    return !bone.isNull();
}

/// Makes a bone the child of another wherever their nodes are child and parent.
void linkBones(const Skeleton& skeleton, const aiNode* node)
{
    // Where either name finds no bone, no link is made, but the walk still goes on below that
    // node. A bone whose direct parent node isn't one thus stays without a parent.
    const BonePtr bone = skeleton.getBone(node->mName.C_Str());
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        const BonePtr child = skeleton.getBone(node->mChildren[i]->mName.C_Str());
        // Nodes that share a name could otherwise tie the bones into a loop.
        if (bone && child && !child->parent && !isSelfOrAncestor(child, bone)) {
            child->parent = bone;
            bone->children.append(child);
        }
        linkBones(skeleton, node->mChildren[i]);
    }
}

// The three curves are filled separately, as each may have its own number of keys and its own
// times.
BoneChannel readChannel(const aiNodeAnim& source, double ticksPerSecond)
{
    const auto addVectorKeys = [&](Vector3DKeyFrame& curve, const aiVectorKey* keys,
                                   unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            const aiVector3D& value = keys[i].mValue;
            curve.addKey({value.x, value.y, value.z}, keys[i].mTime / ticksPerSecond);
        }
    };

    BoneChannel channel;
    addVectorKeys(channel.position, source.mPositionKeys, source.mNumPositionKeys);
    addVectorKeys(channel.scale, source.mScalingKeys, source.mNumScalingKeys);
    for (unsigned i = 0; i < source.mNumRotationKeys; ++i) {
        const aiQuatKey& key = source.mRotationKeys[i];
        channel.rotation.addKey({key.mValue.w, key.mValue.x, key.mValue.y, key.mValue.z},
                                key.mTime / ticksPerSecond);
    }
    return channel;
}

} // namespace

SkeletonPtr Mesh::extractSkeleton(const aiMesh* mesh, const aiScene* scene)
{
    if (!mesh->HasBones())
        return {};

    const auto skeleton = SkeletonPtr::create();
    for (unsigned i = 0; i < mesh->mNumBones; ++i) {
        const aiBone* bone = mesh->mBones[i];
        // The offset matrix leads from the mesh's space to the bone's in the bind pose. All bones
        // are added before linkBones runs, as it looks them up by name.
        skeleton->addBone(bone->mName.C_Str(), aiMatrixToQMatrix(bone->mOffsetMatrix));
    }
    if (scene->mRootNode)
        linkBones(*skeleton, scene->mRootNode);
    return skeleton;
}

SkeletalAnimations Mesh::extractAnimations(const aiScene* scene, const QString& source)
{
    SkeletalAnimations animations;
    for (unsigned i = 0; scene && i < scene->mNumAnimations; ++i) {
        const aiAnimation& clip = *scene->mAnimations[i];
        const auto animation = SkeletalAnimationPtr::create();
        animation->name = clip.mName.C_Str();
        animation->source = source;
        qDebug().noquote() << "Animation:" << animation->name;

        // Assimp gives 0 for a file that names no rate, and dividing by that would ruin every key
        // time. At 30 ticks per second, a key at tick 45 lies at 1.5 s.
        const double ticksPerSecond =
            clip.mTicksPerSecond > 0 ? clip.mTicksPerSecond : defaultTicksPerSecond;
        for (unsigned n = 0; n < clip.mNumChannels; ++n) {
            const aiNodeAnim& channel = *clip.mChannels[n];
            animation->addBoneChannel(channel.mNodeName.C_Str(),
                                      readChannel(channel, ticksPerSecond));
        }
        animations.insert(animation->name, animation);
    }
    return animations;
}

} // namespace ovra
