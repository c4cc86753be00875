/*
 * Computes surfaces point by point: a function takes a place in the picture, from 0 to 1 both
 * ways, and returns a colour and a height in picture widths. The functions keep no state between
 * calls, as several threads call them at once. They blend noise, scattered cells and grids of
 * blocks whose periods match the picture, so that the results tile. Where smoothstep gets its
 * edges in falling order, it goes from 1 down to 0.
 */
#include "materials/surfaces.h"

#include "common/noise.h"

namespace art {
namespace {

/// Tiling noise with so many features across and down the picture, both powers of two.
float grain(float x, float y, int across, int down, int octaves, int seed)
{
    // The picture spans as many units as the noise takes to repeat, so opposite edges meet. More
    // features down than across draws them out sideways.
    return fractal(x * across, y * down, octaves, seed, {across, down});
}

float mottle(float x, float y, int count, int octaves, int seed)
{
    return grain(x, y, count, count, octaves, seed);
}

Cell cells(float x, float y, int count, int seed)
{
    // The offset, distance and border in the result are in cells, not picture widths.
    return cellAt(x * count, y * count, seed, {count, count});
}

/// A place on a wall of rectangles.
struct Block
{
    /// Each row is moved along by `stagger` blocks more than the one above it.
    Block(float x, float y, int columns, int rows, float stagger) : row(int(y * rows))
    {
        // Wrapping the column lets a block cut by the right edge go on at the left. With 4
        // columns, 10 rows and a stagger of 0.5, the place (0.9, 0.15) is in row 1 at 4.1, so in
        // column 0, and its inset is min(0.1 / 4, 0.5 / 10) = 0.025.
        const float along = x * columns + row * stagger;
        column = int(along) % columns;
        inset = std::min(distanceToWhole(along) / columns, distanceToWhole(y * rows) / rows);
    }

    float tone(int seed) const { return random(column, row, seed); }

    int row;
    int column;
    float inset; ///< The distance to the nearest joint, in widths of the picture.
};

} // namespace

Texel brick(float x, float y)
{
    const Block block(x, y, 4, 10, 0.5f);
    const float rough = mottle(x, y, 64, 3, 1);
    // The noise frays the bricks' edges. Colour and height both use this inset, so they stay
    // aligned.
    const float inset = block.inset + 0.0022f * mottle(x, y, 32, 3, 2);

    Color clay = mix(rgb(0x8c3c2a), rgb(0xbc6844), block.tone(1));
    // Bricks whose second tone is above 0.75 are darkened, by up to 70 percent.
    clay = mix(clay, rgb(0x603830), 0.7f * smoothstep(0.75f, 1, block.tone(2)));
    clay = clay * (1 + 0.14f * grain(x, y, 8, 16, 4, block.row) + 0.12f * rough);
    clay = clay * mix(0.8f, 1.f, smoothstep(0.005f, 0.013f, inset));
    const Color mortar = rgb(0xb0a696) * (1 + 0.16f * rough);
    return {mix(mortar, clay, smoothstep(0.0045f, 0.007f, inset)),
            0.004f * smoothstep(0.003f, 0.012f, inset) + 0.0011f * rough};
}

Texel cobblestone(float x, float y)
{
    // The noise that bends the coordinates tiles as well, so the stones still meet at the edges.
    const Cell stone =
        cells(x + 0.014f * mottle(x, y, 8, 2, 1), y + 0.014f * mottle(x, y, 8, 2, 2), 8, 3);
    const float rough = mottle(x, y, 32, 4, 4);
    // Far from its middle a stone gives way sooner, which rounds its corners.
    const float inset = stone.border - 0.2f * squared(stone.distance);
    // Rises steeply from the joint and levels off: an inset of 0.2 already gives 0.75, and from
    // 0.4 on the top is flat.
    const float dome = 1 - squared(1 - saturate(inset / 0.4f));

    const Color rock = mix(rgb(0x80868c), rgb(0xa89c88), stone.tone)
                       * (0.78f + 0.3f * fract(stone.tone * 7) + 0.15f * rough);
    const Color earth = rgb(0x464034) * (1 + 0.5f * mottle(x, y, 128, 2, 5));
    return {mix(earth, rock * (0.72f + 0.28f * dome), smoothstep(0, 0.05f, inset)),
            0.012f * dome + 0.0014f * rough};
}

Texel concrete(float x, float y)
{
    const Cell bubble = cells(x, y, 32, 1);
    // The tone counts as extra distance, so pores differ in size, and from a tone of 0.75 up there
    // is none.
    const float pore = smoothstep(0.15f, 0.03f, bubble.distance + 0.2f * bubble.tone);
    const float joint = smoothstep(0.005f, 0.001f, Block(x, y, 1, 2, 0).inset);
    // Both distances are 0 at one and three quarters of a side, which gives four round holes.
    // Halving turns the length back into picture widths.
    const float tie = smoothstep(
        0.017f, 0.011f, length(distanceToWhole(2 * x + 0.5f), distanceToWhole(2 * y + 0.5f)) / 2);
    const float sand = mottle(x, y, 128, 2, 2);
    const float stains = 0.1f * mottle(x, y, 4, 6, 3) + 0.04f * grain(x, y, 32, 2, 3, 4);

    const float hollow = std::max({pore, joint, tie});
    return {rgb(0xa4a29c) * (1 + stains + 0.05f * sand) * (1 - 0.38f * hollow),
            0.0003f * sand + 0.001f * mottle(x, y, 16, 3, 5) - 0.002f * hollow};
}

Texel glazedTiles(float x, float y)
{
    const Block block(x, y, 6, 6, 0);
    // A rounded edge: halfway up the ramp, at an inset of 0.01, it has 0.75 of its height.
    const float shoulder = 1 - squared(1 - saturate((block.inset - 0.003f) / 0.014f));
    const Color glaze = mix(rgb(0x146c8c), rgb(0x38a8b0), block.tone(3))
                        * (1.18f - 0.18f * shoulder + 0.08f * mottle(x, y, 16, 3, block.column));
    return {mix(rgb(0xd8d6cc), glaze, smoothstep(0.003f, 0.0055f, block.inset)),
            0.004f * shoulder + 0.0012f * mottle(x, y, 16, 1, 2)};
}

Texel grass(float x, float y)
{
    // Layers of scattered blades, each lighter than the one it covers.
    constexpr int Layers = 14;
    const Color green = mix(rgb(0x5c9834), rgb(0x8cac44), 0.5f + 0.6f * mottle(x, y, 4, 3, 1));
    Texel texel{green * 0.42f, 0};
    for (int layer = 1; layer <= Layers; ++layer) {
        const Cell blade = cells(x + layer * 0.137f, y + layer * 0.291f, 16, layer);
        const float sine = std::sin(2 * Pi * blade.tone), cosine = std::cos(2 * Pi * blade.tone);
        // Turns the offset into the blade's own axes, at an angle taken from its tone. The squared
        // term bends the blade, and its width shrinks to 0 at 0.46 cells from the middle.
        const float along = blade.x * cosine + blade.y * sine;
        const float across = blade.y * cosine - blade.x * sine + 0.4f * along * along;
        const float halfWidth = 0.06f * (1 - squared(along / 0.46f));
        const float cover = smoothstep(0.025f, -0.025f, std::abs(across) - halfWidth);
        const float level = float(layer) / Layers + 0.4f * along;
        texel.color = mix(texel.color, green * (0.55f + 0.5f * level), cover);
        texel.height = mix(texel.height, 0.0015f * level, cover);
    }
    return texel;
}

Texel hammeredCopper(float x, float y)
{
    const Cell dent = cells(x, y, 16, 1);
    const Color metal = mix(rgb(0xb8643c), rgb(0xd88858), 0.5f + 0.6f * mottle(x, y, 4, 4, 2));
    return {metal, 0.0055f * squared(dent.distance)};
}

Texel marble(float x, float y)
{
    // A vein runs where the course plus noise is near a whole number. The factors of x and y in a
    // course must be whole, or veins would break at the picture's edges. Each has a thin dark core
    // in a wide, faint halo, and a second noise makes it come and go.
    const auto veins = [&](float course, int count, float width, int seed) {
        const float distance = distanceToWhole(course + 0.55f * mottle(x, y, count, 7, seed));
        const float strength = smoothstep(-0.7f, 0.3f, mottle(x, y, 4, 2, seed + 1));
        return strength * (0.7f * std::exp(-distance / width) + 0.3f * std::exp(-distance * 9));
    };
    const Color stone =
        mix(rgb(0xe6e4e0), rgb(0xc8cace), smoothstep(-0.2f, 0.9f, mottle(x, y, 4, 5, 1)));
    const Color veined = mix(stone, rgb(0x404854), veins(2 * x + 2 * y, 2, 0.024f, 2));
    return {mix(veined, rgb(0x8c8478), 0.6f * veins(3 * x - y, 4, 0.014f, 6)), 0};
}

Texel treadPlate(float x, float y)
{
    constexpr int Count = 12;
    const float u = fract(x * Count) - 0.5f;
    // Every other cell is mirrored, so the ribs lean in alternating directions. An even Count
    // carries the alternation across the picture's edges.
    const float v = (fract(y * Count) - 0.5f) * ((int(x * Count) + int(y * Count)) % 2 ? 1 : -1);
    // A lens along the diagonal, which ends where u + v is 0.62, so at 0.31 each, short of the
    // cell's border at 0.5.
    const float outline = 0.15f * (1 - squared((u + v) / 0.62f)) - std::abs(u - v);
    const float rib = smoothstep(-0.03f, 0.1f, outline);
    const float grime = smoothstep(-0.1f, 0, outline) * (1 - rib);
    const float wear = 0.07f * grain(x, y, 4, 128, 3, 1) + 0.09f * mottle(x, y, 4, 5, 2);
    return {rgb(0x8c9298) * (1 + wear + 0.22f * rib - 0.25f * grime), 0.004f * rib};
}

Texel woodPlanks(float x, float y)
{
    const Block plank(x, y, 1, 6, 0.382f);
    const int seed = 10 * plank.row;
    // A plank's pattern starts at its own butt joint, so it needn't tile.
    const float along = fract(x + plank.row * 0.382f);
    const float across = fract(y * 6) - plank.tone(1);
    // The plank is a slanting cut through rings around a centre line: depth grows along it, which
    // draws the rings out into long arches.
    const float depth = 0.3f + 0.45f * along + 0.17f * noise(along * 2.5f, across * 1.5f, seed);
    const float fibres = fractal(along * 7, y * 230, 2, seed + 1);
    const float ring = fract(13 * length(across, depth) + 0.12f * fibres);
    // Darkens slowly from 0.3 to 0.85 and clears quickly by 1, so each ring has one soft and one
    // sharp side.
    const float lateWood = smoothstep(0.3f, 0.85f, ring) * smoothstep(1, 0.85f, ring);

    const Color early = mix(rgb(0xa87040), rgb(0xc8965c), plank.tone(2));
    const Color wood = mix(early, rgb(0x744424), 0.42f * lateWood + 0.2f * fibres);
    const float face = smoothstep(0.0005f, 0.004f, plank.inset);
    return {wood * mix(0.35f, 1.f, face), 0.002f * face + 0.00012f * fibres};
}

} // namespace art
