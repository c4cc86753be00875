/*
 * Computes skinning matrices in two ways: from node matrices posed elsewhere, or from an
 * animation's channels run through the bones' own hierarchy. Both end by filling boneTransforms,
 * which runs parallel to the list of bones.
 */
#include "animation/skeleton.h"

#include "animation/skeletalanimation.h"

namespace ovra {
namespace {

// The parent's global matrix must be final before its children are visited, so the recursion goes
// from the root down.
void poseBranch(Bone& bone, const QMatrix4x4& parentTransform)
{
    bone.globalTransform = parentTransform * bone.localTransform;
    bone.skinMatrix = bone.globalTransform * bone.offsetMatrix;
    for (const BonePtr& child : qAsConst(bone.children))
        poseBranch(*child, bone.globalTransform);
}

} // namespace

BonePtr Skeleton::addBone(const QString& name, const QMatrix4x4& offsetMatrix)
{
    auto bone = BonePtr::create();
    bone->name = name;
    bone->offsetMatrix = offsetMatrix;
    // The size before the append is the new bone's index. With a repeated name both bones stay in
    // the list, but the map finds the later one.
    boneMap.insert(name, bones.size());
    bones.append(bone);
    boneTransforms.append(QMatrix4x4());
    return bone;
}

BonePtr Skeleton::getBone(const QString& name) const
{
    return bones.value(boneMap.value(name, -1));
}

void Skeleton::applyPose(const QMatrix4x4& inverseMeshPose, const Pose& poseByName)
{
    for (int i = 0; i < bones.size(); ++i) {
        Bone& bone = *bones[i];
        const auto pose = poseByName.find(bone.name);
        bone.skinMatrix =
            pose == poseByName.end() ? QMatrix4x4() : inverseMeshPose * *pose * bone.offsetMatrix;
        boneTransforms[i] = bone.skinMatrix;
    }
}

void Skeleton::applyAnimation(const SkeletalAnimationPtr& animation, float time)
{
    for (const BonePtr& bone : qAsConst(bones)) {
        const auto channel = animation->boneChannels.value(bone->name);
        // A bone without a channel gets the identity and so simply follows its parent.
        bone->localTransform = channel ? channel->sample(time).toMatrix() : QMatrix4x4();
    }
    // Starts at the roots only, once every local matrix is set, because each branch reads those of
    // its descendants.
    for (const BonePtr& bone : qAsConst(bones)) {
        if (!bone->parent)
            poseBranch(*bone, QMatrix4x4());
    }
    for (int i = 0; i < bones.size(); ++i)
        boneTransforms[i] = bones[i]->skinMatrix;
}

} // namespace ovra
