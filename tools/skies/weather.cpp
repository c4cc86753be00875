/*
 * Works out the colour of the sky in a unit direction. Weather::sky takes the clear colour from
 * air, adds the sun or the moon and stars to a copy, and hands both to throughClouds.
 */
#include "skies/weather.h"

#include "common/noise.h"
#include "skies/clouds.h"

namespace art {
namespace {

float angleFromSun(const Weather& weather, Vec3 direction)
{
    // The chord between unit vectors stands in for the angle: nearly equal when small, but 2
    // rather than pi opposite the sun.
    const Vec3 chord = direction - weather.sun;
    return std::sqrt(dot(chord, chord));
}

Color sunDisc(float angle)
{
    // Far brighter than white, so that it shines through thin cloud and glitters on water.
    return rgb(0xfff2d8) * (5 * smoothstep(0.02f, 0.012f, angle) + 0.7f * std::exp(-30 * angle));
}

Color moonAndStars(Vec3 direction, float angle)
{
    // Flattens the dome so that the zenith lands at 0 and the horizon on a circle of radius 1.
    const float x = direction.x / (1 + direction.y), z = direction.z / (1 + direction.y);
    if (angle < 0.034f) {
        const float seas = smoothstep(-0.1f, 0.4f, fractal(x * 55, z * 55, 3, 4));
        return rgb(0xf0d088) * (smoothstep(0.034f, 0.031f, angle) * (0.66f - 0.14f * seas));
    }
    const Cell star = cellAt(x * 48, z * 48, 5);
    const float brightness = squared(squared(star.tone)) * smoothstep(0.12f, 0.55f, direction.y);
    return grey(brightness * smoothstep(0.085f, 0, star.distance));
}

} // namespace

Color Weather::air(Vec3 direction) const
{
    // Below the horizon, up stays 0 and the last mix gives purely low; at 0.5 its weight is
    // exp(-3.75), about 0.02.
    const float up = std::max(direction.y, 0.f);
    const float angle = angleFromSun(*this, direction);
    const Color low = mix(horizon, sunwardHorizon, squared(smoothstep(2.1f, 0, angle)));
    const Color high = mix(zenith, midSky, squared(1 - up));
    const float glow = 0.55f * std::exp(-9 * angle) + 0.35f * std::exp(-2.6f * angle);
    return mix(high, low, std::exp(-up * (4 + 7 * up))) + halo * glow;
}

Color Weather::sky(Vec3 direction) const
{
    const float angle = angleFromSun(*this, direction);
    const Color clear = air(direction);
    const Color behind = clear + (night ? moonAndStars(direction, angle) : sunDisc(angle));
    return throughClouds(*this, direction, clear, behind);
}

} // namespace art
