#pragma once

// The measurements, each of which starts an editor of its own. docs/performance.md says what they
// cover. Times are in milliseconds, and memory is in megabytes.

#include "comparison.h"

namespace bench {

Comparison measureStart();
Comparison measureStartMemory();

Comparison measureFrame();
Comparison measureFrameWithCubes();
Comparison measureFrameWithParticles();
Comparison measureSelect();
Comparison measurePick();

Comparison measureOpen();
Comparison measureSave();
/// Of opening and saving, the one that grows more.
Comparison measureGrowth();
Comparison measureOpenWithModels();
Comparison measureLeak();

/// Of the peak memory, opening a world whose texture is an image of 16384 x 16384.
Comparison measureHugeImage();

} // namespace bench
