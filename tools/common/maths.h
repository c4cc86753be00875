#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/// The vocabulary of procedural pictures. All of it is inline: it runs many times for each pixel.
namespace art {

constexpr float Pi = 3.14159265358979f;

/// A direction, or red, green and blue from 0 to 1.
struct Vec3
{
    float x = 0, y = 0, z = 0;
};
using Color = Vec3;

constexpr Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr Vec3 operator*(Vec3 a, Vec3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

constexpr Vec3 operator*(Vec3 a, float factor)
{
    return {a.x * factor, a.y * factor, a.z * factor};
}

constexpr float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline float length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

inline Vec3 normalized(Vec3 v)
{
    return v * (1 / std::sqrt(dot(v, v)));
}

/// The colour written as 0xRRGGBB.
constexpr Color rgb(std::uint32_t hex)
{
    return Color{float(hex >> 16), float(hex >> 8 & 0xff), float(hex & 0xff)} * (1 / 255.f);
}

constexpr Color grey(float level)
{
    return {level, level, level};
}

template <typename T>
constexpr T mix(T from, T to, float amount)
{
    return from + (to - from) * amount;
}

constexpr float saturate(float value)
{
    return std::clamp(value, 0.f, 1.f);
}

/// Eases from 0 at `from` to 1 at `to`, which may be the smaller of the two.
constexpr float smoothstep(float from, float to, float value)
{
    const float t = saturate((value - from) / (to - from));
    return t * t * (3 - 2 * t);
}

constexpr int floorToInt(float value)
{
    return int(value) - (value < float(int(value)));
}

constexpr float fract(float value)
{
    return value - float(floorToInt(value));
}

/// The distance to the nearest whole number, from 0 to 0.5.
constexpr float distanceToWhole(float value)
{
    return std::min(fract(value), 1 - fract(value));
}

constexpr float squared(float value)
{
    return value * value;
}

/// Fixed random bits for each combination of integers.
constexpr std::uint32_t randomBits(int a, int b, int seed)
{
    std::uint32_t bits = std::uint32_t(a) * 0x9e3779b1u + std::uint32_t(b) * 0x85ebca77u
                         + std::uint32_t(seed) * 0xc2b2ae3du;
    bits = (bits ^ bits >> 15) * 0x2c1b3c6du;
    bits = (bits ^ bits >> 13) * 0x297a2d39u;
    return bits ^ bits >> 16;
}

/// A fixed random number from 0 to 1 for each combination of integers.
constexpr float random(int a, int b, int seed)
{
    return float(randomBits(a, b, seed) >> 8) / float(1 << 24);
}

} // namespace art
