#pragma once

#include "support/editor/editor.h"

namespace bench {

/// The real editor, with what a user does to it timed in milliseconds.
class EditorDriver : public test::Editor
{
public:
    static constexpr QSize frameSize{1280, 720};

    EditorDriver() : Editor(OnDesktop) {}

    /// Creates a default world, has `fill` add to it, and saves and closes it.
    void storeWorld(const QString& name, const std::function<void(ovra::Scene&)>& fill = {});

    /// From a click on the world's tile until the editor is on the screen with its first frame.
    double timeOpen(const QString& name);
    /// Saving the open world after an edit.
    double timeSave();
    /// Closes the open world, and waits for the desktop.
    void close();

    /// Until the docks are rebuilt, laid out and on the screen.
    double timeSelect(const ovra::SceneNodePtr& node);
    /// Puts that world into the editor, and gives the median of a few frames of frameSize.
    double timeFrame(const ovra::ScenePtr& world);
    /// The median of a few textured quads of frameSize.
    double timeCopy();

    /// Lays out, paints and deletes what is due. No timer fires, so no further frame is drawn.
    static void finishPendingWork();
};

} // namespace bench
