#pragma once

class AnimationWidget;
class MainWindow;
class QUndoCommand;
class QUndoStack;
class SceneHierarchyWidget;
class SceneViewWidget;

/// What the editor's widgets share without knowing each other. For the GUI thread only.
/// The pointers are set while a main window lives, and null otherwise.
class EditorState
{
public:
    EditorState() = delete;

    static SceneViewWidget* getSceneViewWidget() { return sceneViewWidget; }
    static void setSceneViewWidget(SceneViewWidget* widget) { sceneViewWidget = widget; }
    static AnimationWidget* getAnimationWidget() { return animationWidget; }
    static void setAnimationWidget(AnimationWidget* widget) { animationWidget = widget; }

    // Playing in the editor's workspace.
    static void enterPlayMode();
    static void enterEditMode();

    // The player's bar. Only leaving the workspace ends the player's view.
    static void playScene();
    static void pauseScene();
    static void restartScene();
    static void stopScene();

    /// Names the current project in the title.
    static void updateWindowTitle();

    static void setUndoStack(QUndoStack* stack) { undoStack = stack; }
    /// The stack takes the command, and runs its redo at once.
    static void pushUndoCommand(QUndoCommand* command);
    static void undo();
    /// Forgets the history, and with it any unsaved changes.
    static void clearUndoStack();

    /// Every edit of the open world that pushes no undo command calls this.
    static void markChanged() { changedWithoutUndo = true; }
    /// The open world is now as it is stored.
    static void markSaved();
    static bool hasUnsavedChanges();

    /// Back to how the process started. The main window calls it when it goes.
    static void reset();

    static inline MainWindow* mainWindow = nullptr;
    static inline SceneViewWidget* sceneViewWidget = nullptr;
    static inline SceneHierarchyWidget* sceneHierarchyWidget = nullptr;
    static inline AnimationWidget* animationWidget = nullptr;
    static inline QUndoStack* undoStack = nullptr;

    /// The world's animations are running.
    static inline bool isPlaying = false;
    /// The viewport shows the world as a player sees it: no gizmo, light icons or viewer markers.
    static inline bool isPlayMode = false;
    static inline bool isSceneOpen = false;
    static inline bool playModeOnOpen = false;

private:
    static inline bool changedWithoutUndo = false;
};
