// "Matcaps": five turning sculptures, each shaded by nothing but a picture of a lit ball.

#include "common/paint.h"
#include "samples/world.h"

using namespace ovra;

namespace art {
namespace {

// The material's description, as JSON. It names its fragment shader by file name alone, so
// `composeMatcaps` puts both files into the same folder. The name "matcap" is the one that
// `addExhibit` sets, and the toggle is the uniform by which the shader knows whether there is a
// picture.
const QByteArray Definition = R"({
    "name": "Matcap",
    "vertex_shader": ":/assets/shaders/surface.vert",
    "fragment_shader": "matcap.frag",
    "uniforms": [
        {"displayName": "Matcap", "name": "matcap", "uniform": "u_matcap", "type": "texture", "toggle": "u_hasMatcap"},
        {"displayName": "Tint", "name": "tint", "uniform": "u_tint", "type": "color", "value": "#ffffff"}
    ]
}
)";

// `right` and its cross product with `toEye` span the plane across the line of sight. A normal
// straight at the eye gives (0, 0) and reads the picture's middle at 0.5; one at the right outline
// gives (1, 0) and reads 0.99. The factor 0.49 instead of 0.5 keeps the lookup off the picture's
// border. Without a picture, the surface is shaded grey by how far it faces the eye.
const QByteArray FragmentShader = R"(#version 150 core

// A matcap is a picture of a lit ball. Each point of a surface takes the colour of the point on
// the ball that faces the same way, so the world's lights play no part.

in vec3 v_worldPos;
in vec3 v_normal;

uniform mat4 u_viewMatrix;
uniform sampler2D u_matcap;
uniform bool u_hasMatcap;
uniform vec3 u_tint;

out vec4 fragColor;

void main()
{
    vec3 normal = normalize(mat3(u_viewMatrix) * v_normal);

    // The ball is seen along the ray to this point, so it holds at the edges of the view too.
    vec3 toEye = -normalize((u_viewMatrix * vec4(v_worldPos, 1.0)).xyz);
    vec3 right = normalize(vec3(toEye.z, 0.0, -toEye.x));
    vec2 onBall = vec2(dot(normal, right), dot(normal, cross(toEye, right)));

    vec3 color = u_hasMatcap ? texture(u_matcap, onBall * 0.49 + 0.5).rgb : vec3(dot(normal, toEye));
    fragColor = vec4(color * u_tint, 1.0);
}
)";

// The balls. Each gives the colour for a normal, with +Z towards the eye.

constexpr Vec3 KeyLight{-0.48f, 0.64f, 0.6f};

// Reflects the direction to the eye, (0, 0, 1), at the surface, and so tells which part of the
// surroundings is seen there. The middle of the ball sees the eye itself, a normal tilted up by 45
// degrees sees straight up, and the outline sees what lies behind the ball. The normal must have
// length 1.
Vec3 mirrored(Vec3 normal)
{
    return normal * (2 * normal.z) - Vec3{0, 0, 1};
}

// `KeyLight` has length 1, so the dot product is the cosine of the angle to the light. The range
// starts at -0.45, which carries the light past the edge where it would end: a normal at right
// angles to it still gets about 0.2.
float lit(Vec3 normal)
{
    return smoothstep(-0.45f, 1.1f, dot(normal, KeyLight));
}

// 0 in the middle of the ball and 1 at its outline. Squaring keeps it narrow: where `normal.z` is
// 0.5, it is only 0.25.
float rim(Vec3 normal)
{
    return squared(1 - normal.z);
}

/// The reflections of a large lamp and a small one.
float glints(Vec3 normal, float blur)
{
    // `blur` widens the glint outwards only. With an edge of 0.95, a blur of 0.03 fades between
    // 0.92 and 0.97, and the 0.3 of wax between 0.65 and 0.97.
    const auto glint = [&](Vec3 towards, float edge) {
        return smoothstep(edge - blur, edge + 0.02f, dot(mirrored(normal), normalized(towards)));
    };
    return glint(KeyLight, 0.95f) + 0.45f * glint({1, 0.15f, -0.25f}, 0.95f);
}

// A horizon is mirrored in the metal. `height` is the vertical part of the mirrored direction;
// each half has its own gradient, and the last `mix` joins them. Steps with the larger bound
// first, as in `below`, grow as the height falls.
Color gold(Vec3 normal)
{
    const float height = mirrored(normal).y;
    const Color above = mix(rgb(0xffdf85), rgb(0xb87616), smoothstep(0, 0.9f, height));
    const Color below = mix(rgb(0x3a1c03), rgb(0xc07a18), smoothstep(-0.1f, -1, height));
    return mix(below, above, smoothstep(-0.25f, 0.1f, height))
           + rgb(0xfff0c8) * (0.7f * glints(normal, 0.15f));
}

Color chrome(Vec3 normal)
{
    const float height = mirrored(normal).y;
    const Color above = mix(rgb(0xf2f7ff), rgb(0x3f74bd), smoothstep(-0.1f, 0.85f, height));
    const Color below = mix(rgb(0x14171f), rgb(0x8d8a8c), smoothstep(0, -1, height));
    // The horizon is only 0.08 wide here against 0.35 for gold, which makes the metal look harder.
    return mix(below, above, smoothstep(-0.06f, 0.02f, height)) + grey(glints(normal, 0.03f));
}

Color jade(Vec3 normal)
{
    // Light that has passed through the stone comes out on the far side.
    const float glow = smoothstep(0.1f, 1, dot(normal, {0.55f, -0.7f, 0.3f}));
    // The glow comes from the lower right, away from the key light at the upper left, so it shows
    // where `lit` is dark.
    return mix(rgb(0x03291e), rgb(0x1fa273), lit(normal)) + rgb(0x4fd08a) * (0.6f * glow)
           + rgb(0x9fffe0) * (0.3f * rim(normal)) + grey(0.75f * glints(normal, 0.03f));
}

Color wax(Vec3 normal)
{
    return mix(rgb(0x3c0709), rgb(0xe8492f), lit(normal)) + rgb(0xff8a60) * (0.4f * rim(normal))
           + rgb(0xffd8c0) * (0.45f * glints(normal, 0.3f));
}

Color pearl(Vec3 normal)
{
    // From the middle to the outline, `film` runs from 1.2 down to about 0, a little over one full
    // wave. The channels are shifted by about a third against each other, so the hue changes in
    // rings. `sheen` can be negative and then takes colour away; its share grows from 0.04 in the
    // middle to 0.18 at the outline.
    const float film = 1.2f * normal.z + 0.25f * normal.x;
    const Color sheen{wave(film), wave(film + 0.33f), wave(film + 0.6f)};
    return mix(rgb(0x625a8c), rgb(0xf4e8ee), lit(normal)) + sheen * (0.04f + 0.14f * (1 - normal.z))
           + grey(0.3f * glints(normal, 0.1f));
}

QImage paintBall(Color (*ball)(Vec3))
{
    return paint(256, 256, [&](float x, float y) {
        // The corners repeat the outline, so that filtering brings no foreign colour into it.
        const Vec3 flat{2 * x - 1, 1 - 2 * y, 0};
        // Inside the disc this completes the flat place to a normal of length 1. Outside, the
        // clamp leaves z at 0 and normalizing pulls the place back to the outline: the corner (-1,
        // 1) gets the normal (-0.71, 0.71, 0).
        return ball(normalized(flat + Vec3{0, 0, std::sqrt(saturate(1 - dot(flat, flat)))}));
    });
}

// The sculptures. Each about fills a ball of radius 1.

/// A sheet whose normals follow from its points. A matcap needs no texture coordinates.
Shape sculpt(int columns, int rows, const std::function<QVector3D(float, float)>& at)
{
    return Shape::sheet(columns, rows, [&](float u, float v) {
        constexpr float Step = 2e-3f;
        // At the ends of v a closed shape shrinks to a point, where `across` would have no length
        // and the normal no direction. The slopes are therefore taken a little way in, while the
        // vertex itself stays at the true v. `u` isn't held back, so `at` has to accept values
        // slightly outside 0 to 1.
        const float inner = std::clamp(v, Step, 1 - Step);
        const QVector3D across = (at(u + Step, inner) - at(u - Step, inner)).normalized();
        const QVector3D up = (at(u, inner + Step) - at(u, inner - Step)).normalized();
        return Vertex{at(u, v), QVector3D::normal(across, up), {}};
    });
}

/// A ring that winds `turns` times around its axis and `loops` times through its own hole.
Shape knot(int turns, int loops, float thickness)
{
    // Whole numbers of turns and loops bring the path back to its start. They must share no
    // divisor, as 2 and 3 or 2 and 5 do not, or the tube would run over the same shorter ring more
    // than once.
    const auto path = [=](float along) {
        return around(along * turns, 0.66f + 0.28f * wave(along * loops + 0.25f),
                      0.32f * wave(along * loops));
    };
    const Shape tube = sculpt(14, 40 * loops, [&](float u, float v) {
        const QVector3D ahead = (path(v + 0.005f) - path(v - 0.005f)).normalized();
        // `side` and `up` span the tube's cross-section, at right angles to the path. That needs a
        // path that is nowhere vertical, since the cross product with the Y axis would vanish
        // there.
        const QVector3D side = QVector3D::normal(ahead, AxisY);
        const QVector3D up = QVector3D::crossProduct(side, ahead);
        return path(v) + (side * wave(u) + up * wave(u + 0.25f)) * thickness;
    });
    return tube.turned(-90, AxisX);
}

/// A drop with twisted ribs.
Shape swirl()
{
    return sculpt(54, 36, [](float u, float v) {
        const float height = -wave(v / 2 + 0.25f);
        // The first factor closes the drop at both ends, and the second makes it wide below and
        // narrow above. In the next line, `0.4f * v` twists the six ribs by 0.4 of a turn from
        // bottom to top.
        const float radius = wave(v / 2) * (0.66f - 0.36f * height);
        return around(u + 0.4f * v, radius * (1 + 0.13f * wave(6 * u)), height * 1.1f);
    });
}

/// A ball with rows of bumps.
Shape urchin()
{
    return sculpt(64, 40, [](float u, float v) {
        const float girth = wave(v / 2);
        // Eight bumps go round the ball. The squared girth flattens them towards the poles, where
        // they crowd together, and the radius stays between 0.79 and 1.01.
        const float radius = 0.9f + 0.11f * girth * girth * wave(8 * u) * wave(4 * v);
        return around(u, girth, -wave(v / 2 + 0.25f)) * radius;
    });
}

/// A ring of square section that twists as it goes round.
Shape twist()
{
    const Shape ring = sculpt(64, 28, [](float u, float v) {
        const float thickness = 0.28f * (1 + 0.1f * wave(4 * v));
        // The section makes three quarters of a turn on its way round. As it repeats every
        // quarter, its end meets its start; a factor that isn't a multiple of 0.25 would leave a
        // visible break.
        const float angle = v + 0.75f * u;
        return around(u, 0.7f + thickness * wave(angle + 0.25f), thickness * wave(angle));
    });
    return ring.turned(90, AxisX);
}

struct Exhibit
{
    QString material;
    Color (*ball)(Vec3);
    QString sculpture;
    Shape shape;
};

/// Place 0 is the middle of the row.
void addExhibit(World& world, const Exhibit& exhibit, int place, const QString& definition)
{
    const QString image =
        world.addFile("Textures/" + exhibit.material + ".png", paintBall(exhibit.ball));
    // Gives each mesh a material of its own. The definition declares the value "matcap", so it is
    // generated before the value is set.
    const auto matcap = [&] {
        const CustomMaterialPtr material = CustomMaterial::create();
        material->generate(definition, true);
        material->setValue("matcap", image);
        return material;
    };

    const float rank = std::abs(place);
    const float height = 3.6f - 1.1f * rank;
    const float size = place == 0 ? 2.7f : 1.9f;
    // Places 0, 1 and 2 lie at x = 0, 5.05 and 9 and at z = -2, -0.9 and 2.4, with plinths 3.6,
    // 2.5 and 1.4 high. The row thus bends towards the viewer and drops at its ends.
    const QVector3D spot(place * (5.6f - 0.55f * rank), 0, 1.1f * rank * rank - 2);
    const SceneNodePtr stand = add(world.root, exhibit.material, createEmpty(), spot);

    // Top and thickness are equal, so the plinth reaches down to the floor.
    addDisc(stand, "Plinth", painted(0x59617a), 1.6f, height, height);
    addDisc(stand, "Plinth Top", matcap(), 1.68f, height + 0.12f, 0.12f);
    add(stand, exhibit.material + " Ball", mesh(Primitive::Sphere, matcap()),
        {-0.5f * place, 0.7f, 3.2f}, all(0.7f));
    // The factor 1.1 leaves room for shapes that reach slightly beyond radius 1. The middle one
    // has its centre at 3.6 + 0.2 + 2.97 = 6.77.
    const SceneNodePtr sculpture = add(
        stand, exhibit.sculpture, mesh(world.addModel(exhibit.sculpture, exhibit.shape), matcap()),
        {0, height + 0.2f + 1.1f * size, 0}, all(size));
    // Neighbours turn opposite ways. In C++, -1 % 2 is -1, which counts as true, so this holds
    // left of the middle too.
    spin(*sculpture, 12, {0, place % 2 ? -360.f : 360.f, 0}, {0, 12 - 14.f * place, 0});
}

} // namespace

void composeMatcaps(World& world)
{
    const QColor dusk(0x1b1f2c);
    world.scene->setSkyColor(dusk);
    world.scene->setAmbientColor(0x50546a);
    // Fog and sky share one colour, so the floor fades into the background before its edge can
    // show. The matcap shader has no fog, and the sculptures keep their full colour.
    world.scene->fogColor = dusk;
    world.scene->fogStart = 20;
    world.scene->fogEnd = 54;
    world.setView({0, 7, 20}, {0, 3.9f, 0});

    add(world.root, "Floor", mesh(Primitive::Ground, painted(0x424960)))->pickable = false;
    addSun(world, "Key Light", {-11, 19, 12}, 0xfff2e0, 0.85f);

    // Both files have to exist before the first exhibit generates its material from them.
    world.addFile("Shaders/matcap.frag", FragmentShader);
    const QString definition = world.addFile("Shaders/Matcap.shader", Definition);
    const Exhibit exhibits[] = {{"Pearl", pearl, "Urchin", urchin()},
                                {"Jade", jade, "Twist", twist()},
                                {"Gold", gold, "Trefoil", knot(2, 3, 0.2f)},
                                {"Wax", wax, "Swirl", swirl()},
                                {"Chrome", chrome, "Rosette", knot(2, 5, 0.14f)}};
    // Five exhibits take the places -2 to 2, in the order of the list. With another number of
    // them, this start has to change to keep the middle one at 0.
    int place = -2;
    for (const Exhibit& exhibit : exhibits)
        addExhibit(world, exhibit, place++, definition);
}

} // namespace art
