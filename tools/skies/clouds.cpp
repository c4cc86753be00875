/*
 * Colours a ray of the sky by laying two kinds of cloud over what lies behind. The high cirrus is
 * a single thin sheet, blended in first. The heaped clouds are then marched from their base to
 * their top, front to back, with light gathered until little shows through. Their form comes from
 * two repeating tables, built at the first use and shared by later rays. A depth, positive inside
 * a cloud and negative outside, steers both the opacity and the length of the steps.
 */
#include "skies/clouds.h"

#include "common/noise.h"

#include <vector>

namespace art {
namespace {

constexpr float CumulusBase = 1300;
constexpr float CirrusAltitude = 7000;

/// How far a ray travels to an altitude. The planet is small, so that clouds reach the horizon.
float distanceToAltitude(float altitude, Vec3 direction)
{
    constexpr float Radius = 900e3f;
    // Solves for where the ray meets a sphere, and needs a direction of length 1. For the base at
    // 1300 that is about 1300 straight up but some 48,000 at the horizon, where a flat layer would
    // be infinitely far.
    return std::sqrt(squared(Radius * direction.y) + 2 * Radius * altitude) - Radius * direction.y;
}

/// Where clouds gather, and how they billow. Both are tables that tile, since a ray looks them up
/// a hundred times.
class CloudShapes
{
public:
    CloudShapes()
    {
        for (int index = 0; index < MapSize * MapSize; ++index) {
            // The 512 entries span 16 units of noise, the same as the period passed below, and a
            // quarter of both for the second noise. Without that match a seam would show where the
            // table repeats.
            const float x = index % MapSize * 16.f / MapSize, y = index / MapSize * 16.f / MapSize;
            m_map.push_back(fractal(x, y, 4, 1, {16, 16}) + 0.25f * noise(x / 4, y / 4, 2, {4, 4}));
        }
        // Each entry starts at the largest value a crease can have, and the balls can just lower
        // it.
        m_billows.assign(Size * Size * Size, 1);
        for (int ball = 0; ball < 420; ++ball)
            addBall(ball);
    }

    /// From about -1 to 1, for a place on the ground in metres.
    float gathering(float x, float z) const
    {
        constexpr float MetresPerEntry = 70;
        // With 512 entries the map repeats every 35,840 metres.
        return bilinear<MapSize>(m_map.data(), x / MetresPerEntry, z / MetresPerEntry);
    }

    /// From 0 inside a billow to about 1 in the creases between them, which are 9 units apart.
    float crease(Vec3 point) const
    {
        const int layer = floorToInt(point.y);
        const auto inLayer = [&](int index) {
            return bilinear<Size>(&m_billows[(index & (Size - 1)) * Size * Size], point.x, point.z);
        };
        // Blends two layers that are themselves bilinear, which makes the lookup smooth along all
        // three axes.
        return mix(inLayer(layer), inLayer(layer + 1), point.y - layer);
    }

private:
    static constexpr int MapSize = 512;
    static constexpr int Size = 64;

    template <int Width>
    static float bilinear(const float* table, float x, float y)
    {
        const int column = floorToInt(x), row = floorToInt(y);
        const auto inRow = [&](int index) {
            // The mask wraps negative indices too, as -1 & 63 is 63, but it works as a remainder
            // only while the width is a power of two.
            const float* line = table + (index & (Width - 1)) * Width;
            return mix(line[column & (Width - 1)], line[(column + 1) & (Width - 1)], x - column);
        };
        return mix(inRow(row), inRow(row + 1), y - row);
    }

    void addBall(int ball)
    {
        constexpr int Reach = 8;
        const auto wrapped = [&](int axis, int offset) {
            // Wrapping lets a ball that crosses one face of the cube go on at the opposite one, so
            // the table tiles.
            return (int(random(ball, axis, 3) * Size) + offset) & (Size - 1);
        };
        for (int y = -Reach; y <= Reach; ++y) {
            for (int z = -Reach; z <= Reach; ++z) {
                for (int x = -Reach; x <= Reach; ++x) {
                    float& entry =
                        m_billows[(wrapped(1, y) * Size + wrapped(2, z)) * Size + wrapped(0, x)];
                    // Keeps the squared distance to the nearest centre, 0 there and 1 at 8 entries
                    // away. The corners of the box go above 1 and change nothing.
                    entry = std::min(entry, float(x * x + y * y + z * z) / (Reach * Reach));
                }
            }
        }
    }

    std::vector<float> m_map;
    std::vector<float> m_billows;
};

/// The layer of heaped clouds. A point's y is its height above the layer's base.
class Cumulus
{
public:
    explicit Cumulus(const Weather& weather) : m_weather(weather) {}

    Color over(Vec3 direction, Color air, Color behind) const
    {
        const float enter = distanceToAltitude(CumulusBase, direction);
        const float leave = distanceToAltitude(CumulusBase + m_weather.cumulusHeight, direction);
        const float towardsSun = std::max(dot(direction, m_weather.sun), 0.f);
        const Color light = m_weather.cloudLight + m_weather.halo * std::pow(towardsSun, 14.f);
        // Steps grow with distance, where detail is too small to see: about 16 overhead and 157 at
        // the horizon.
        const float stride = 12 + enter * 0.003f;

        Color gathered;
        float clear = 1;
        // Stops once no more than 2% shows through, since anything farther would hardly count.
        for (float distance = enter; distance < leave && clear > 0.02f;) {
            const float height = (distance - enter) / (leave - enter);
            const Vec3 point{direction.x * distance, height * m_weather.cumulusHeight,
                             direction.z * distance};
            const float depth = depthAt(point);
            if (depth > 0) {
                const float opacity = saturate(depth * stride * 0.26f);
                const Color color = mix(m_weather.cloudShade, light, sunshineAt(point, height));
                // Each sample is weighted by what the nearer ones let through, so the order from
                // near to far matters.
                gathered = gathered + color * (opacity * clear);
                clear *= 1 - opacity;
            }
            // Outside a cloud the depth tells how far off it is, and empty air is crossed faster:
            // a depth of -0.5 adds 260 to the step.
            distance += stride + std::max(-depth, 0.f) * 520;
        }
        // Dividing by 0.98 makes a ray that stopped early count as fully covered, instead of
        // letting the last 2% shine through.
        const float cover = saturate((1 - clear) / 0.98f);
        // The weights add up to 1 - clear, so this gives the cloud's average colour. The lower
        // limit avoids dividing by zero on a ray that met no cloud, whose cover is 0.
        const Color cloud = gathered * (1 / std::max(1 - clear, 1e-6f));
        // Distance fades the cloud into the air: overhead it keeps about 94% of its colour, at the
        // horizon 10%.
        return mix(behind, mix(air, cloud, std::exp(-enter / 21000)), cover);
    }

private:
    static const CloudShapes& shapes()
    {
        static const CloudShapes tables;
        return tables;
    }

    /// Positive inside the smooth mound from which a cloud is carved.
    float moundAt(Vec3 point) const
    {
        const float height = point.y / m_weather.cumulusHeight;
        const float shift = m_weather.seed * 3100.f;
        // A large cloud right overhead would show nothing but its flat grey base.
        const float clearing = 0.2f * saturate(1 - (squared(point.x) + squared(point.z)) / 16e6f);
        // The square of the height narrows the mound towards its top. The last term rounds the
        // underside: it takes off 0.3 at the base and nothing from 14% of the height upwards.
        return m_shapes.gathering(point.x + shift, point.z - 0.4f * shift) + m_weather.cumulus
               - clearing - 0.5f - 0.62f * height * height - 0.3f * smoothstep(0.14f, 0, height);
    }

    float roughDepthAt(Vec3 point) const
    {
        const float mound = moundAt(point);
        // Carving can only take away, so points outside the mound skip the lookup. Billows 9 units
        // apart become about 380 metres wide at this scale.
        return mound < 0 ? mound : mound - 0.24f * m_shapes.crease(point * (1 / 42.f));
    }

    /// Positive inside a cloud, and the more negative the farther outside.
    float depthAt(Vec3 point) const
    {
        const float depth = roughDepthAt(point);
        if (depth < 0)
            return depth;
        // Two finer layers of creases, about 130 and 48 metres wide, are cut just where the rough
        // shape is solid.
        return depth - 0.09f * m_shapes.crease(point * (1 / 14.5f))
               - 0.04f * m_shapes.crease(point * (1 / 5.3f));
    }

    float sunshineAt(Vec3 point, float height) const
    {
        // Two probes towards the sun stand in for a full march: a near one with all the detail,
        // and a far one that needs just the smooth mound.
        const float shadow = 10 * std::max(depthAt(point + m_weather.sun * 80), 0.f)
                             + 4.5f * std::max(moundAt(point + m_weather.sun * 330), 0.f);
        const float glow = 0.2f * height + 0.35f * m_shapes.crease(point * (1 / 42.f));
        // With no shadow the result is 1, full sun; a shadow of 1 leaves 0.4 of the way from the
        // glow to it.
        return mix(glow, 1.f, 1 / (1 + shadow + shadow * shadow * 0.5f));
    }

    // The weather is held by reference and must outlive this object.
    const Weather& m_weather;
    const CloudShapes& m_shapes = shapes();
};

Color throughCirrus(const Weather& weather, Vec3 direction, Color behind)
{
    const Vec3 point = direction * (distanceToAltitude(CirrusAltitude, direction) / 9000);
    // Two axes at right angles, turned from x and z. The streaks vary almost four times as fast
    // across as along, which draws them out into long threads.
    const float along = 0.8f * point.x + 0.6f * point.z, across = 0.6f * point.x - 0.8f * point.z;
    const float patch = noise(along * 0.45f, across * 0.7f, weather.seed);
    // At this value the opacity below starts from 0, so the costlier noise can be skipped without
    // a visible edge.
    if (patch < -0.2f)
        return behind;
    const float streaks = fractal(along * 0.9f + patch, across * 3.4f + 2 * patch, 5, 7);
    // The last factor thins the sheet out towards the horizon, where the lookup would stretch.
    const float opacity = smoothstep(-0.2f, 0.6f, patch) * smoothstep(-0.4f, 0.7f, streaks)
                          * smoothstep(0.02f, 0.22f, direction.y);
    return mix(behind, weather.cloudLight, opacity * weather.cirrus);
}

} // namespace

Color throughClouds(const Weather& weather, Vec3 direction, Color air, Color behind)
{
    // The cirrus is much higher, so it belongs to what lies behind the heaped clouds and must be
    // blended first.
    return Cumulus(weather).over(direction, air, throughCirrus(weather, direction, behind));
}

} // namespace art
