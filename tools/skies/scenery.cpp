/*
 * Describes five landscapes as data and functions: each builder sets the weather, then the height
 * and colour of the land, and last the figures. That order matters, because figures take their
 * light from the weather when they are made, and onLand and scatter ask heightAt where the ground
 * is. The viewer is at x = z = 0 with the front towards -z, and water covers whatever lies below
 * height 0. The height and colour functions are kept in the returned scenery, so they may capture
 * only by copy.
 */
#include "skies/scenery.h"

#include "common/noise.h"
#include "skies/figures.h"

namespace art {
namespace {

/// The place on the water's level that lies `degrees` to the right of the front.
Vec3 towards(float degrees, float distance)
{
    return Vec3{std::sin(degrees * Pi / 180), 0, -std::cos(degrees * Pi / 180)} * distance;
}

Vec3 sunAt(float degrees, float elevation)
{
    // A level vector of length 1 plus the tangent gives exactly the elevation asked for, which
    // must stay below 90 degrees.
    return normalized(towards(degrees, 1) + Vec3{0, std::tan(elevation * Pi / 180), 0});
}

Vec3 onLand(const Scenery& scenery, Vec3 place)
{
    return {place.x, scenery.heightAt(place.x, place.z), place.z};
}

/// 1 at `centre`, easing to 0 at `radius` from it.
float mound(float x, float z, Vec3 centre, float radius)
{
    // The edges are passed in falling order, here and in many places below, so that the value
    // falls as the distance grows: 0.5 at half the radius.
    return smoothstep(radius, 0, length(x - centre.x, z - centre.z));
}

/// Offers `plant` the dry ones of `count` random places between two distances, each with a seed.
void scatter(const Scenery& scenery, int count, float nearest, float farthest,
             const std::function<void(Vec3 foot, int seed)>& plant)
{
    // Seeds start at `count`, so calls with different counts can draw different places: 420 uses
    // 420 to 839 and 150 uses 150 to 299. Two calls with the same count would put everything in
    // the same spots.
    for (int seed = count; seed < 2 * count; ++seed) {
        const float distance = mix(nearest, farthest, random(seed, 0, 11));
        const Vec3 foot = onLand(scenery, towards(360 * random(seed, 1, 11), distance));
        // Wet places are dropped and not drawn again, so fewer than `count` may be planted.
        if (foot.y > 0.2f)
            plant(foot, seed);
    }
}

/// Patches and tufts, as a factor near 1. The tufts fade before they get smaller than a pixel.
float grassiness(Vec3 point)
{
    const float near = smoothstep(160, 10, length(point.x, point.z));
    // The test spares the costly fractal beyond 160, where it would count for nothing.
    const float tufts = near > 0 ? near * fractal(point.x * 1.6f, point.z * 1.6f, 3, 21) : 0;
    return 1 + 0.13f * fractal(point.x / 16, point.z / 16, 2, 22) + 0.14f * tufts;
}

/// Ripe wheat in gently curving rows.
Color wheatAt(Vec3 point)
{
    const float distance = length(point.x, point.z);
    // Constant along a row: rows run roughly along z, slanted and swaying by 5 to either side. The
    // furrows below are 1.3 apart.
    const float across = point.x + 0.25f * point.z + 5 * std::sin(point.z / 30);
    const float furrow = smoothstep(0.3f, 0, distanceToWhole(across / 1.3f));
    const float ears = fractal(across * 13, point.z * 7, 2, 23) * smoothstep(40, 2, distance);
    // Both parts fade with distance, the ears by 40 and the furrows by 130, before they become too
    // fine for the pixels. Ears lower the shade and so brighten the wheat.
    const float shade = 0.4f * furrow * smoothstep(130, 0, distance) - 0.45f * ears;
    return mix(rgb(0xd4ac58), rgb(0x8c6c30), shade) * grassiness(point);
}

} // namespace

Scenery cove()
{
    Scenery scenery;
    Weather& weather = scenery.weather;
    weather.sun = sunAt(115, 48);
    weather.sunlight = rgb(0xa89c84);
    weather.skylight = rgb(0x708498);
    weather.zenith = rgb(0x1a58b8);
    weather.midSky = rgb(0x48a0ec);
    weather.horizon = rgb(0xc0e2f4);
    weather.sunwardHorizon = rgb(0xdcf0f8);
    weather.halo = rgb(0x908468);
    weather.visibility = 6500;
    weather.cloudLight = rgb(0xfffdf8);
    weather.cloudShade = rgb(0x8ca4c8);
    weather.cumulus = 0.42f;
    weather.cumulusHeight = 1100;
    weather.seed = 1;

    scenery.eyeHeight = 5;
    scenery.shallowWater = rgb(0x48e0c8);
    scenery.deepWater = rgb(0x006c9c);
    scenery.waves = 0.22f;
    const Vec3 islet = towards(17, 620);
    scenery.heightAt = [=](float x, float z) {
        // Each mound is 0 outside its radius, and the nearest edges are 100 away (900 - 800 and
        // 1000 - 900), so the viewer has open water all around.
        const float land =
            mound(x, z, towards(-48, 950), 720) + mound(x, z, towards(66, 900), 640)
            + mound(x, z, towards(-120, 900), 800) + mound(x, z, towards(140, 1000), 900)
            + mound(x, z, towards(-170, 1400), 1000) + 1.3f * mound(x, z, towards(-9, 5200), 1300)
            + 0.27f * mound(x, z, islet, 120);
        // The bed sinks by a further 9 towards the front, which shifts the water from the shallow
        // to the deep colour.
        const float bed = -2 - 9 * smoothstep(0, -160, z) + 1.5f * noise(x / 14, z / 14, 3);
        // Land is added on top of the bed, so the shore lies somewhat inside a mound's edge.
        // Ridges are worked out only where there is land.
        return land > 0 ? bed + land * (60 + 230 * ridges(x / 420, z / 420, 6, 5)) : bed;
    };
    scenery.landColorAt = [](Vec3 point, Vec3 normal) {
        // Height is mixed into z so that the pattern does not stretch into streaks down steep
        // slopes.
        const float growth = fractal(point.x / 22, (point.z + point.y) / 22, 3, 6);
        const Color green = mix(rgb(0x2c5c28), rgb(0x6c9838), 0.5f + 0.7f * growth);
        const Color rock = rgb(0xa89880) * (1 + 0.3f * growth);
        // Rock shows where the ground is steep, with normal.y below about 0.6 to 0.74; the next
        // line lays sand over everything close to the water.
        const Color slope = mix(green, rock, smoothstep(0.74f, 0.6f, normal.y + 0.15f * growth));
        return mix(rgb(0xf0e0b8), slope, smoothstep(2.5f, 6, point.y + 3 * growth));
    };
    // Sunk by 2, so that the uneven ground leaves no gap under its foot.
    scenery.figures.push_back(lighthouse(weather, onLand(scenery, islet) - Vec3{0, 2, 0}, 44));
    return scenery;
}

Scenery garden()
{
    Scenery scenery;
    Weather& weather = scenery.weather;
    weather.sun = sunAt(-17, 8);
    weather.sunlight = rgb(0x98684c);
    weather.skylight = rgb(0xa490b0);
    weather.zenith = rgb(0x3c4488);
    weather.midSky = rgb(0x9480bc);
    weather.horizon = rgb(0xe8a8b4);
    weather.sunwardHorizon = rgb(0xffb478);
    weather.halo = rgb(0xa06830);
    weather.visibility = 2000;
    weather.cloudLight = rgb(0xffb8a0);
    weather.cloudShade = rgb(0x70588c);
    weather.cumulus = 0.41f;
    weather.cumulusHeight = 450;
    weather.cirrus = 0.6f;
    weather.seed = 4;

    scenery.eyeHeight = 1.2f;
    scenery.shallowWater = scenery.deepWater = rgb(0x242c48);
    scenery.waves = 0.025f;
    scenery.heightAt = [](float x, float z) {
        // The distance past a round shore at 105, which noise pushes in and out. The bed at -2
        // rises to a bank of 1.5 across it, then gently by 9 more.
        const float inland = length(x, z) - 105 + 28 * noise(x / 70, z / 70, 3);
        return mix(-2.f, 1.5f, smoothstep(-14, 12, inland)) + 9 * smoothstep(20, 160, inland);
    };
    scenery.landColorAt = [](Vec3 point, Vec3) { return rgb(0x587440) * grassiness(point); };

    // The lambda adds to the scenery that scatter is reading. This works because scatter only
    // calls heightAt and never looks at the figures.
    scatter(scenery, 420, 95, 230, [&](Vec3 foot, int seed) {
        // The random number must stay below 62 / distance, which is 0.65 at 95 but 0.27 at 230, so
        // blossom thins out away from the water.
        const bool blossom = random(seed, 2, 1) * length(foot.x, foot.z) < 62;
        const Color leaves = blossom ? mix(rgb(0xffb4cc), rgb(0xffdce4), random(seed, 3, 1))
                                     : mix(rgb(0x2c5040), rgb(0x607c44), random(seed, 3, 1));
        const float height = 7 + 7 * random(seed, 4, 1);
        scenery.figures.push_back(leafyTree(weather, foot, height, leaves, seed));
    });
    scatter(scenery, 150, 1000, 2400, [&](Vec3 foot, int seed) {
        // 0 within about 14 degrees of the sun and 1 beyond about 45, so towers before the low sun
        // stay at 90 and leave its glow in view.
        const float clearing = smoothstep(0.97f, 0.7f, dot(normalized(foot), weather.sun));
        const float height = 90 + 260 * clearing * squared(random(seed, 2, 1));
        scenery.figures.push_back(tower(weather, foot, height, 0.2f, seed));
    });
    scenery.figures.push_back(pagoda(weather, onLand(scenery, towards(14, 135)), 36));
    return scenery;
}

Scenery bay()
{
    Scenery scenery;
    Weather& weather = scenery.weather;
    weather.night = true;
    weather.sun = sunAt(-16, 16);
    weather.sunlight = rgb(0x182030);
    weather.skylight = rgb(0x242c4c);
    weather.zenith = rgb(0x060c24);
    weather.midSky = rgb(0x1c3c80);
    weather.horizon = rgb(0x5c5898);
    weather.sunwardHorizon = rgb(0xb87490);
    weather.halo = rgb(0x384868);
    weather.visibility = 6000;
    weather.cloudLight = rgb(0x505c90);
    weather.cloudShade = rgb(0x1c2448);
    weather.cumulus = 0.3f;
    weather.cumulusHeight = 500;
    weather.cirrus = 0.25f;
    weather.seed = 2;

    scenery.eyeHeight = 4;
    scenery.shallowWater = scenery.deepWater = rgb(0x050c20);
    scenery.waves = 0.1f;
    scenery.heightAt = [](float x, float z) {
        const float distance = length(x, z);
        const float hills = smoothstep(2600, 6500, distance);
        // Sea bed at -5 out to 1150, level ground at 4 from 1250, and hills only beyond 2600. The
        // test saves the ridges where they would be multiplied by 0.
        return mix(-5.f, 4.f, smoothstep(1150, 1250, distance))
               + (hills > 0 ? 640 * hills * ridges(x / 4200, z / 4200, 5, 8) : 0);
    };
    scenery.landColorAt = [](Vec3, Vec3) { return grey(0.4f); };

    // Starts where the ground has reached its full 4 and ends before the hills, so no place is
    // dropped as wet.
    scatter(scenery, 900, 1250, 2500, [&](Vec3 foot, int seed) {
        // Three centres that do not overlap, the tallest ahead. Squaring the random number below
        // makes high towers rare.
        const float downtown = mound(foot.x, foot.z, towards(14, 1700), 1150)
                               + 0.7f * mound(foot.x, foot.z, towards(115, 1800), 1100)
                               + 0.6f * mound(foot.x, foot.z, towards(-140, 1800), 1200);
        const float height = 22 + (60 + 420 * downtown) * squared(random(seed, 2, 1));
        const float lit = 0.36f + 0.25f * random(seed, 3, 1);
        scenery.figures.push_back(tower(weather, foot, height, lit, seed));
    });
    // Its foot is at water level, not on the bed. With a span of 850 the figure is 127.5 high, and
    // the deck is about 38 above the water at mid-span.
    scenery.figures.push_back(bridge(towards(-27, 1100), 850));
    return scenery;
}

Scenery field()
{
    Scenery scenery;
    Weather& weather = scenery.weather;
    weather.sun = sunAt(36, 16);
    weather.sunlight = rgb(0xe8b868);
    weather.skylight = rgb(0x8890a0);
    weather.zenith = rgb(0x3464a8);
    weather.midSky = rgb(0x74a8d4);
    weather.horizon = rgb(0xe4d8c4);
    weather.sunwardHorizon = rgb(0xffd890);
    weather.halo = rgb(0x987038);
    weather.visibility = 5500;
    weather.cloudLight = rgb(0xffecc8);
    weather.cloudShade = rgb(0x888ca8);
    weather.cumulus = 0.42f;
    weather.cumulusHeight = 620;
    weather.cirrus = 0.4f;
    weather.seed = 5;

    scenery.eyeHeight = 23;
    scenery.heightAt = [](float x, float z) {
        const float distance = length(x, z);
        const float hills = 0.55f + 0.6f * fractal(x / 900, z / 900, 3, 12);
        // The hills only ever add to 20, so no dip can turn into water, and none of the water
        // settings are needed. At the viewer the distance makes them 0, which leaves the eye 3
        // above the ground.
        return 20
               + std::max(hills, 0.f) * 0.2f * std::min(distance, 2400.f)
                     * smoothstep(-400, 1100, distance);
    };
    // Shared by the land's colour and the hedge trees, so that the trees stand exactly on the
    // borders between plots.
    const auto plotAt = [](Vec3 point) { return cellAt(point.x / 230 + 0.5f, point.z / 230, 15); };
    scenery.landColorAt = [=](Vec3 point, Vec3) {
        constexpr Color Crops[] = {rgb(0x6c8c34), rgb(0xd0ac50), rgb(0x88a03c),
                                   rgb(0x4c7830), rgb(0xdcc060), rgb(0x7c9838)};
        const Cell plot = plotAt(point);
        // 5.99 and not 6, so that a tone of 1 still gives index 5, the last crop.
        const Color crop = Crops[int(plot.tone * 5.99f)] * grassiness(point);
        const Color plots = mix(rgb(0x3c5828), crop, smoothstep(0.01f, 0.035f, plot.border));
        // The viewer's own wheat reaches to 130 and is gone by 135, where the scattered trees
        // begin.
        const float home = smoothstep(135, 130, length(point.x, point.z));
        return home > 0 ? mix(plots, wheatAt(point), home) : plots;
    };

    const auto plantInHedge = [&](Vec3 foot, int seed) {
        // Refuses places away from a border, which is why the counts below are so large.
        if (plotAt(foot).border > 0.035f)
            return;
        const Color leaves = mix(rgb(0x38582c), rgb(0x688034), random(seed, 2, 1));
        const float height = 7 + 13 * squared(random(seed, 3, 1));
        scenery.figures.push_back(leafyTree(weather, foot, height, leaves, seed));
    };
    scatter(scenery, 2600, 135, 500, plantInHedge);
    scatter(scenery, 16000, 500, 2400, plantInHedge);
    scenery.figures.push_back(
        leafyTree(weather, onLand(scenery, towards(-19, 85)), 19, rgb(0x587430), 1));
    return scenery;
}

Scenery creek()
{
    Scenery scenery;
    Weather& weather = scenery.weather;
    weather.sun = sunAt(-118, 27);
    weather.sunlight = rgb(0xb8a078);
    weather.skylight = rgb(0x7488a4);
    weather.zenith = rgb(0x2c60a4);
    weather.midSky = rgb(0x7cb8e0);
    weather.horizon = rgb(0xc4dce0);
    weather.sunwardHorizon = rgb(0xf4ecd8);
    weather.halo = rgb(0x887858);
    weather.visibility = 9500;
    weather.cloudLight = rgb(0xfaf8f0);
    weather.cloudShade = rgb(0x90a4b8);
    weather.cumulus = 0.38f;
    weather.cumulusHeight = 600;
    weather.cirrus = 0.75f;
    weather.seed = 6;

    scenery.eyeHeight = 2;
    scenery.shallowWater = rgb(0x4c9c90);
    scenery.deepWater = rgb(0x04386c);
    scenery.waves = 0.05f;
    scenery.heightAt = [](float x, float z) {
        const float distance = length(x, z);
        // The stream winds by 13 to either side of x = 0. The last factor straightens it near the
        // viewer, who thus stays over its middle.
        const float fromStream = std::abs(x - 13 * std::sin(z / 42) * smoothstep(0, 60, distance));
        float height = mix(-2.f, 0.7f, smoothstep(2, 15, fromStream))
                       + 90 * smoothstep(20, 900, fromStream) + 3 * smoothstep(250, 500, distance);
        // The bumps have faded to 0 at 300, and the mountains below start from 0 at 1200, so
        // neither test leaves a step in the ground; both only save work.
        if (distance < 300)
            height += 0.5f * fractal(x / 5, z / 5, 3, 4) * smoothstep(300, 100, distance);
        if (distance > 1200)
            height += 1650 * smoothstep(1200, 6500, distance) * ridges(x / 3600, z / 3600, 8, 31);
        return height;
    };
    scenery.landColorAt = [](Vec3 point, Vec3 normal) {
        // The valley without its mountains reaches at most 0.7 + 90 + 3 = 93.7 away from the small
        // bumps, so what follows this block is for mountains. Both sides use the same dark green,
        // which hides the change.
        if (point.y < 100) {
            const Color meadow = rgb(0x648838) * grassiness(point);
            const Cell pebble = cellAt(point.x * 3, point.z * 3, 2);
            const Color shore =
                rgb(0x948c80) * (0.7f + 0.4f * pebble.tone - 0.4f * pebble.distance);
            return mix(mix(shore, meadow, smoothstep(0.15f, 0.4f, point.y)), rgb(0x284430),
                       smoothstep(5, 40, point.y));
        }
        const float altitude = point.y + 170 * fractal(point.x / 260, point.z / 260, 3, 9);
        const Color slope = mix(rgb(0x284430), rgb(0x626674), smoothstep(290, 470, altitude));
        // Snow lies lower on gentle ground: level ground gains 325 and is white from 525 up, while
        // ground with normal.y at 0.5 loses 325 and stays bare to 1105.
        return mix(slope, grey(1), smoothstep(780, 850, altitude + 1300 * (normal.y - 0.75f)));
    };

    const auto plant = [&](Vec3 foot, int seed) {
        // Keeps a widening lane free along the stream, 45 to either side at 300 away, so that near
        // firs do not block the mountains. Past 450 firs may stand anywhere dry.
        if (std::abs(foot.x) > 24 + 0.07f * std::abs(foot.z) || std::abs(foot.z) > 450)
            scenery.figures.push_back(fir(weather, foot, 11 + 13 * random(seed, 2, 1), seed));
    };
    scatter(scenery, 330, 65, 260, plant);
    scatter(scenery, 5000, 260, 1100, plant);
    return scenery;
}

} // namespace art
