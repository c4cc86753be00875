/*
 * Renders a scenery into a grid of bearings by slopes and looks colours up in it. The constructor
 * sorts the figures once, then lets a Column per bearing paint land and water, sky, figures and at
 * last reflections, in that order, into its own stretch of m_pixels. Columns share only data they
 * read, so they can run in parallel. colorTowards blends the four pixels around a direction.
 */
#include "skies/panorama.h"

#include "common/noise.h"
#include "common/paint.h"

namespace art {
namespace {

constexpr float FarthestLand = 14000;

/// Radians to the right of the front.
float bearingOf(Vec3 point)
{
    // 0 at the front, which is -z, and a quarter turn at +x; the result lies between -Pi and Pi.
    return std::atan2(point.x, -point.z);
}

/// The row, with its fraction, that shows what is `rise` higher than the eye and `run` away.
/// Rows are closest together at the horizon, where the detail is.
float rowOf(float rise, float run, int rows)
{
    // Row 0 is straight down, rows / 2 the horizon. Something as high above the eye as it is far
    // away lands at 0.75 * rows. Only the ratio of `rise` to `run` counts, and they must not both
    // be 0. slopeOf is the inverse.
    return (rise / (std::abs(rise) + run) + 1) * 0.5f * rows;
}

struct PlacedFigure
{
    const Figure* figure;
    float bearing;
    float distance;
};

std::vector<PlacedFigure> farthestFirst(const std::vector<Figure>& figures)
{
    std::vector<PlacedFigure> placed;
    // By reference, because the address is kept: the caller's vector must stay unchanged while the
    // placed figures are in use.
    for (const Figure& figure : figures)
        placed.push_back({&figure, bearingOf(figure.foot), length(figure.foot.x, figure.foot.z)});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.distance > b.distance; });
    return placed;
}

/// Renders the pixels of one bearing. Land, figures and reflections all stay within their column,
/// so one walk outwards over the land replaces a ray for each pixel.
class Column
{
public:
    Column(const Scenery& scenery, float bearing, float width, int rows)
        : m_scenery(scenery), m_weather(scenery.weather), m_bearing(bearing),
          m_width(width), m_ahead{std::sin(bearing), 0, -std::cos(bearing)}, m_rows(rows),
          m_pixels(rows)
    {}

    void render(const std::vector<PlacedFigure>& figures, Color* result)
    {
        // paintLand has to run first: it returns where the sky begins and sets m_haze, which
        // paintFigure needs.
        paintSky(paintLand());
        for (const PlacedFigure& figure : figures)
            paintFigure(figure);
        for (int row = 0; row < m_rows; ++row) {
            const Pixel& pixel = m_pixels[row];
            // Goes to `result` and not back into m_pixels, since reflection still reads the plain
            // colours there for other rows.
            result[row] = pixel.color;
            if (pixel.mirror > 0)
                result[row] = pixel.color + reflection(row) * pixel.mirror;
        }
    }

private:
    struct Pixel
    {
        Color color;
        float mirror = 0; ///< The share of the reflection that is still to be added.
        // Sky keeps this huge value, so no figure is hidden behind it.
        float distance = 1e9f;
    };

    /// The rise per unit of run at a row.
    float slopeOf(float row) const
    {
        const float t = 2 * row / m_rows - 1;
        return t / std::max(1 - std::abs(t), 1e-4f);
    }

    Vec3 directionOf(float slope) const { return normalized({m_ahead.x, slope, m_ahead.z}); }

    float hazeAt(float distance) const { return 1 - std::exp(-distance / m_weather.visibility); }

    /// Returns the row up to which land and water reach.
    float paintLand()
    {
        m_haze = m_weather.air(directionOf(0.07f));
        float top = 0;
        float previousHeight = m_scenery.heightAt(0, 0);
        const float eye = m_scenery.eyeHeight;
        for (float distance = 0; distance < FarthestLand;) {
            // Steps grow with distance, as the rows do in what they cover: fine underfoot, coarse
            // far out.
            const float step = 0.005f * (distance + eye);
            distance += step;
            Vec3 point = m_ahead * distance;
            point.y = m_scenery.heightAt(point.x, point.z);
            const float row = rowOf(std::max(point.y, 0.f) - eye, distance, m_rows);
            // Ground that does not rise above all nearer ground is hidden by it. Bed under water
            // counts as level 0, the surface.
            if (row > top) {
                const float climb = (point.y - previousHeight) / step;
                fill(top, row,
                     point.y > 0 ? land(point, distance, climb, step) : water(point, distance));
                top = row;
            }
            previousHeight = point.y;
        }
        const float horizon = m_rows / 2.f;
        // Over open sea the walk stops just short of the horizon. The gap is filled as water 100
        // deep, which is practically pure deepWater.
        if (top < horizon)
            fill(top, horizon, water({0, -100, 0}, FarthestLand));
        return std::max(top, horizon);
    }

    void fill(float from, float to, const Pixel& with)
    {
        for (int row = int(from); row < to; ++row) {
            // Edges fall inside rows, so each row takes the share that is covered: from 10.25 to
            // 12.5, rows 10, 11 and 12 get 0.75, 1 and 0.5. Shares add up, so no stretch may be
            // filled twice.
            const float share = std::min(to, row + 1.f) - std::max(from, float(row));
            Pixel& pixel = m_pixels[row];
            pixel.color = pixel.color + with.color * share;
            pixel.mirror += with.mirror * share;
            pixel.distance = with.distance;
        }
    }

    Pixel land(Vec3 point, float distance, float climb, float step) const
    {
        const Vec3 right{-m_ahead.z, 0, m_ahead.x};
        const Vec3 beside = point + right * step;
        const float bank = (m_scenery.heightAt(beside.x, beside.z) - point.y) / step;
        // Up, less the slopes ahead and to the right; level ground gives straight up.
        const Vec3 normal = normalized(Vec3{0, 1, 0} - m_ahead * climb - right * bank);
        const float facing = std::sqrt(smoothstep(-0.05f, 0.9f, dot(normal, m_weather.sun)));
        const Color light =
            m_weather.skylight * (0.7f + 0.3f * normal.y) + m_weather.sunlight * facing;
        const Color lit = m_scenery.landColorAt(point, normal) * light;
        return {mix(lit, m_haze, hazeAt(distance)), 0, distance};
    }

    Pixel water(Vec3 bed, float distance) const
    {
        const float steepness = m_scenery.eyeHeight / length(distance, m_scenery.eyeHeight);
        // From 0.2 underfoot to 0.8 far out. With the eye at 5 and a distance of 12, steepness is
        // 5 / 13 and the mirror about 0.29.
        const float mirror = mix(0.2f, 0.8f, squared(squared(1 - steepness)));
        const Color body = mix(m_scenery.deepWater, m_scenery.shallowWater, std::exp(bed.y / 4));
        return {body * (1 - mirror), mirror, distance};
    }

    void paintSky(float from)
    {
        for (int row = int(from); row < m_rows; ++row) {
            const Color sky = m_weather.sky(directionOf(slopeOf(row + 0.5f)));
            m_pixels[row].color = m_pixels[row].color + sky * std::min(row + 1 - from, 1.f);
        }
    }

    void paintFigure(const PlacedFigure& placed)
    {
        const Figure& figure = *placed.figure;
        const float uPerRadian = 2 * placed.distance / figure.width;
        // Wraps the difference to half a turn either way, as columns count from 0 to 2 Pi but
        // figures from -Pi to Pi: 6.2 against -0.05 becomes about -0.03, not 6.25.
        const float turn = fract((m_bearing - placed.bearing) / (2 * Pi) + 0.5f) - 0.5f;
        const float u = 2 * Pi * turn * uPerRadian;
        if (std::abs(u) > 1 + m_width * uPerRadian)
            return;

        const float foot = figure.foot.y - m_scenery.eyeHeight;
        const float haze = hazeAt(placed.distance);
        const float top = rowOf(foot + figure.height, placed.distance, m_rows);
        for (int row = int(rowOf(foot, placed.distance, m_rows)); row < top; ++row) {
            Pixel& pixel = m_pixels[row];
            // Nearer land hides the figure. The 2% of slack keeps the ground at its own foot from
            // doing so: at 500, only land nearer than 490 counts.
            if (pixel.distance < placed.distance * 0.98f)
                continue;
            constexpr int Samples = 3;
            Color sum;
            float cover = 0;
            for (int sample = 0; sample < Samples; ++sample) {
                const float offset = (sample + 0.5f) / Samples;
                const float x = u + (offset - 0.5f) * m_width * uPerRadian;
                const float y = (slopeOf(row + offset) * placed.distance - foot) / figure.height;
                if (std::abs(x) > 1 || y < 0 || y > 1)
                    continue;
                if (const std::optional<Color> color = figure.colorAt(x, y)) {
                    sum = sum + mix(*color, m_haze, haze) * (1.f / Samples);
                    cover += 1.f / Samples;
                }
            }
            // `sum` already carries its weight of `cover`, so it is added whole. The mirror
            // shrinks too, or the water's reflection would shine through the figure.
            pixel.color = pixel.color * (1 - cover) + sum;
            pixel.mirror *= 1 - cover;
        }
    }

    /// The column upside down, shaken by the waves that can be seen and smeared by the finer ones.
    Color reflection(int row) const
    {
        const float slope = -slopeOf(row + 0.5f);
        const float distance = m_scenery.eyeHeight / std::max(slope, 1e-4f);
        const Vec3 point = m_ahead * (distance / m_scenery.eyeHeight);
        const float swell = fractal(point.x * 0.25f, point.z * 0.6f, 2, 1);
        const float ripple = fractal(point.x * 2.2f, point.z * 4.5f, 2, 2);
        const float tilt = swell * smoothstep(0.005f, 0.06f, slope) * 0.6f
                           + ripple * smoothstep(0.02f, 0.2f, slope) * 1.5f;

        constexpr int Samples = 8;
        Color sum;
        const float smear = 0.15f + std::min(slope * 6, 0.7f);
        for (int sample = 0; sample < Samples; ++sample) {
            const float shake = tilt + smear * ((sample + 0.5f) / Samples - 0.5f);
            // The absolute value folds looks below the horizon back up, so only rows without a
            // mirror of their own are read.
            const float rise = std::abs(slope + shake * m_scenery.waves * (1 + slope * slope));
            sum = sum + m_pixels[std::min(int(rowOf(rise, 1, m_rows)), m_rows - 1)].color;
        }
        return sum * (1.f / Samples);
    }

    const Scenery& m_scenery;
    const Weather& m_weather;
    const float m_bearing;
    const float m_width; ///< In radians.
    const Vec3 m_ahead;
    const int m_rows;
    Color m_haze;
    std::vector<Pixel> m_pixels;
};

} // namespace

// The integer division makes the number of rows even, 1364 for 4096 columns, so the horizon falls
// between two rows.
Panorama::Panorama(const Scenery& scenery, int columns)
    : m_columns(columns), m_rows(columns / 6 * 2), m_pixels(size_t(m_columns) * m_rows)
{
    const std::vector<PlacedFigure> figures = farthestFirst(scenery.figures);
    const float width = 2 * Pi / columns;
    inParallel(columns, [&](int column) {
        Column(scenery, column * width, width, m_rows).render(figures, &m_pixels[column * m_rows]);
    });
}

Color Panorama::colorTowards(Vec3 direction) const
{
    // The added turn keeps x positive, so int() rounds down; the modulo below takes it back and
    // joins the last column to the first.
    const float x = (bearingOf(direction) / (2 * Pi) + 1) * m_columns;
    // Colours belong to the middles of rows, hence the 0.5. The upper limit leaves room for
    // pixel[1], the row above.
    const float y = std::clamp(rowOf(direction.y, length(direction.x, direction.z), m_rows) - 0.5f,
                               0.f, m_rows - 1.01f);
    const auto inColumn = [&](int column) {
        const Color* pixel = &m_pixels[column % m_columns * m_rows + int(y)];
        return mix(pixel[0], pixel[1], fract(y));
    };
    return mix(inColumn(int(x)), inColumn(int(x) + 1), fract(x));
}

} // namespace art
