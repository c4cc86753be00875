/*
 * Converts between pixels and the times or values on an axis. Panning, zooming and reaching return
 * a new Axis and leave the old one as it was.
 */
#include "widgets/timeline/axis.h"

#include <algorithm>
#include <cmath>

// The clamp passes NaN through, and converting that to int is undefined, so NaN is caught first.
// An empty range, which divides by zero in toPixel, ends up here too.
int Axis::truncated(double pixel)
{
    return std::isnan(pixel) ? -farPixel : int(std::clamp<double>(pixel, -farPixel, farPixel));
}

int Axis::toPixel(double value) const
{
    return truncated(length * (value - start) / (end - start));
}

double Axis::distance(int pixels) const
{
    return pixels * (end - start) / std::max(length, 1);
}

// Content moved right shows earlier values, hence the minus: 0 to 100 over 200 pixels, panned by
// 20, becomes -10 to 90.
Axis Axis::panned(int pixels) const
{
    const auto [low, high] = std::minmax(start, end);
    const double shift = std::max(-limit - low, std::min(-distance(pixels), limit - high));
    return {start + shift, end + shift, length};
}

Axis Axis::zoomed(int pixel, double factor) const
{
    const double pivot = toValue(pixel);
    const auto scaled = [&](double value) {
        return std::clamp(pivot + factor * (value - pivot), -limit, limit);
    };
    const Axis result{scaled(start), scaled(end), length};
    return std::abs(result.end - result.start) < minSpan ? *this : result;
}

Axis Axis::reaching(double low, double high, double margin) const
{
    const double inset = margin * (end - start);
    double shift = 0;
    if (start + inset > high)
        shift = high - (start + inset);
    else if (end - inset < low)
        shift = low - (end - inset);
    return {start + shift, end + shift, length};
}

double Axis::majorStep(double smallest) const
{
    double step = smallest;
    while (std::abs(end - start) > 10 * step)
        step *= 10;
    return step;
}

// For -5 to 70 in steps of 10 this gives -10, 0, ... 70. Multiplying, not adding up, keeps
// rounding errors from growing.
std::vector<double> Axis::ticks(double step) const
{
    const auto [low, high] = std::minmax(start, end);
    const double first = std::floor(low / step);
    const int steps = truncated(std::ceil(high / step) - first);

    std::vector<double> values;
    for (int i = 0; i <= steps; ++i)
        values.push_back((first + i) * step);
    return values;
}
