#pragma once

#include "skies/scenery.h"

/// The things that stand in the landscapes. Each `seed` gives another of its kind.
namespace art {

Figure fir(const Weather& weather, Vec3 foot, float height, int seed);
Figure leafyTree(const Weather& weather, Vec3 foot, float height, Color leaves, int seed);
/// `lit` is the share of its windows in which a light is on.
Figure tower(const Weather& weather, Vec3 foot, float height, float lit, int seed);
Figure pagoda(const Weather& weather, Vec3 foot, float height);
Figure lighthouse(const Weather& weather, Vec3 foot, float height);
/// A suspension bridge strung with lamps.
Figure bridge(Vec3 foot, float span);

} // namespace art
