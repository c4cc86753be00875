/*
 * Computes repeatable noise for pictures: smooth noise, two sums of it in several octaves, and a
 * pattern of cells. All of it rests on random bits hashed from a grid point and a seed, so equal
 * arguments give equal results and nothing is stored between calls.
 */
#include "common/noise.h"

#include "common/maths.h"

namespace art {
namespace {

/// Two random numbers from -1 to 1 that belong to a point of the grid.
struct Knot
{
    // The masks wrap the grid and need powers of two: with a period of 8, column 9 becomes 1 and
    // -1 becomes 7.
    Knot(int column, int row, int seed, Period period)
        : bits(randomBits(column & (period.x - 1), row & (period.y - 1), seed))
    {}

    float x() const { return float(bits & 0xffff) / 0x8000 - 1; }
    float y() const { return float(bits >> 16) / 0x8000 - 1; }

    std::uint32_t bits;
};

// Flat at 0 and 1 in both slope and curvature, so no creases show along the grid lines.
constexpr float ease(float t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float noise(float x, float y, int seed, Period period)
{
    const int column = floorToInt(x), row = floorToInt(y);
    const float u = x - column, v = y - row;
    // The height at this point of a plane that is zero at the knot and tilts as its two numbers
    // say.
    const auto slope = [&](int right, int down) {
        const Knot knot(column + right, row + down, seed, period);
        return knot.x() * (u - right) + knot.y() * (v - down);
    };
    const float across = ease(u);
    return 1.7f
           * mix(mix(slope(0, 0), slope(1, 0), across), mix(slope(0, 1), slope(1, 1), across),
                 ease(v));
}

float fractal(float x, float y, int octaves, int seed, Period period)
{
    float sum = 0, weight = 0.7f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * noise(x, y, seed + 101 * octave, period);
        // The shift keeps the octaves' grids, on which noise is zero, from lining up.
        x = 2 * x + 0.37f;
        y = 2 * y + 0.61f;
        // The coordinates double, so the period must too for every octave to repeat over the same
        // stretch.
        period = {2 * period.x, 2 * period.y};
        weight /= 2;
    }
    return sum;
}

float ridges(float x, float y, int octaves, int seed)
{
    float sum = 0, weight = 0.55f;
    for (int octave = 0; octave < octaves; ++octave) {
        const float crest = squared(1 - std::abs(noise(x, y, seed + 101 * octave)));
        sum += weight * crest;
        // Keeps 0.58 of the weight on a crest but 0.28 where crest is 0, so fine detail gathers
        // along the ridges.
        weight *= 0.28f + 0.3f * crest;
        // Doubles the scale, as 1.6² + 1.2² = 4, and turns the grid. The old x is still needed for
        // y.
        const float turnedX = 1.6f * x - 1.2f * y;
        y = 1.2f * x + 1.6f * y + 0.61f;
        x = turnedX + 0.37f;
    }
    return sum;
}

Cell cellAt(float x, float y, int seed, Period period)
{
    Cell cell;
    float nearest = 9, second = 9;
    const int homeColumn = floorToInt(x), homeRow = floorToInt(y);
    for (int row = homeRow - 1; row <= homeRow + 1; ++row) {
        for (int column = homeColumn - 1; column <= homeColumn + 1; ++column) {
            const Knot knot(column, row, seed, period);
            // The point stays between 0.08 and 0.92 of its own square.
            const float dx = x - (column + 0.5f + 0.42f * knot.x());
            const float dy = y - (row + 0.5f + 0.42f * knot.y());
            const float square = dx * dx + dy * dy;
            // Must run before `nearest` changes. With 0.5 and 0.8 so far, a square of 0.2 moves
            // 0.5 to second place, and one of 0.6 takes that place itself.
            second = std::min(second, std::max(nearest, square));
            if (square < nearest) {
                nearest = square;
                cell = {dx, dy, 0, 0, float(knot.bits & 0xff) / 0xff};
            }
        }
    }
    cell.distance = std::sqrt(nearest);
    // Zero where two points are equally near, which is the line between their cells.
    cell.border = std::sqrt(second) - cell.distance;
    return cell;
}

} // namespace art
