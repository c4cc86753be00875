/*
 * Builds figures as flat pictures that stand at their foot and face the eye. Proportions and any
 * light are worked out once; the returned colorAt then answers for one point at a time, with u
 * from -1 to 1 across the width and v from 0 at the foot to 1 at the top. An empty Paint lets what
 * is behind show through. The lambdas capture by copy, so a figure does not depend on the weather
 * object it was made from.
 */
#include "skies/figures.h"

#include "common/noise.h"

namespace art {
namespace {

using Paint = std::optional<Color>;

/// The light on a figure, in the figure's own frame.
class Lighting
{
public:
    Lighting(const Weather& weather, Vec3 foot)
        : m_sunlight(weather.sunlight), m_skylight(weather.skylight)
    {
        // Turns the sun into a frame with x to the right, y up and z back towards the eye, so z is
        // positive when the sun is behind the viewer. The foot must not be straight below the eye,
        // where nothing is ahead.
        const Vec3 ahead = normalized({foot.x, 0, foot.z});
        m_sun = {dot(weather.sun, {-ahead.z, 0, ahead.x}), weather.sun.y, -dot(weather.sun, ahead)};
    }

    /// On a surface that leans `right` and `up` from facing the eye, each from about -1 to 1.
    Color on(float right, float up) const
    {
        // The fixed 0.55 keeps every surface partly turned to the eye. Light wraps around the
        // edge: a facing of 0, at right angles to the sun, still gets about 0.32 of the sunlight.
        const float facing = dot(normalized({right, up, 0.55f}), m_sun);
        return m_skylight * (0.85f + 0.2f * up) + m_sunlight * smoothstep(-0.55f, 0.9f, facing);
    }

private:
    Color m_sunlight;
    Color m_skylight;
    Vec3 m_sun;
};

// Dark when the mean of two random numbers exceeds `lit`: one is the window's own, the other is
// shared by five neighbouring columns, which makes lights come in runs. The lamp's tint depends on
// the seed alone, so a tower has one tint.
Color windowLight(int column, int storey, float lit, int seed)
{
    // Offices are lit by the floor more than by the room.
    if (0.5f * (random(column, storey, seed) + random(column / 5, storey, seed + 1)) > lit)
        return {};
    const Color lamp = random(seed, 0, 9) < 0.7f ? rgb(0xffc670) : rgb(0xb8dcf0);
    return lamp * (0.45f + 0.9f * random(column, storey, seed + 2));
}

} // namespace

Figure fir(const Weather& weather, Vec3 foot, float height, int seed)
{
    const Color needles = mix(rgb(0x1e4030), rgb(0x456234), random(seed, 0, 1));
    const Lighting light(weather, foot);
    const auto colorAt = [=](float u, float v) -> Paint {
        if (std::abs(u) > 1.15f * (1 - v))
            return {};
        const float twigs = noise(u * 9, v * 42, seed);
        // Climbs from 0 to 1 in each of about 13 tiers. The share of |u| makes the tiers droop
        // outwards; a tier is widest and darkest at its lower edge, where this is 0.
        const float bough = fract(v * 13 + std::abs(u) * 1.3f + 0.35f * twigs);
        const float reach = (1 - v) * (1 - 0.42f * bough + 0.2f * twigs) * smoothstep(0, 0.12f, v);
        if (std::abs(u) < reach)
            return needles * light.on(u / reach, 0.3f) * (0.62f + 0.4f * bough + 0.25f * v);
        return std::abs(u) < 0.05f * (1 - v) ? Paint(rgb(0x2a221c)) : Paint();
    };
    return {foot, height * (0.36f + 0.1f * random(seed, 1, 1)), height, colorAt};
}

Figure leafyTree(const Weather& weather, Vec3 foot, float height, Color leaves, int seed)
{
    const Lighting light(weather, foot);
    const auto colorAt = [=](float u, float v) -> Paint {
        // Two half ellipses meet at v = 0.46, so the crown runs from v = 0.1 to the top.
        const float up = (v - 0.46f) / (v > 0.46f ? 0.54f : 0.36f);
        const float radius = length(u, up);
        if (radius < 1) {
            // The crown is a heap of clumps, each rounded and lit by itself, with ragged leaves.
            const float leaf = noise(u * 19, v * 36, seed);
            const Cell clump = cellAt(u * 3 + 0.14f * leaf, v * 7 + 0.16f * leaf, seed);
            // Near the rim only the middles of clumps pass: with leaf at 0, a radius of 0.9 needs
            // a clump distance below 0.28. The trunk can show through the gaps.
            if (radius + 0.36f * clump.distance + 0.09f * leaf < 1) {
                const float depth = 0.84f + 0.16f * up + 0.26f * clump.y + 0.13f * leaf;
                return leaves * light.on(0.7f * u + clump.x, 0.7f * up + clump.y) * depth;
            }
        }
        const bool trunk = v < 0.4f && std::abs(u - 0.1f * v) < 0.055f - 0.06f * v;
        return trunk ? Paint(rgb(0x3a2e28) * light.on(0, 0)) : Paint();
    };
    return {foot, height * (1 + 0.4f * random(seed, 1, 1)), height, colorAt};
}

Figure tower(const Weather& weather, Vec3 foot, float height, float lit, int seed)
{
    const float width = 34 + 34 * random(seed, 0, 1) + 0.06f * height;
    const float corner = random(seed, 1, 1) * 1.2f - 0.6f;
    const bool hasMast = height > 170 && random(seed, 2, 1) < 0.6f;
    const float roof = hasMast ? 0.86f : 1;
    // Above the shoulder only the middle 62% of the width is built. If the random factor takes it
    // past the roof, the tower goes straight up.
    const float shoulder = roof * (0.78f + 0.3f * random(seed, 3, 1));
    const Color wall = mix(rgb(0x5c6c84), rgb(0x9a9ca4), random(seed, 4, 1));
    const Lighting light(weather, foot);

    const auto colorAt = [=](float u, float v) -> Paint {
        if (v > roof) {
            if (std::abs(u) > 0.06f)
                return {};
            return v > 0.98f ? Color{2, 0.3f, 0.2f} : wall * light.on(0, 0);
        }
        if (v > shoulder && std::abs(u) > 0.62f)
            return {};
        const Color side = wall * light.on(u < corner ? -1 : 1, 0) * (u < corner ? 0.72f : 1);
        // As u spans 2, a column is 5.5 wide and a storey 6.5 high: a width of 55 has 10 columns.
        const float column = (u + 1) * width / 11, storey = v * height / 6.5f;
        if (fract(column) < 0.25f || fract(storey) < 0.45f || std::abs(u) > 0.9f)
            return side;
        return side * 0.8f + windowLight(int(column), int(storey), lit, seed);
    };
    return {foot, width, height, colorAt};
}

Figure pagoda(const Weather& weather, Vec3 foot, float height)
{
    const Lighting light(weather, foot);
    const auto colorAt = [=](float u, float v) -> Paint {
        constexpr int Storeys = 5;
        const float level = v / 0.82f * Storeys;
        const float out = std::abs(u) / (1 - 0.09f * int(level));
        if (level >= Storeys)
            return std::abs(u) < 0.02f + 0.03f * fract(v * 45) ? Paint(rgb(0x4a3c34)) : Paint();

        const float up = fract(level);
        const float eaves = 0.5f + 0.2f * squared(squared(out));
        const float peak = int(level) == Storeys - 1 ? 0 : 0.4f;
        // The roof's upper edge, from 0.68 at the tips to 1 at the peak. At the tips the eaves are
        // at 0.7, so only the added 0.03 below keeps the corners from vanishing.
        const float slates = 0.68f + 0.32f * squared(saturate((1 - out) / (1 - peak)));
        if (out < 1 && up > eaves && up < slates + 0.03f)
            return rgb(0x3c4250) * light.on(u, 1);
        if (out > 0.48f || up > eaves)
            return {};
        const bool window = up > 0.12f && up < 0.38f && distanceToWhole(out * 3.4f) < 0.3f;
        return window ? rgb(0xffc880) : rgb(0xa8402c) * light.on(u * 2, 0) * (1 - up);
    };
    return {foot, height * 0.46f, height, colorAt};
}

Figure lighthouse(const Weather& weather, Vec3 foot, float height)
{
    const Lighting light(weather, foot);
    const auto colorAt = [=](float u, float v) -> Paint {
        const Color red = rgb(0xd0402e);
        const auto drum = [&](float radius, Color color) {
            return std::abs(u) < radius ? Paint(color * light.on(u / radius, 0.2f)) : Paint();
        };
        if (v < 0.76f)
            return drum(1 - 0.55f * v, int(v * 6.6f) % 2 ? red : grey(1));
        if (v < 0.8f)
            return drum(0.85f, grey(0.25f));
        return v < 0.9f ? drum(0.45f, rgb(0x9cc4d4)) : drum((1 - v) * 6.5f, red);
    };
    return {foot, height * 0.24f, height, colorAt};
}

Figure bridge(Vec3 foot, float span)
{
    const auto colorAt = [](float u, float v) -> Paint {
        constexpr float Pylon = 0.5f;
        const float out = std::abs(u);
        const float deck = 0.3f - 0.08f * u * u;
        // 0 at mid-span and at both ends, 1 at the pylons; squared below, it hangs the cable in
        // parabolas.
        const float sag = out < Pylon ? out / Pylon : (1 - out) / (1 - Pylon);
        const float cable = mix(deck + 0.04f, 0.97f, sag * sag);
        const bool lamp = fract(u * 44) < 0.4f;
        if (std::abs(out - Pylon) < 0.011f - 0.004f * v)
            return mix(rgb(0xdce8f4), rgb(0x5878a8), std::abs(v - deck));
        if (std::abs(v - deck) < 0.025f)
            return v > deck && lamp ? Color{2.2f, 1.4f, 0.5f} : rgb(0x1c2238);
        if (std::abs(v - cable) < 0.012f)
            return lamp ? Color{0.9f, 1.3f, 1.6f} : rgb(0x4c6490);
        const bool hanger = v > deck && v < cable && fract(u * 44) < 0.1f;
        return hanger ? Paint(rgb(0x6c84b0)) : Paint();
    };
    return {foot, span, span * 0.15f, colorAt};
}

} // namespace art
