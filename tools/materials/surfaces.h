#pragma once

#include "common/maths.h"

/// The patterns of the material presets. Each takes a place in its picture, from 0 to 1 rightwards
/// and downwards, and tiles in both directions.
namespace art {

struct Texel
{
    Color color;
    float height = 0; ///< In widths of the picture.
};

Texel brick(float x, float y);
Texel cobblestone(float x, float y);
Texel concrete(float x, float y);
Texel glazedTiles(float x, float y);
Texel grass(float x, float y);
Texel hammeredCopper(float x, float y);
Texel marble(float x, float y);
Texel treadPlate(float x, float y);
Texel woodPlanks(float x, float y);

} // namespace art
