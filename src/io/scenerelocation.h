#pragma once

#include "core/types.h"

/// Makes an open world's paths follow its folder, which has been renamed. The chain may be null.
/// Needs the scene's OpenGL context. Nodes and values that only the undo history holds are out of
/// its reach, so drop the history.
void relocateScene(const ovra::ScenePtr& scene, const ovra::PostProcessChainPtr& chain,
                   const QString& oldFolder, const QString& newFolder);
