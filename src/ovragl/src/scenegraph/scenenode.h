#pragma once

#include "animation/skeleton.h"
#include "core/transform.h"
#include "core/types.h"

#include <QVariant>

namespace ovra {

struct RenderItem;

/// Cameras count as empty.
enum class SceneNodeType { Empty = 0, ParticleSystem = 1, Mesh = 2, Light = 3, Viewer = 5 };

/// A node of the scene tree, and the base of all node types. A plain one serves as a group.
///
/// Nodes are always held through shared pointers. A parent owns its children, and a node belongs
/// to a scene for as long as it hangs below that scene's root.
class SceneNode : public QEnableSharedFromThis<SceneNode>
{
public:
    SceneNode() : SceneNode(SceneNodeType::Empty) {}
    virtual ~SceneNode();
    Q_DISABLE_COPY_MOVE(SceneNode)
    static SceneNodePtr create() { return SceneNodePtr::create(); }

    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }
    /// Unique in the process, whichever thread made the node.
    int getNodeId() const { return nodeId; }
    SceneNodeType getSceneNodeType() const { return sceneNodeType; }

    /// An attached node is a part of a model: a click on it first selects the whole.
    bool isAttached() const { return attached; }
    void setAttached(bool isPart) { attached = isPart; }

    // Transform. A change reaches globalTransform at the next update or getGlobalTransform.

    void setLocalPos(const QVector3D& newPos) { pos = newPos; }
    void setLocalRot(const QQuaternion& newRot) { rot = newRot; }
    /// Turns it by Euler angles in degrees, which getRotationAngles gives back while the turn is
    /// still theirs.
    void setLocalRotation(const QVector3D& angles);
    /// A turn has many sets of Euler angles: these are the ones it was last turned by, in degrees.
    /// Once something else has turned it, those of its turn that lie nearest them.
    QVector3D getRotationAngles() const;
    void setLocalScale(const QVector3D& newScale) { scale = newScale; }
    /// Position, rotation and scale together, exactly as they are.
    Transform getTransform() const { return {pos, rot, scale}; }
    void setTransform(const Transform& transform);
    QMatrix4x4 getLocalTransform() const { return getTransform().toMatrix(); }
    void setLocalTransform(const QMatrix4x4& matrix);
    /// Rebuilds the world matrix through the chain of parents, and stores it.
    QMatrix4x4 getGlobalTransform();
    /// From the stored world matrix.
    QVector3D getGlobalPosition() const { return globalTransform.column(3).toVector3D(); }

    // Tree

    /// Null for a root or a detached node.
    SceneNodePtr getParent() const;
    const QList<SceneNodePtr>& getChildren() const { return children; }
    /// Null while it is in none.
    ScenePtr getScene() const;
    bool isRootNode() const;
    /// Whether the node is this one or lies below it.
    bool contains(const SceneNode* node) const;

    void addChild(SceneNodePtr node, bool keepTransform);
    /// Moves the node here from wherever it is. With keepTransform it stays where it is in the
    /// world. An index out of range appends. A move below the node itself changes nothing.
    void insertChild(int index, SceneNodePtr node, bool keepTransform);
    void removeChild(SceneNodePtr node);
    void removeFromParent();
    /// Sets the link alone, and neither the parent's children nor the scene: to move a node, use
    /// addChild. Whoever links a node this way must unlink it before that parent is destroyed.
    void setParent(const SceneNodePtr& newParent) { parent = newParent.data(); }

    /// A copy with its duplicable descendants, or null when the node isn't duplicable itself.
    /// Flags and animations are not copied.
    SceneNodePtr duplicate() const;

    // Animation

    QList<AnimationPtr> getAnimations() const { return animations; }
    void addAnimation(const AnimationPtr& clip) { animations.append(clip); }
    void removeAnimation(const AnimationPtr& clip) { animations.removeOne(clip); }
    void removeAnimationAt(int index);
    /// The one that plays. It need not be in the list, and stays when it is taken out of it.
    AnimationPtr getAnimation() const { return animation; }
    void setAnimation(const AnimationPtr& clip) { animation = clip; }
    bool hasAnimation() const { return !animation.isNull(); }

    /// Poses the skeletons of the animated models in this subtree as their nodes now stand.
    void applyDefaultPose();
    /// Hands a pose to the skeleton of every mesh in the node's subtree.
    static void applyPoseToSkeletons(const SceneNodePtr& node, const Pose& poseByName);

    /// Copies of the values that can be keyed.
    virtual PropertyList getProperties() const;
    /// Invalid for a name that getProperties doesn't list.
    QVariant getPropertyValue(const QString& name) const;

    /// Rebuilds the world matrices of the subtree, and lets dt seconds pass in it.
    virtual void update(float dt);
    /// Poses the subtree as it is at that time. A looping clip wraps the time for all below it.
    virtual void updateAnimation(float time);
    /// Puts what the node draws into its scene's render lists.
    virtual void submitRenderItems() {}
    /// What submitRenderItems puts there, if anything.
    virtual const RenderItem* getRenderItem() const { return nullptr; }

    QVector3D pos;
    QQuaternion rot;
    QVector3D scale{1, 1, 1};
    /// The world matrix as of the last rebuild.
    QMatrix4x4 globalTransform;

    bool duplicable = false;
    bool visible = true;
    bool removable = true;
    bool pickable = true;
    bool castShadow = true;

protected:
    explicit SceneNode(SceneNodeType type);

    /// A new node of the same type with the type's own data.
    virtual SceneNodePtr createDuplicate() const { return {}; }

    Scene* scene = nullptr;

private:
    friend class Scene;

    /// Registers the subtree with the scene.
    void setScene(Scene* newScene);
    void removeFromScene();
    void applyAnimation(float time);
    /// Adds the subtree's matrices to the pose, after moving its nodes as the clip, if any, says.
    void collectPose(const QMatrix4x4& parentMatrix, const SkeletalAnimation* clip, float time,
                     Pose& pose);
    void poseSkeletons(const SkeletalAnimation* clip, float time);

    const SceneNodeType sceneNodeType;
    const int nodeId;
    QString name;
    bool attached = false;
    /// What rot was last set from, or else lies nearest.
    QVector3D rotationAngles;

    SceneNode* parent = nullptr;
    QList<SceneNodePtr> children;

    QList<AnimationPtr> animations;
    AnimationPtr animation;
};

} // namespace ovra

Q_DECLARE_METATYPE(ovra::SceneNodePtr)
