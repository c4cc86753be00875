#pragma once

// What the editor must be able to do with any world, however bad its files are.

#include "support/editor/editor.h"

namespace test {

/// Starts the editor on an empty library, with a viewport so small that frames cost little.
std::unique_ptr<Editor> startSmallEditor();

/// The node and all below it, parents first.
QList<ovra::SceneNodePtr> nodesOf(const ovra::SceneNodePtr& top);

/// Shows the node in the viewport, the panels and both views of the timeline.
void inspect(const Editor& editor, const ovra::SceneNodePtr& node);
/// Plays the open world for a frame, and stops.
void play(const Editor& editor);

QByteArray withFlippedBits(QByteArray bytes, int count, QRandomGenerator& random);

/// Fails the test if the process has at any time held more memory than such small worlds can need.
void verifyModestMemory();

} // namespace test
