#pragma once

#include <QColor>

#include <algorithm>

namespace ovra {

/// The 8-bit colour of channels from 0 to 1. One outside that range is clamped.
inline QColor colorFromFloats(float red, float green, float blue, float alpha = 1)
{
    const auto toByte = [](float value) {
        return value > 0 ? int(std::min(value, 1.0f) * 255) : 0;
    };
    return {toByte(red), toByte(green), toByte(blue), toByte(alpha)};
}

} // namespace ovra
