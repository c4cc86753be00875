/*
 * Keeps scene, hierarchy dock and selection in step while a node goes in or out: detach stores the
 * parent it took the node from, and attach puts it back there.
 */
#include "commands/scenenodecommands.h"

#include "editorstate.h"
#include "mainwindow.h"
#include "scenegraph/scenenode.h"
#include "widgets/hierarchy/scenehierarchywidget.h"

SceneNodeCommand::SceneNodeCommand(const ovra::SceneNodePtr& parent, const ovra::SceneNodePtr& node)
    : parentNode(parent), sceneNode(node)
{}

void SceneNodeCommand::attach(int index)
{
    parentNode->insertChild(index, sceneNode, false);
    EditorState::sceneHierarchyWidget->insertChild(sceneNode);

    // The parent may itself be out of the scene at this point of the history.
    if (sceneNode->getScene())
        EditorState::mainWindow->sceneNodeSelected(sceneNode);
}

int SceneNodeCommand::detach()
{
    if (const ovra::SceneNodePtr parentNow = sceneNode->getParent())
        parentNode = parentNow;
    // Must be read before the node leaves its parent, after which it is no longer in the list.
    const int index = parentNode->getChildren().indexOf(sceneNode);

    EditorState::sceneHierarchyWidget->removeChild(sceneNode);
    sceneNode->removeFromParent();
    EditorState::mainWindow->clearSelection();
    return index;
}
