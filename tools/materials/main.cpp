// Makes the textures, normal maps and reflections of the presets in app/content/materials.

#include "common/output.h"
#include "common/paint.h"
#include "materials/surfaces.h"

#include <vector>

using namespace art;

namespace {

constexpr int Size = 512;
const QString Folder = "content/materials/";

enum class Relief { Flat, Bumpy };

void writeSurface(const Output& output, const QString& name, Texel (*surface)(float, float),
                  Relief relief = Relief::Bumpy)
{
    std::vector<float> heights(Size * Size);
    const auto heightAt = [&](float x, float y) -> float& {
        return heights[int(fract(y) * Size) * Size + int(fract(x) * Size)];
    };
    const QImage colors = paint(Size, Size, [&](float x, float y) {
        const Texel texel = surface(x, y);
        heightAt(x, y) = texel.height;
        return texel.color;
    });
    output.resources.write(Folder + name + ".jpg", colors);
    if (relief == Relief::Flat)
        return;

    // The shaders' bitangent is tangent x normal, so green points down the picture.
    const QImage normals = paint(Size, Size, [&](float x, float y) {
        constexpr float Step = 1.f / Size;
        const Vec3 normal{heightAt(x - Step, y) - heightAt(x + Step, y),
                          heightAt(x, y - Step) - heightAt(x, y + Step), 2 * Step};
        return normalized(normal) * 0.5f + grey(0.5f);
    });
    output.resources.write(Folder + name + "_normal.jpg", normals);
}

/// The brightness of a photographer's studio, at a bearing from 0 to 1 and a height from -1 to 1.
float studio(float bearing, float up)
{
    const auto softbox = [&](float centre, float halfWidth, float from, float to) {
        return smoothstep(halfWidth + 0.012f, halfWidth - 0.006f, distanceToWhole(bearing - centre))
               * smoothstep(from - 0.04f, from + 0.04f, up)
               * smoothstep(to + 0.03f, to - 0.03f, up);
    };
    const float wall =
        mix(0.72f, 0.3f, smoothstep(0, 0.7f, up)) + 0.1f * std::cos(4 * Pi * bearing);
    // The sides of a box mirror nothing but the floor, so pools of light keep them lively.
    const float pools = std::sin(2 * Pi * (5 * bearing + 0.9f * up)) * (1 - up * up);
    const float floor = mix(0.1f, 0.4f + 0.13f * pools, smoothstep(0, -0.6f, up));
    const float lamps = softbox(0.87f, 0.06f, 0.25f, 0.72f) + softbox(0.58f, 0.025f, 0.1f, 0.7f)
                        + softbox(0.25f, 0.08f, 0.3f, 0.6f) + smoothstep(0.86f, 0.95f, up);
    return mix(floor, wall, smoothstep(-0.1f, -0.02f, up)) + 0.75f * lamps;
}

/// The shaders don't tint a reflection, so each metal has the studio in its own colours.
void writeReflection(const Output& output, const QString& name, Color dark, Color middle,
                     Color light)
{
    const QImage image = paint(1024, 512, [&](float x, float y) {
        const float level = 2 * saturate(studio(x, 1 - 2 * y));
        return level < 1 ? mix(dark, middle, level) : mix(middle, light, level - 1);
    });
    output.resources.write(Folder + name + "_reflection.jpg", image);
}

} // namespace

int main(int argc, char** argv)
{
    const Output output = Output::fromArguments(argc, argv);
    writeSurface(output, "brick", brick);
    writeSurface(output, "cobblestone", cobblestone);
    writeSurface(output, "concrete", concrete);
    writeSurface(output, "copper", hammeredCopper);
    writeSurface(output, "grass", grass);
    writeSurface(output, "marble", marble, Relief::Flat);
    writeSurface(output, "tiles", glazedTiles);
    writeSurface(output, "tread_plate", treadPlate);
    writeSurface(output, "wood", woodPlanks);

    writeReflection(output, "studio", rgb(0x08090c), rgb(0x848c98), rgb(0xffffff));
    writeReflection(output, "gold", rgb(0x301800), rgb(0xd09c28), rgb(0xfff8c8));
    writeReflection(output, "copper", rgb(0x200c06), rgb(0xb8643c), rgb(0xffdcc0));
}
