// "Particles": a terrace on the bay at night, with a campfire, a fountain, bubbles and a comet.

#include "common/noise.h"
#include "common/paint.h"
#include "graphics/texture2d.h"
#include "samples/world.h"
#include "scenegraph/particlesystemnode.h"

using namespace ovra;

namespace art {
namespace {

/// A place in a particle's picture, from -1 to 1 each way.
struct Spot
{
    float x, y, radius;
};

/// How a particle looks. Its picture has one colour in the middle and another at the edge.
struct Sprite
{
    const char* name;
    Color core, edge;
    float (*opacity)(Spot);
    bool glows;
};

// Falls from 1 in the middle to below 0.01 at radius 1.
float glow(Spot spot)
{
    return std::exp(-5 * squared(spot.radius));
}

// The clamp comes before the product, so the noise can thin the glow but never make it stronger.
float wisp(Spot spot)
{
    return glow(spot) * saturate(0.7f + fractal(2.2f * spot.x, 2.2f * spot.y, 3, 7));
}

float star(Spot spot)
{
    // The product x * y is 0 along both axes, which leaves four rays there. Off them it fades
    // fast: at (0.1, 0.1) the exponential is 0.41, and at (0.3, 0.3) almost nothing. Beyond radius
    // 1 the last factor is negative, so the caller has to clamp the result.
    const float rays = std::exp(-90 * std::abs(spot.x * spot.y)) * (1 - spot.radius);
    return rays + 0.8f * squared(squared(glow(spot)));
}

float bubble(Spot spot)
{
    // A bubble is nearly clear, 0.06, up to radius 0.55 and thickens to 0.76 near its skin. The
    // second term is a small highlight at the upper left, as y grows downwards in the picture.
    const float skin = 0.06f + 0.7f * smoothstep(0.55f, 0.9f, spot.radius);
    return skin + smoothstep(0.2f, 0.05f, length(spot.x + 0.33f, spot.y + 0.38f));
}

// The lambdas capture nothing, so they convert to the plain function pointer that `Sprite` holds.
const Sprite Flame{"Flame", rgb(0xff9a30), rgb(0xe82804), [](Spot s) { return 0.6f * wisp(s); },
                   true};
const Sprite Ember{"Ember", rgb(0xfff0b0), rgb(0xff5a10), glow, true};
const Sprite Smoke{"Smoke", rgb(0x8a8090), rgb(0x5a5a74), [](Spot s) { return 0.2f * wisp(s); },
                   false};
const Sprite Droplet{"Droplet", rgb(0xb0e4ff), rgb(0x1878ff), [](Spot s) { return 0.7f * glow(s); },
                     true};
const Sprite Star{"Star", rgb(0xffa8e8), rgb(0xb030ff), star, true};
const Sprite Bubble{"Bubble", rgb(0xffffff), rgb(0x70ffc8), bubble, false};

QImage paintSprite(const Sprite& sprite)
{
    constexpr int Size = 64;
    const auto spotAt = [](float x, float y) {
        return Spot{2 * x - 1, 2 * y - 1, length(2 * x - 1, 2 * y - 1)};
    };
    QImage image = paint(Size, Size, [&](float x, float y) {
        return mix(sprite.core, sprite.edge, smoothstep(0, 0.6f, spotAt(x, y).radius));
    });
    // The opacity needs a format with an alpha channel. This one keeps colour and alpha apart, so
    // even a clear pixel holds its full colour.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < Size; ++row) {
        for (int column = 0; column < Size; ++column) {
            const Spot spot = spotAt((column + 0.5f) / Size, (row + 0.5f) / Size);
            QColor color = image.pixelColor(column, row);
            // `opacity` may leave the range from 0 to 1, which `setAlphaF` doesn't accept, and is
            // clamped first. The second factor reaches 0 at radius 0.98, so no sprite shows the
            // straight sides of its square.
            color.setAlphaF(saturate(sprite.opacity(spot)) * smoothstep(0.98f, 0.88f, spot.radius));
            image.setPixelColor(column, row, color);
        }
    }
    return image;
}

/// None shrinks: how fast that goes depends on the frame rate, and the fire's height would too.
enum class Aging { Stays, Grows };

// Filled by position at the calls below, so the order of the fields matters. The longest `life`,
// with its variety, should stay under the six seconds that `warmUp` plays, or the preview catches
// the emitter before its flow is steady. Bubbles come nearest, with 3 + 3 * 0.55 = 4.65 seconds.
struct Flow
{
    float perSecond, speed, life, size;
    /// How far speed, life and size stray, as a share of each.
    float variety;
    Aging aging = Aging::Stays;
    float gravity = 0;
};

// Paints the sprite into the world's files and loads it from there, which needs a current OpenGL
// context. Emitters that share a sprite write the same picture to the same path again, as the
// seven droplet jets do.
ParticleSystemNodePtr emitter(const World& world, const Sprite& sprite, const Flow& flow)
{
    const ParticleSystemNodePtr node = createParticleSystem();
    node->texture = Texture2D::load(
        world.addFile(QString("Textures/%1.png").arg(sprite.name), paintSprite(sprite)));
    node->setBlendMode(sprite.glows);
    node->particlesPerSecond = flow.perSecond;
    node->speed = flow.speed;
    // The node takes its variances as amounts and not as shares. The flames, with a life of 0.6
    // and a variety of 0.7, get a variance of 0.42 seconds.
    node->speedVariance = flow.speed * flow.variety;
    node->lifeLength = flow.life;
    node->lifeVariance = flow.life * flow.variety;
    node->particleScale = flow.size;
    node->scaleVariance = flow.size * flow.variety;
    node->dissipate = node->dissipateInv = flow.aging == Aging::Grows;
    node->gravityComplement = flow.gravity;
    return node;
}

void addCampfire(World& world, const QVector3D& spot)
{
    const SceneNodePtr fire = add(world.root, "Campfire", createEmpty(), spot);
    add(fire, "Hearth", mesh(Primitive::Torus, preset("cobblestone")), {0, 0.1f, 0},
        {2.3f, 1.3f, 2.3f});
    constexpr int Logs = 5;
    for (int index = 0; index < Logs; ++index) {
        // The same `turns` sets the log's place and its heading. Qt applies the tilt of -40
        // degrees before the heading, so every log leans the same way as seen from the fire.
        const float turns = (index + 0.3f) / Logs;
        add(fire, QString("Log %1").arg(index + 1), mesh(Primitive::Cylinder, painted(0x54301a)),
            around(turns, 0.65f, 0.7f), {0.17f, 0.9f, 0.17f})
            ->setLocalRot(QQuaternion::fromEulerAngles(-40, 360 * turns, 0));
    }

    add(fire, "Smoke", emitter(world, Smoke, {9, 2, 3.2f, 2.4f, 0.35f, Aging::Grows}), {0, 2.4f, 0},
        all(0.4f))
        ->setLocalRot(QQuaternion::fromEulerAngles(0, 0, 10));
    add(fire, "Flames", emitter(world, Flame, {130, 2.2f, 0.6f, 0.72f, 0.7f, Aging::Stays, -0.06f}),
        {0, 1, 0}, {0.55f, 0.2f, 0.55f});
    add(fire, "Embers", emitter(world, Ember, {22, 3, 1.4f, 0.1f, 0.6f}), {0, 1.6f, 0},
        {1.2f, 0.4f, 1.2f});

    const LightNodePtr light = add(fire, "Firelight", lamp(0xff8a38, 3, 15), {0, 2.4f, 0});
    // Three and seven whole waves fit into the two-second loop, so it closes without a jump. The
    // light stays between 2.3 and 3.7 and starts at the 3 that the lamp was made with. Seven waves
    // need more than 14 keys to show up, and there are 16.
    keyNumber(*light, "intensity", 2, 16,
              [](float t) { return 3 + 0.4f * wave(3 * t) + 0.3f * wave(7 * t); });
}

void addFountain(World& world, const QVector3D& spot)
{
    const SceneNodePtr fountain = add(world.root, "Fountain", createEmpty(), spot);
    add(fountain, "Basin", mesh(Primitive::Torus, preset("marble")), {0, 0.2f, 0},
        {3.7f, 1.7f, 3.7f});
    const CustomMaterialPtr water = painted(0x0c4a80);
    water->setValue("emissionColor", QColor(0x06284a));
    addDisc(fountain, "Water", water, 2.6f, 0.55f, 0.5f);
    add(fountain, "Spout", mesh(Primitive::Cone, preset("marble")), {0, 1.1f, 0},
        {0.5f, 0.7f, 0.5f});
    add(fountain, "Fountain Light", lamp(0x58b4ff, 1.8f, 12), {0, 3.4f, 0});

    add(fountain, "Tall Jet",
        emitter(world, Droplet, {150, 10.5f, 1.7f, 0.2f, 0.14f, Aging::Stays, 0.24f}), {0, 1.7f, 0},
        all(0.16f));
    // The jets hang from an empty node over the basin's middle, so one animation turns all of them
    // while the tall jet, at the same place, stands still.
    const SceneNodePtr wheel = add(fountain, "Jet Wheel", createEmpty(), {0, 1.7f, 0});
    spin(*wheel, 24, {0, 360, 0});
    constexpr int Jets = 6;
    for (int index = 0; index < Jets; ++index) {
        // Each jet leans out by 14 degrees and heads 60 degrees further round than the one before.
        add(wheel, QString("Jet %1").arg(index + 1),
            emitter(world, Droplet, {70, 7.5f, 1.36f, 0.15f, 0.06f, Aging::Stays, 0.24f}), {},
            all(0.07f))
            ->setLocalRot(QQuaternion::fromEulerAngles(14, 360.f * index / Jets, 0));
    }
}

void addBubblePot(World& world, const QVector3D& spot)
{
    const SceneNodePtr pot = add(world.root, "Bubble Pot", createEmpty(), spot);
    add(pot, "Belly", mesh(Primitive::Sphere, preset("copper")), {0, 1, 0}, {1.5f, 1.1f, 1.5f});
    add(pot, "Rim", mesh(Primitive::Torus, preset("copper")), {0, 1.95f, 0}, {1.35f, 0.7f, 1.35f});
    const CustomMaterialPtr brew = painted(0x104030);
    brew->setValue("emissionColor", QColor(0x28c080));
    // The brew's top at 2.16 is just below the bubbles' emitter at 2.2, so the bubbles seem to
    // rise from its surface.
    addDisc(pot, "Brew", brew, 0.95f, 2.16f, 0.2f);
    add(pot, "Brew Light", lamp(0x50ffb0, 1.4f, 9), {0, 3.4f, 0});
    // The bubble's highlight is painted at the upper left. Random rotation would put it on a
    // different side of each bubble, as if each had its own light.
    add(pot, "Bubbles", emitter(world, Bubble, {7, 1.5f, 3, 0.3f, 0.55f}), {0, 2.2f, 0},
        {0.9f, 0.1f, 0.9f})
        ->randomRotation = false;
}

void addComet(World& world)
{
    const SceneNodePtr comet = add(
        world.root, "Comet",
        emitter(world, Star, {55, 0.3f, 1.3f, 0.36f, 0.8f, Aging::Stays, 0.012f}), {}, all(0.5f));
    // The product works on each coordinate and flattens the circle of radius 9 to a depth of 4.95.
    // The height swings twice per round between 7.5 and 9.3; only a whole number of swings lets
    // the path close. The slow stars stay behind and form the tail.
    key(*comet, "position", 6, 36, [](float t) {
        return around(t + 0.05f, 9, 8.4f + 0.9f * wave(2 * t + 0.2f)) * QVector3D(1, 1, 0.55f);
    });
}

} // namespace

void composeParticles(World& world)
{
    world.setSky("yokohama", "jpg");
    world.scene->setAmbientColor(0x2c3050);
    // A shadow would dim the lamps as well.
    world.scene->shadowEnabled = false;
    world.setView({0, 5.4f, 19}, {0, 4.2f, 0});

    // The disc's top is at 0, so whatever is placed at height 0 stands on it.
    addDisc(world.root, "Terrace", preset("cobblestone", 4), 11, 0, 0.6f)->pickable = false;
    addSun(world, "Moonlight", {-8, 18, -14}, 0x90a4ff, 0.3f);
    addCampfire(world, {-7, 0, 2});
    addFountain(world, {0, 0, -0.5f});
    addBubblePot(world, {7, 0, 2});
    addComet(world);
}

} // namespace art
