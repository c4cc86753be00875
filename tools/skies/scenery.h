#pragma once

#include "skies/weather.h"

#include <functional>
#include <optional>
#include <vector>

namespace art {

/// A flat picture that stands in the landscape and faces the eye: a tree, a tower.
struct Figure
{
    Vec3 foot;
    float width = 0;
    float height = 0;
    /// The lit colour at `u` from -1 (left) to 1 and `v` from 0 (foot) to 1; nothing in the gaps.
    std::function<std::optional<Color>(float u, float v)> colorAt;
};

/// All that can be seen from one place, in metres. The eye is above the origin, a sky's front is
/// towards -Z, and water fills whatever lies below height 0.
struct Scenery
{
    Weather weather;
    float eyeHeight = 2;

    std::function<float(float x, float z)> heightAt;
    /// The unlit colour of the land at a point with the given normal.
    std::function<Color(Vec3 point, Vec3 normal)> landColorAt;
    std::vector<Figure> figures;

    Color shallowWater;
    Color deepWater;
    float waves = 0.05f; ///< How steep they are.
};

/// Bright noon over turquoise water, between green headlands.
Scenery cove();
/// A garden pond among blossoming trees at dusk, with a city beyond.
Scenery garden();
/// A harbour's skyline and bridge under the moon.
Scenery bay();
/// Rolling farmland in low golden light.
Scenery field();
/// A stream between firs and snowy mountains on a cool morning.
Scenery creek();

} // namespace art
