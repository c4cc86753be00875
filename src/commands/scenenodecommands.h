#pragma once

#include "core/types.h"

#include <QUndoCommand>

/// Puts a node, with all below it, into the scene and the hierarchy dock, or takes it out of both.
///
/// Re-parenting has no undo, so the node may have moved between two steps of the history. It is
/// taken from wherever it is by then, and that is where it comes back.
class SceneNodeCommand : public QUndoCommand
{
protected:
    SceneNodeCommand(const ovra::SceneNodePtr& parent, const ovra::SceneNodePtr& node);

    /// Also selects the node. An index out of range appends.
    void attach(int index);
    /// Also clears the selection. Returns the position that the node had among its siblings.
    int detach();

private:
    ovra::SceneNodePtr parentNode;
    ovra::SceneNodePtr sceneNode;
};

/// Adds a node as its parent's last child.
class AddSceneNodeCommand : public SceneNodeCommand
{
public:
    AddSceneNodeCommand(const ovra::SceneNodePtr& parent, const ovra::SceneNodePtr& node)
        : SceneNodeCommand(parent, node)
    {}

    void undo() override { detach(); }
    void redo() override { attach(-1); }
};

/// Deletes a node. Undo puts it back at its old position among its siblings.
class DeleteSceneNodeCommand : public SceneNodeCommand
{
public:
    DeleteSceneNodeCommand(const ovra::SceneNodePtr& parent, const ovra::SceneNodePtr& node)
        : SceneNodeCommand(parent, node)
    {}

    void undo() override { attach(childIndex); }
    void redo() override { childIndex = detach(); }

private:
    int childIndex = -1;
};
