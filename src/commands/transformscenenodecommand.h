#pragma once

#include "core/transform.h"
#include "core/types.h"

#include <QUndoCommand>

/// Moves, turns or scales a node. Make it while the node still stands as it did before the edit.
class TransformSceneNodeCommand : public QUndoCommand
{
public:
    TransformSceneNodeCommand(const ovra::SceneNodePtr& node, const ovra::Transform& newTransform);

    void undo() override;
    void redo() override;

private:
    void apply(const ovra::Transform& transform);

    // The three parts rather than matrices, which could not tell a mirror from a half turn.
    ovra::Transform oldTransform;
    ovra::Transform newTransform;
    ovra::SceneNodePtr sceneNode;
    /// What both transforms are relative to.
    ovra::SceneNodePtr parentNode;
};
