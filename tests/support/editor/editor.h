#pragma once

#include "mainwindow.h"
#include "support/editor/answers.h"
#include "support/editor/input.h"
#include "support/testmain.h"

class ItemGridWidget;
class QUndoStack;

namespace test {

/// The named child of a widget, or its first of that type. It is a fatal error to have none.
template <typename T>
T* find(const QObject* parent, const QString& name = {})
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        qFatal("There is no %s \"%s\"", T::staticMetaObject.className(), qPrintable(name));
    return child;
}

/// The real main window, brought up as the program does it and active on the screen. There is one
/// at a time. The settings and the library outlast it, as they do a run of the program.
class Editor
{
public:
    enum Start {
        /// As the user first sees it.
        OnDesktop,
        /// In the editor's workspace with a default world. That has no row in the library: to
        /// save one, use createWorld.
        WithWorld,
    };

    explicit Editor(Start start = WithWorld);

    MainWindow* window() const { return mainWindow.get(); }
    MainWindow* operator->() const { return window(); }
    SceneViewWidget* view() const;
    QUndoStack* undoStack() const;
    ovra::ScenePtr scene() const { return window()->getScene(); }
    ovra::SceneNodePtr selected() const { return window()->getSelectedNode(); }

    template <typename T>
    T* find(const QString& name = {}) const
    {
        return test::find<T>(window(), name);
    }
    /// Triggers an action of a menu or the toolbar by its object name.
    void trigger(const QString& actionName) const;

    // Stored worlds, reached the way the user does. With unsaved changes, expect the question
    // first.

    /// Goes to the desktop, and from there into the editor with a new world of that name.
    void createWorld(const QString& name);
    void saveWorld() const { trigger("actionSave"); }
    void closeWorld() const { window()->closeProject(); }
    /// Goes to the desktop and presses the tile's EDIT or PLAY.
    void openWorld(const QString& name, bool playMode = false) const;
    /// Saves the open world, closes it and opens it again. Its nodes are new objects then.
    void saveAndReopen() const;
    /// The desktop's tile of that world. It is a fatal error to have none.
    ItemGridWidget* tile(const QString& name) const;

    /// Makes the window the active one again, which its shortcuts need after a dialog.
    void activate() const;
    /// Draws a frame now and returns it. Picking sees the world as of the last frame.
    QImage drawFrame() const;
    /// Where the viewport showed a point of the world in its last frame.
    QPoint toViewport(const QVector3D& point) const;

    Answers answers;

private:
    /// Lets the workspace take its size, and draws a frame for picking to see.
    void settle() const;

    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace test
