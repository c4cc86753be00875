/*
 * Forwards play control, titles and undo to the registered widgets and stack, keeping the shared
 * flags in step. Unsaved changes have two sources, the stack's clean mark and a flag for edits
 * without a command, so saving and clearing reset both.
 */
#include "editorstate.h"

#include "core/projectrecord.h"
#include "mainwindow.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QUndoStack>

void EditorState::enterPlayMode()
{
    sceneViewWidget->startPlayingScene();
    isPlayMode = true;
}

void EditorState::enterEditMode()
{
    sceneViewWidget->stopPlayingScene();
    isPlayMode = false;
}

void EditorState::playScene()
{
    isPlaying = true;
    enterPlayMode();
}

void EditorState::pauseScene()
{
    isPlaying = false;
    // Pausing keeps the player's view, with the animations halted.
    isPlayMode = true;
    sceneViewWidget->pauseScene();
}

void EditorState::restartScene()
{
    stopScene();
    playScene();
}

void EditorState::stopScene()
{
    // isPlayMode stays as it is; enterEditMode is what clears it.
    isPlaying = false;
    sceneViewWidget->stopPlayingScene();
}

void EditorState::updateWindowTitle()
{
    if (mainWindow)
        mainWindow->setWindowTitle("Tarnwick - " + currentProject->getProjectName());
}

void EditorState::pushUndoCommand(QUndoCommand* command)
{
    if (undoStack) {
        undoStack->push(command);
        return;
    }
    // Without a stack, do what its push would: run the command once, then dispose of it, as
    // ownership came with the call. It can't be undone.
    command->redo();
    delete command;
}

void EditorState::undo()
{
    if (undoStack)
        undoStack->undo();
}

void EditorState::clearUndoStack()
{
    if (undoStack)
        undoStack->clear();
    changedWithoutUndo = false;
}

void EditorState::markSaved()
{
    if (undoStack)
        undoStack->setClean();
    changedWithoutUndo = false;
}

bool EditorState::hasUnsavedChanges()
{
    return changedWithoutUndo || (undoStack && !undoStack->isClean());
}

void EditorState::reset()
{
    mainWindow = nullptr;
    sceneViewWidget = nullptr;
    sceneHierarchyWidget = nullptr;
    animationWidget = nullptr;
    undoStack = nullptr;
    isPlaying = isPlayMode = isSceneOpen = playModeOnOpen = changedWithoutUndo = false;
}
