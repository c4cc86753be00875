/*
 * Puts a node at its old or new transform, and converts that when the node has changed parents
 * since the edit.
 */
#include "commands/transformscenenodecommand.h"

#include "scenegraph/scenenode.h"

TransformSceneNodeCommand::TransformSceneNodeCommand(const ovra::SceneNodePtr& node,
                                                     const ovra::Transform& newTransform)
    : oldTransform(node->getTransform()), newTransform(newTransform), sceneNode(node),
      parentNode(node->getParent())
{}

void TransformSceneNodeCommand::undo()
{
    apply(oldTransform);
}

void TransformSceneNodeCommand::redo()
{
    apply(newTransform);
}

// Both transforms are relative to parentNode, so under another parent they go through world space.
// With plain shifts along x, a transform of 1 under a parent at 10 is 11 in the world, and becomes
// 7 under a parent at 4.
void TransformSceneNodeCommand::apply(const ovra::Transform& transform)
{
    const ovra::SceneNodePtr parentNow = sceneNode->getParent();
    // Unless both parents are there, there is nothing to convert between.
    if (!parentNode || !parentNow || parentNow == parentNode) {
        sceneNode->setTransform(transform);
        return;
    }

    // The node has been given another parent since. It goes to the same place in the world.
    sceneNode->setLocalTransform(parentNow->getGlobalTransform().inverted()
                                 * parentNode->getGlobalTransform() * transform.toMatrix());
}
