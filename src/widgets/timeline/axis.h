#pragma once

#include <vector>

/// A range of times or values laid along a number of pixels. `start` lies at pixel 0 and may be
/// the greater end, as it is on a value axis that points up.
struct Axis
{
    /// Panning and zooming keep both ends within this distance of zero, and at least minSpan apart.
    static constexpr double limit = 1e6;
    static constexpr double minSpan = 0.01;
    /// No coordinate lies further out than this.
    static constexpr int farPixel = 1'000'000;

    /// Cuts any number to a coordinate that is safe to draw at. Not-a-number lands far outside.
    static int truncated(double pixel);

    int toPixel(double value) const;
    double toValue(int pixel) const { return start + distance(pixel); }
    /// How much of the range that many pixels cover.
    double distance(int pixels) const;

    /// With the content moved by that many pixels.
    Axis panned(int pixels) const;
    /// With the span multiplied by the factor, and the value at the pixel left where it is.
    Axis zoomed(int pixel, double factor) const;
    /// Moved as little as needed for [low, high] to meet the range without a `margin` of its span
    /// at either end. For a range whose start is the lesser end.
    Axis reaching(double low, double high, double margin) const;

    /// The first of smallest, 10 x smallest, ... of which ten cover the range.
    double majorStep(double smallest) const;
    /// The multiples of the step in the range, and one beyond it at each end.
    std::vector<double> ticks(double step) const;

    double start = 0;
    double end = 1;
    int length = 1;
};
