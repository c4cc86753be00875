// Makes the built-in meshes, and the small textures that the engine and a new world start with.

#include "common/output.h"
#include "common/paint.h"
#include "meshes/props.h"
#include "meshes/solids.h"

using namespace art;

namespace {

void writePrimitives(const Output& output)
{
    const auto write = [&](const QString& name, const Shape& shape) {
        output.resources.write("content/primitives/" + name.toLower() + ".obj",
                               shape.toObj(name.toLatin1()));
    };
    // Materials cull back faces, so the plane needs an underside to be seen from below.
    write("Plane", square(1) + square(1).turned(180, AxisX));
    write("Cube", cube());
    write("Sphere", sphere(48));
    write("Cylinder", cylinder(48));
    write("Cone", cone(48));
    write("Torus", torus(0.72f, 0.28f, 48, 24));

    output.resources.write("assets/models/cube.obj", cube().toObj("Cube"));
    output.app.write("content/primitives/sky.obj", sphere(16).insideOut().toObj("Sky dome"));
}

void writeGround(const Output& output)
{
    constexpr float Reach = 512;
    // At the texture scale of a new world, 4, the picture covers 4 units: each tile fits a cube.
    constexpr float UnitsPerRepeat = 16;
    const Shape ground = square(8).scaled(Reach).changed([](Vertex& vertex) {
        vertex.uv = QVector2D(vertex.position.x(), -vertex.position.z()) / UnitsPerRepeat;
    });
    output.resources.write("models/ground.obj", ground.toObj("Ground"));

    const QImage tiles = paint(512, 512, [](float x, float y) {
        const auto lines = [&](float count, float halfWidth) {
            const float distance = std::min(distanceToWhole(x * count), distanceToWhole(y * count));
            return smoothstep(halfWidth + 0.0015f, halfWidth - 0.0005f, distance / count);
        };
        const Color tile = (x < 0.5f) == (y < 0.5f) ? rgb(0x626467) : rgb(0x5c5e61);
        return tile + grey(std::max(0.075f * lines(2, 0.002f), 0.025f * lines(4, 0.001f)));
    });
    output.resources.write("content/textures/tile.png", tiles);
}

/// Writes a handle that was modelled for the Y axis once for each axis. The letters end the names
/// of the files for the X, Y and Z axis.
void writeHandles(const Output& output, const QString& name, const Shape& handle,
                  const QString& letters = "xyz")
{
    const auto write = [&](int axis, const Shape& shape) {
        const QString title = QString("Gizmo handle for the %1 axis").arg("XYZ"[axis]);
        output.app.write("models/" + name + '_' + letters[axis] + ".obj",
                         shape.toObj(title.toLatin1()));
    };
    write(0, handle.turned(-90, AxisZ));
    write(1, handle);
    write(2, handle.turned(90, AxisX));
}

/// A rod that stops short of the origin, where three of them would fight over the same pixels.
Shape shaft(float from, float to, float radius)
{
    return cylinder(12).scaled(radius, (to - from) / 2, radius).moved(0, (from + to) / 2, 0);
}

/// Each gizmo scales its handles by a factor of its own. These sizes make an arm's length and a
/// ring's width about a fifth of the viewport's height, and all of them equally thick.
void writeGizmos(const Output& output)
{
    writeHandles(output, "axis",
                 shaft(0.15f, 1.8f, 0.055f)
                     + cone(24).scaled(0.18f, 0.3f, 0.18f).moved(0, 2.1f, 0));
    writeHandles(output, "scale",
                 shaft(0.11f, 1.55f, 0.042f) + cube().scaled(0.125f).moved(0, 1.65f, 0));
    // The ring "y" is the upright one, which turns about Z.
    writeHandles(output, "rot", torus(3.1f, 0.115f, 72, 10), "xzy");
}

void writeProps(const Output& output)
{
    output.resources.write("assets/models/head2.obj", head().toObj("Viewer's head"));
    output.resources.write("assets/models/head.png", propPalette());

    const QString prefix = "content/models/external_controller01_";
    output.app.write(prefix + "left.obj", controller(Hand::Left).toObj("Left controller"));
    output.app.write(prefix + "right.obj", controller(Hand::Right).toObj("Right controller"));
    output.app.write(prefix + "col.png", propPalette());
    output.app.write("content/models/beam.obj", beam().toObj("Pointer beam"));
}

void writeEffectTextures(const Output& output)
{
    // Particles add up, so the rim must be truly black or their squares would show.
    const QImage particle = paint(128, 128, [](float x, float y) {
        const float radius = 2 * std::hypot(x - 0.5f, y - 0.5f);
        return grey(std::exp(-4 * radius * radius) * smoothstep(0.9f, 0.4f, radius));
    });
    output.resources.write("assets/textures/default_particle.jpg", particle);
}

} // namespace

int main(int argc, char** argv)
{
    const Output output = Output::fromArguments(argc, argv);
    writePrimitives(output);
    writeGround(output);
    writeGizmos(output);
    writeProps(output);
    writeEffectTextures(output);
}
