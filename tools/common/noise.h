#pragma once

/// Repeatable noise over a plane, with features about one unit apart.
namespace art {

/// After how many units a pattern repeats: powers of two, or 0 for never.
struct Period
{
    int x = 0;
    int y = 0;
};

/// Smooth gradient noise, from about -1 to 1.
float noise(float x, float y, int seed, Period period = {});

/// A sum of ever finer and fainter noise, from about -1 to 1.
float fractal(float x, float y, int octaves, int seed, Period period = {});

/// Like `fractal`, but folded into sharp crests and smooth valleys, from 0 to about 1.
float ridges(float x, float y, int octaves, int seed);

/// A place among scattered points.
struct Cell
{
    float x = 0, y = 0; ///< The offset from the nearest point.
    float distance = 0; ///< That offset's length.
    float border = 0;   ///< How much farther the second nearest point is.
    float tone = 0;     ///< A random number from 0 to 1 that belongs to the nearest point.
};

Cell cellAt(float x, float y, int seed, Period period = {});

} // namespace art
