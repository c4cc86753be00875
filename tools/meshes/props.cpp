/*
 * Assembles the head, the controllers and the beam from unit solids that are scaled, turned, moved
 * and added up. Apart from the beam, the parts go through finished, which replaces their texture
 * coordinates with a place in the picture that propPalette paints. Both use Finish's order in
 * Swatches, so the models and the picture must be made from the same table.
 */
#include "meshes/props.h"

#include "common/paint.h"
#include "meshes/solids.h"

#include <array>

namespace art {
namespace {

// The order is that of Swatches, so a new finish needs its swatch at the same index.
enum class Finish { Shell, Trim, Glass, Accent };

struct Swatch
{
    Color shade;
    Color light;
};

constexpr std::array<Swatch, 4> Swatches{{{rgb(0x6f7b90), rgb(0xf8fafc)},
                                          {rgb(0x1b1f27), rgb(0x59616f)},
                                          {rgb(0x06090f), rgb(0x27405e)},
                                          {rgb(0x1c7fc4), rgb(0x6fdcff)}}};

/// Maps a part onto its strip of the palette. The head is drawn almost unlit, so the place on the
/// strip follows the normal: that bakes in a light from above and ahead.
Shape finished(Finish finish, const Shape& part)
{
    const QVector3D light = QVector3D(0.25f, 0.85f, -0.45f).normalized();
    return part.changed([&](Vertex& vertex) {
        // Trim is 1, so its u stays within (1.5 ± 0.2) / 4, or 0.325 to 0.425, well inside the
        // strip from 0.25 to 0.5. v runs from 0.05 to 0.95 and is highest where the normal faces
        // the light.
        vertex.uv = {(int(finish) + 0.5f + 0.2f * vertex.normal.x()) / Swatches.size(),
                     0.5f + 0.45f * QVector3D::dotProduct(vertex.normal, light)};
    });
}

Shape ear()
{
    const Shape pad = finished(Finish::Trim, pebble(3, 20).scaled(0.07f, 0.13f, 0.13f));
    const Shape ring = torus(0.07f, 0.014f, 20, 6).turned(90, AxisZ);
    return pad + finished(Finish::Accent, ring.moved(0.06f, 0, 0) + ring.moved(-0.06f, 0, 0));
}

} // namespace

Shape head()
{
    const Shape skull = pebble(2.3f, 36).scaled(0.37f, 0.46f, 0.41f).changed([](Vertex& vertex) {
        // The weight is 0 from y = 0.05 upwards and grows towards the chin: at y = -0.25 it is
        // 0.5, which narrows the skull by 12% and draws it 0.045 forward.
        const float jaw = smoothstep(0.05f, -0.55f, vertex.position.y());
        vertex.position *= QVector3D(1 - 0.24f * jaw, 1, 1 - 0.16f * jaw);
        vertex.position -= AxisZ * 0.09f * jaw;
    });
    const Shape neck = cylinder(24).scaled(0.15f, 0.12f, 0.15f).moved(0, -0.42f, 0.04f);
    const Shape collar = torus(0.17f, 0.045f, 24, 8).moved(0, -0.53f, 0.04f);
    const Shape strap = pebble(2.6f, 32).scaled(0.39f, 0.1f, 0.43f);
    const Shape housing = pebble(5, 40).scaled(0.36f, 0.17f, 0.19f).moved(0, 0, -0.33f);
    const Shape glass = pebble(5, 40).scaled(0.32f, 0.132f, 0.07f).moved(0, 0, -0.475f);
    const Shape eye = pebble(4, 16).scaled(0.075f, 0.034f, 0.02f).moved(0, 0, -0.533f);

    return finished(Finish::Shell, skull + collar) + finished(Finish::Trim, neck + strap + housing)
           + finished(Finish::Glass, glass)
           + finished(Finish::Accent, eye.moved(-0.13f, 0, 0) + eye.moved(0.13f, 0, 0))
           + ear().moved(-0.37f, 0, 0.03f) + ear().moved(0.37f, 0, 0.03f);
}

Shape controller(Hand hand)
{
    // Drawn in centimetres, with the buttons on the side of the other hand.
    const float inwards = hand == Hand::Left ? 1 : -1;
    const Shape grip =
        pebble(2.6f, 20).scaled(1.7f, 1.9f, 5.6f).turned(35, AxisX).moved(0, -3, 4.6f);
    const Shape body = pebble(2.6f, 24).scaled(3, 1.3f, 3.3f);
    const Shape deck = cylinder(24).scaled(2.4f, 0.4f, 2.6f).moved(0, 1, 0);
    const Shape trigger = pebble(3, 12).scaled(0.8f, 1.3f, 0.6f).moved(0, -2, -0.6f);
    const Shape stick = cylinder(10).scaled(0.3f, 0.5f, 0.3f).moved(0, 1.7f, 0)
                        + sphere(12).scaled(0.8f, 0.3f, 0.8f).moved(0, 2.3f, 0);
    const Shape button = sphere(12).scaled(0.5f, 0.3f, 0.5f).moved(0, 1.4f, 0);
    // The left hand has its buttons at positive x and its stick at negative x. Mirroring by
    // placement avoids a negative scale, which Shape::scaled rules out.
    const Shape buttons = button.moved(1.2f * inwards, 0, -0.6f) + button.moved(inwards, 0, 0.8f);
    const Shape lens = sphere(12).scaled(0.8f, 0.55f, 0.5f).moved(0, 0, -3.1f);

    return (finished(Finish::Shell, grip + body + stick.moved(-0.9f * inwards, 0, -0.3f))
            + finished(Finish::Trim, deck + trigger) + finished(Finish::Accent, buttons + lens))
        .scaled(0.01f);
}

Shape beam()
{
    // The move must precede the turn: the rod first stands from y = 0 to 1, then tips over to end
    // at z = -1, with its start still at the origin.
    return cylinder(8).scaled(0.003f, 0.5f, 0.003f).moved(0, 0.5f, 0).turned(-90, AxisX);
}

QImage propPalette()
{
    return paint(128, 128, [](float x, float y) {
        // x must stay below 1, which would index past the last swatch; 0.3 gives 1, the Trim
        // strip.
        const Swatch& swatch = Swatches[size_t(x * Swatches.size())];
        return mix(swatch.shade, swatch.light, smoothstep(1.1f, -0.1f, y));
    });
}

} // namespace art
