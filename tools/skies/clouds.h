#pragma once

#include "skies/weather.h"

namespace art {

/// What becomes of the colour `behind` on its way down through the weather's clouds, in a unit
/// direction above the horizon. Distant clouds fade into `air`.
Color throughClouds(const Weather& weather, Vec3 direction, Color air, Color behind);

} // namespace art
