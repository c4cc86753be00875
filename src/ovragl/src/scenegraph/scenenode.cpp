/*
 * Holds the tree through which transforms, scene membership and animation spread. Children are
 * held by shared pointers, while parent and scene are raw links back, so each move has to keep
 * both sides in step. The local position, rotation and scale are the source; globalTransform is a
 * stored result that update refills from the top down and getGlobalTransform on demand. Animation
 * writes the local values, so an update has to follow before they show in the world matrices.
 */
#include "scenegraph/scenenode.h"

#include "animation/animation.h"
#include "animation/property.h"
#include "graphics/mesh.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"

#include <atomic>

namespace ovra {
namespace {

std::atomic<int> nextNodeId = 0;

} // namespace

// The name is built from nodeId, which works because nodeId is declared before it.
SceneNode::SceneNode(SceneNodeType type)
    : sceneNodeType(type), nodeId(nextNodeId++), name("SceneNode" + QString::number(nodeId))
{}

SceneNode::~SceneNode()
{
    // Someone else may keep a child alive.
    for (const SceneNodePtr& child : qAsConst(children))
        child->parent = nullptr;
}

// Transform

void SceneNode::setLocalRotation(const QVector3D& angles)
{
    rot = QQuaternion::fromEulerAngles(angles);
    rotationAngles = angles;
}

QVector3D SceneNode::getRotationAngles() const
{
    // The same angles give exactly the same quaternion, so a match means nothing else has turned
    // the node. A turn of 370 degrees thus comes back as 370, not 10.
    if (rot == QQuaternion::fromEulerAngles(rotationAngles))
        return rotationAngles;
    return nearestEulerAngles(rot, rotationAngles);
}

// Leaves rotationAngles alone; they then serve as the hint for picking the nearest angles.
void SceneNode::setTransform(const Transform& transform)
{
    pos = transform.pos;
    rot = transform.rot;
    scale = transform.scale;
}

void SceneNode::setLocalTransform(const QMatrix4x4& matrix)
{
    setTransform(Transform::fromMatrix(matrix));
}

QMatrix4x4 SceneNode::getGlobalTransform()
{
    // Climbs to the root and refreshes the stored matrix of each ancestor on the way, but not
    // those of siblings or children.
    globalTransform =
        parent ? parent->getGlobalTransform() * getLocalTransform() : getLocalTransform();
    return globalTransform;
}

void SceneNode::update(float dt)
{
    // Reads the parent's stored matrix, which is fresh because a parent is updated before its
    // children. Called on an inner node, it builds on whatever its parent last stored.
    globalTransform = parent ? parent->globalTransform * getLocalTransform() : getLocalTransform();
    for (const SceneNodePtr& child : qAsConst(children))
        child->update(dt);
}

// Tree

SceneNodePtr SceneNode::getParent() const
{
    return parent ? parent->sharedFromThis() : SceneNodePtr();
}

ScenePtr SceneNode::getScene() const
{
    return scene ? scene->sharedFromThis() : ScenePtr();
}

bool SceneNode::isRootNode() const
{
    return scene && scene->rootNode == this;
}

bool SceneNode::contains(const SceneNode* node) const
{
    // Climbs from the node instead of searching downwards, so the cost is its depth. Null gives
    // false.
    while (node && node != this)
        node = node->parent;
    return node != nullptr;
}

void SceneNode::addChild(SceneNodePtr node, bool keepTransform)
{
    insertChild(-1, std::move(node), keepTransform);
}

void SceneNode::insertChild(int index, SceneNodePtr node, bool keepTransform)
{
    // The second test prevents a cycle, and also covers adding a node to itself. Ignoring null is
    // something duplicate relies on.
    if (!node || node->contains(this))
        return;

    if (keepTransform && node->parent != this) {
        // Below a parent that is scaled flat, no local transform could keep the node in place.
        bool invertible = false;
        // Also refreshes globalTransform, which the comparison below needs. The new local matrix
        // undoes the new parent and applies the old one: a node at x 1 under a parent at 5, moved
        // under one at 2, gets a local x of 4.
        const QMatrix4x4 worldToLocal = getGlobalTransform().inverted(&invertible);
        const QMatrix4x4 oldParent =
            node->parent ? node->parent->getGlobalTransform() : QMatrix4x4();
        if (invertible && oldParent != globalTransform)
            node->setLocalTransform(worldToLocal * oldParent * node->getLocalTransform());
    }

    // The node is taken out before the index is applied: moving A to index 1 in A, B, C gives B,
    // A, C. The parameter holds the node by value, so it survives even if its old parent held the
    // last other reference.
    node->removeFromParent();
    children.insert(index >= 0 && index < children.size() ? index : children.size(), node);
    node->parent = this;
    // In a detached tree nothing is registered yet; that happens for the whole subtree once its
    // top is attached to a scene.
    if (scene)
        node->setScene(scene);
}

void SceneNode::removeChild(SceneNodePtr node)
{
    if (!children.removeOne(node))
        return;
    node->parent = nullptr;
    node->removeFromScene();
}

void SceneNode::removeFromParent()
{
    if (parent)
        parent->removeChild(sharedFromThis());
}

void SceneNode::setScene(Scene* newScene)
{
    scene = newScene;
    scene->addNode(sharedFromThis());
    for (const SceneNodePtr& child : qAsConst(children))
        child->setScene(newScene);
}

void SceneNode::removeFromScene()
{
    // The scene has to hear of it before the pointer is cleared.
    if (scene)
        scene->removeNode(sharedFromThis());
    scene = nullptr;
    for (const SceneNodePtr& child : qAsConst(children))
        child->removeFromScene();
}

SceneNodePtr SceneNode::duplicate() const
{
    const SceneNodePtr copy = duplicable ? createDuplicate() : SceneNodePtr();
    if (!copy)
        return {};
    copy->name = name;
    copy->setTransform(getTransform());
    // Copied too, so that the copy reports the same Euler angles and not just an equal turn.
    copy->rotationAngles = rotationAngles;
    // A child that can't be duplicated yields null, which addChild ignores, so its whole subtree
    // is left out.
    for (const SceneNodePtr& child : children)
        copy->addChild(child->duplicate(), false);
    return copy;
}

// Animation

PropertyList SceneNode::getProperties() const
{
    return {makeProperty<Vec3Property>("Position", "position", pos),
            makeProperty<Vec3Property>("Rotation", "rotation", getRotationAngles()),
            makeProperty<Vec3Property>("Scale", "scale", scale)};
}

QVariant SceneNode::getPropertyValue(const QString& propertyName) const
{
    for (const PropertyPtr& property : getProperties()) {
        if (property->name == propertyName)
            return property->getValue();
    }
    return {};
}

void SceneNode::removeAnimationAt(int index)
{
    if (index >= 0 && index < animations.size())
        animations.removeAt(index);
}

void SceneNode::updateAnimation(float time)
{
    // The timeline gives any node it shows an empty clip, whose loop must not hold the rest back.
    if (animation && !animation->isEmpty()) {
        // The time is a copy, so siblings of this node still get the unwrapped one.
        time = animation->wrapTime(time);
        applyAnimation(time);
    }
    for (const SceneNodePtr& child : qAsConst(children))
        child->updateAnimation(time);
}

void SceneNode::applyAnimation(float time)
{
    // Null for a curve without keys, so that an unkeyed property keeps its present value.
    const auto keyedCurves = [this](const QString& property) {
        const auto* curves = animation->getVector3DPropertyAnim(property);
        return curves && curves->hasKeys() ? curves : nullptr;
    };
    if (const auto* curves = keyedCurves(QStringLiteral("position")))
        pos = curves->getValue(time);
    if (const auto* curves = keyedCurves(QStringLiteral("rotation")))
        setLocalRotation(curves->getValue(time));
    if (const auto* curves = keyedCurves(QStringLiteral("scale")))
        scale = curves->getValue(time);
    // Comes last: a bone channel with this node's own name replaces the transform keyed above.
    if (const SkeletalAnimationPtr clip = animation->getSkeletalAnimation())
        poseSkeletons(clip.data(), time);
}

void SceneNode::applyDefaultPose()
{
    // Without a clip no node is moved; the pose is gathered from the transforms as they are.
    if (animation && animation->hasSkeletalAnimation())
        poseSkeletons(nullptr, 0);
    for (const SceneNodePtr& child : qAsConst(children))
        child->applyDefaultPose();
}

void SceneNode::poseSkeletons(const SkeletalAnimation* clip, float time)
{
    Pose pose;
    // The whole pose is gathered before any skeleton gets it, as a mesh may come earlier in the
    // tree than its bones. Starting from the identity is enough: what lies above this node is the
    // same for mesh and bones and would cancel out.
    collectPose(QMatrix4x4(), clip, time, pose);
    applyPoseToSkeletons(sharedFromThis(), pose);
}

void SceneNode::collectPose(const QMatrix4x4& parentMatrix, const SkeletalAnimation* clip,
                            float time, Pose& pose)
{
    if (const auto channel = clip ? clip->boneChannels.value(name) : nullptr)
        setTransform(channel->sample(time));

    const QMatrix4x4 matrix = parentMatrix * getLocalTransform();
    // Nodes are told apart by name alone: of two with the same name in the subtree, the one
    // visited last wins.
    pose.insert(name, matrix);
    for (const SceneNodePtr& child : qAsConst(children))
        child->collectPose(matrix, clip, time, pose);
}

void SceneNode::applyPoseToSkeletons(const SceneNodePtr& node, const Pose& poseByName)
{
    if (node->sceneNodeType == SceneNodeType::Mesh && poseByName.contains(node->name)) {
        const MeshPtr& mesh = node.staticCast<MeshNode>()->getMesh();
        // The inverse of the mesh node's own matrix lets the pose be taken relative to the mesh.
        if (mesh && mesh->hasSkeleton())
            mesh->getSkeleton()->applyPose(poseByName[node->name].inverted(), poseByName);
    }
    for (const SceneNodePtr& child : qAsConst(node->children))
        applyPoseToSkeletons(child, poseByName);
}

} // namespace ovra
