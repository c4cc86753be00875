// "Skeletal Animation": a small robot who dances and waves on a stage in a field.

#include "animation/animation.h"
#include "common/maths.h"
#include "meshes/solids.h"
#include "samples/rig.h"
#include "samples/world.h"

using namespace ovra;

namespace art {
namespace {

// The robot faces +Z, and is modelled with its arms stretched out to the sides. Its motions take
// the share of the dance that has passed.

enum SkinIndex { Shell, Trim, Rubber, Visor, Lights };

// Bones and the meshes bound to them share these heights, so a change moves both. The leg's hose,
// for one, spans the 2 units from AnkleHeight to HipHeight.
constexpr float HipHeight = 2.5f, AnkleHeight = 0.5f, ShoulderHeight = 4.15f;

/// From -1 to 1 and back, four times in the dance.
float sway(float t, float lag = 0)
{
    // Four whole periods make the value at 1 equal the one at 0, so the loop closes without a
    // jump. The lag counts in sways, not in dances: 0.1 is a tenth of a sway, or 0.15 of the
    // clip's 6 seconds.
    return wave(4 * t + 0.15f - lag);
}

/// 0 upright and 1 crouched, twice in each sway.
float crouch(float t)
{
    return 0.5f + 0.5f * wave(8 * t);
}

/// 1 while that side's hand is up. The sides take turns, and the right one begins.
float greeting(float t, float side)
{
    // At t = 0 the wave is 0.81, past the 0.45 edge, so the right side (-1) gives 1 and the left
    // gives 0. Between the edges one hand sinks while the other rises.
    return smoothstep(-0.45f, 0.45f, -side * wave(t + 0.15f));
}

Rig::Part rigid(const QString& bone, const Shape& shape)
{
    // The name is captured by value because the function is kept in the rig long after this call
    // has returned.
    return {shape, [bone](const QVector3D&) { return Weights{{bone, 1}}; }};
}

/// A ribbed tube up the Y axis, with rings enough to bend.
Shape hose(float length, float radius, int ribs)
{
    // Four steps to a rib put the rings at the middle, crest, middle and trough of each wave, so
    // the radius reaches both 1.1 and 0.9 of its nominal size. Fewer would flatten the ribs.
    return Shape::sheet(10, 4 * ribs, [=](float u, float v) {
        // The quarter turn makes this a cosine, which follows the slope of the ribs: normals tip
        // down where the tube widens upwards, and up where it narrows.
        const QVector3D normal = around(u, 1, -0.5f * wave(ribs * v + 0.25f)).normalized();
        return Vertex{around(u, radius * (1 + 0.1f * wave(ribs * v)), v * length), normal, {}};
    });
}

Shape ball(float radius)
{
    return sphere(16).scaled(radius);
}

// Parts are pushed by index into rig.skins, so all five skins must be there before this or another
// builder runs. The bones made here are the parents that the other builders name.
void buildBody(Rig& rig)
{
    rig.bones.push_back({"Root", {}, {}, [](float) { return Motion{}; }});
    rig.bones.push_back(
        {"Hips", "Root", {0, HipHeight, 0}, [](float t) {
             return Motion{{0, 9 * sway(t), 5 * sway(t)}, {0.3f * sway(t), -0.4f * crouch(t), 0}};
         }});
    rig.bones.push_back({"Chest", "Hips", {0, 3, 0}, [](float t) {
                             // The chest rolls against the hips, -9 degrees to their 5 and a tenth
                             // of a sway later, so the upper body leans back over the feet.
                             return Motion{{4 * crouch(t), 6 * sway(t, 0.1f), -9 * sway(t, 0.1f)}};
                         }});

    rig.skins[Rubber].parts.push_back(
        rigid("Hips", pebble(3, 20).scaled(0.9f, 0.42f, 0.65f).moved(0, 2.55f, 0)));
    rig.skins[Shell].parts.push_back(
        rigid("Chest", pebble(3.4f, 32).scaled(1.2f, 1.05f, 0.9f).moved(0, 3.7f, 0)));
    rig.skins[Trim].parts.push_back(
        rigid("Chest", pebble(4, 24).scaled(0.75f, 0.58f, 0.2f).moved(0, 3.65f, 0.8f)));
    // The neck follows the chest alone. It reaches from 4.6 to 5.3, past the head's joint at 5, so
    // its upper end stays put while the head turns about that joint.
    rig.skins[Rubber].parts.push_back(rigid("Chest", hose(0.7f, 0.36f, 3).moved(0, 4.6f, 0)));
    for (const float x : {-0.36f, 0.f, 0.36f})
        rig.skins[Lights].parts.push_back(rigid("Chest", ball(0.12f).moved(x, 3.75f, 0.98f)));
}

void buildHead(Rig& rig)
{
    rig.bones.push_back({"Head", "Chest", {0, 5, 0}, [](float t) {
                             // The 0.02 is a share of the whole dance, since crouch() takes no
                             // lag. The last wave is half a turn from the one in greeting(), so
                             // the slow tilt changes sides as the hands do.
                             return Motion{{-4 + 6 * crouch(t - 0.02f), -8 * sway(t, 0.1f),
                                            -9 * sway(t, 0.2f) + 8 * wave(t + 0.65f)}};
                         }});
    rig.bones.push_back({"Eyes", "Head", {0, 6.3f, 1.3f}, [](float t) {
                             // The edges are given in reverse, so this is 1 close to a whole
                             // number and 0 from 0.035 away. The eyes shut twice in the dance, at
                             // t = 0.3 and t = 0.8.
                             const float lids =
                                 smoothstep(0.035f, 0.005f, distanceToWhole(2 * t + 0.4f));
                             // The bone sits at the height of the eyes' centres, so they close
                             // towards their middle. A tenth of the height is left, which keeps
                             // the scale above zero.
                             return Motion{{}, {}, {1, 1 - 0.9f * lids, 1}};
                         }});
    rig.bones.push_back({"Antenna", "Head", {0, 7.3f, 0}, [](float t) {
                             return Motion{{12 * wave(8 * t - 0.3f), 0, -28 * sway(t, 0.4f)}};
                         }});

    rig.skins[Shell].parts.push_back(
        rigid("Head", pebble(3.6f, 40).scaled(1.7f, 1.2f, 1.2f).moved(0, 6.15f, 0)));
    rig.skins[Visor].parts.push_back(
        rigid("Head", pebble(4.5f, 40).scaled(1.32f, 0.82f, 0.4f).moved(0, 6.12f, 0.92f)));
    for (const float side : {-1, 1}) {
        rig.skins[Lights].parts.push_back(
            rigid("Eyes", ball(1).scaled(0.2f, 0.3f, 0.07f).moved(0.56f * side, 6.3f, 1.31f)));
        rig.skins[Trim].parts.push_back(
            rigid("Head", ball(1).scaled(0.28f, 0.52f, 0.52f).moved(1.72f * side, 6.1f, 0)));
    }
    const Shape smile = Shape::sheet(12, 2, [](float u, float v) {
        const float x = 2 * u - 1;
        // The root is 0 at x = -1 and x = 1, so both edges meet in the corners of the mouth. In
        // the middle the band runs from 0.26 below 5.9 up to 0.05 below it.
        const float depth = mix(0.26f, 0.05f, v) * std::sqrt(1 - x * x);
        return Vertex{{0.3f * x, 5.9f - depth, 1.33f}, AxisZ, {}};
    });
    rig.skins[Lights].parts.push_back(rigid("Head", smile));

    rig.skins[Rubber].parts.push_back(
        {hose(1, 0.06f, 3).moved(0, 7.3f, 0), [](const QVector3D& point) {
             // The hose is 1 long, so the height above 7.3 is the share itself: at 7.55 the
             // antenna has 0.25 and the head 0.75. The tip follows the antenna fully, as the ball
             // on it does.
             const float bend = saturate(point.y() - 7.3f);
             return Weights{{"Head", 1 - bend}, {"Antenna", bend}};
         }});
    rig.skins[Trim].parts.push_back(rigid("Antenna", ball(0.26f).moved(0, 8.4f, 0)));
}

/// The side is 1 for the robot's left, and -1 for its right.
void buildArm(Rig& rig, const QString& prefix, float side)
{
    const QString arm = prefix + "Arm", elbow = prefix + "Elbow", hand = prefix + "Hand";
    const auto lifted = [side](float down, float up, float swing, float lag) {
        return [=](float t) {
            // For a hanging arm the side cancels out with the one below, so both arms swing the
            // same way in space. A raised arm's wave keeps the side and is mirrored.
            const float roll = mix(down + 0.4f * swing * side * sway(t, lag),
                                   up + swing * wave(8 * t - lag), greeting(t, side));
            return Motion{{0, -12 * side, side * roll}};
        };
    };
    // Each joint adds its roll to those above it. Hanging, -35, -40 and -10 make about 85 degrees
    // down from the stretched pose; raised, 6, 40 and 10 make about 56 up.
    rig.bones.push_back({arm, "Chest", {1.2f * side, ShoulderHeight, 0}, lifted(-35, 6, 7, 0)});
    rig.bones.push_back({elbow, arm, {2.2f * side, ShoulderHeight, 0}, lifted(-40, 40, 18, 0.1f)});
    rig.bones.push_back(
        {hand, elbow, {3.1f * side, ShoulderHeight, 0}, lifted(-10, 10, 22, 0.25f)});

    const auto placed = [&](const Shape& shape, float reach) {
        // Shapes are modelled along +Y. The quarter turn points them outwards, to +X on the left
        // and -X on the right, and the reach is then measured from the middle of the body.
        return shape.turned(-90 * side, AxisZ).moved(reach * side, ShoulderHeight, 0);
    };
    rig.skins[Trim].parts.push_back(rigid(arm, placed(ball(0.4f), 1.2f)));
    rig.skins[Rubber].parts.push_back(
        {placed(hose(2, 0.19f, 8), 1.2f), [=](const QVector3D& point) {
             // The sleeve runs from 1.2 to 3.2, and the blend is centred on the elbow at 2.2,
             // where both bones have half. The absolute value serves the right arm, whose x is
             // negative.
             const float bend = smoothstep(1.5f, 2.9f, std::abs(point.x()));
             return Weights{{arm, 1 - bend}, {elbow, bend}};
         }});

    const Shape finger = pebble(2.6f, 12).scaled(0.13f, 0.3f, 0.14f).moved(0, 0.52f, 0);
    Shape glove = ball(1).scaled(0.4f, 0.4f, 0.27f);
    // The last finger is the thumb. After the turn of -90 in placed() its 85 degrees leave -5, so
    // it points almost straight up on either hand.
    for (const float degrees : {-30, 0, 30, 85})
        glove = glove + finger.turned(degrees * side, AxisZ);
    rig.skins[Trim].parts.push_back(rigid(hand, placed(glove, 3.45f)));
}

/// The feet hang from the root and not from the hips, so they stay on the floor while the body
/// moves. The leg curves between the two, drawn outwards by the knee.
void buildLeg(Rig& rig, const QString& prefix, float side)
{
    const QString knee = prefix + "Knee", foot = prefix + "Foot";
    const float x = 0.58f * side;
    // A foot lifts while the hips are shifted to the other side, and not before the sway passes
    // 0.1. The two sides need opposite signs, so at least one foot is down at any time.
    const auto step = [side](float t) { return smoothstep(0.1f, 1, -side * sway(t)); };
    rig.bones.push_back({knee, "Root", {x, 1.5f, 0}, [=](float t) {
                             return Motion{{},
                                           {side * (0.1f + 0.6f * crouch(t)), 0,
                                            0.4f * crouch(t) + 0.3f * step(t)}};
                         }});
    rig.bones.push_back({foot, "Root", {x, AnkleHeight, 0}, [=](float t) {
                             return Motion{{-24 * step(t), 16 * side, 0},
                                           {side * (0.2f + 0.3f * step(t)), 0.3f * step(t), 0}};
                         }});

    constexpr float Length = HipHeight - AnkleHeight;
    rig.skins[Rubber].parts.push_back(
        {hose(Length, 0.23f, 8).moved(x, AnkleHeight, 0), [=](const QVector3D& point) {
             // These are the weights of a quadratic curve, whose sum is 1 for any value: halfway
             // up they are 0.25, 0.5 and 0.25. The knee has at most half, so it pulls the leg
             // towards itself without a sharp corner.
             const float up = saturate((point.y() - AnkleHeight) / Length);
             return Weights{
                 {foot, squared(1 - up)}, {knee, 2 * up * (1 - up)}, {"Hips", squared(up)}};
         }});
    rig.skins[Trim].parts.push_back(
        rigid(foot, pebble(2.6f, 20).scaled(0.5f, 0.36f, 0.78f).moved(x, 0.42f, 0.25f)));
    rig.skins[Shell].parts.push_back(
        rigid(foot, pebble(3, 20).scaled(0.54f, 0.13f, 0.83f).moved(x, 0.13f, 0.25f)));
}

Rig robot()
{
    Rig rig;
    rig.name = "Robot";
    rig.clipName = "Dance";
    rig.seconds = 6;
    rig.steps = 120;
    // The order must match SkinIndex, which the builders use to pick a skin. The lights are black
    // with an emission, so their colour is all glow.
    rig.skins = {{"Shell", 0xe4e8ec, Qt::black, {}},
                 {"Trim", 0xf2582c, Qt::black, {}},
                 {"Rubber", 0x3c4656, Qt::black, {}},
                 {"Visor", 0x101826, Qt::black, {}},
                 {"Lights", Qt::black, 0x66f0ff, {}}};
    // The body comes first, so that each parent stands ahead of its children in rig.bones.
    buildBody(rig);
    buildHead(rig);
    for (const auto& [prefix, side] : {std::pair("Left", 1.f), std::pair("Right", -1.f)}) {
        buildArm(rig, prefix, side);
        buildLeg(rig, prefix, side);
    }
    return rig;
}

/// Its cone beats in time with the dance.
void addSpeaker(World& world, const QString& name, float side)
{
    const SceneNodePtr speaker = add(world.root, name, createEmpty(), {5.6f * side, 0, -1.6f});
    speaker->setLocalRot(QQuaternion::fromEulerAngles(0, -18 * side, 0));
    const QString cabinet = world.addModel("Cabinet", pebble(8, 40));
    // The screenshot tool looks this node up by its name, so a new name has to be changed there
    // too.
    add(speaker, "Cabinet", mesh(cabinet, painted(0x1f8c9c)), {0, 1.6f, 0}, {1.15f, 1.6f, 0.9f});

    const auto addDriver = [&](const QString& driverName, float height, float size) {
        const SceneNodePtr driver =
            add(speaker, driverName, createEmpty(), {0, height, 0.9f}, all(size));
        // Tips the driver's Y axis forwards, so that the flattened height of the rim and the dome
        // becomes their depth.
        driver->setLocalRot(QQuaternion::fromEulerAngles(90, 0, 0));
        add(driver, "Rim", mesh(Primitive::Torus, painted(0x28303c)), {}, {1, 0.5f, 1});
        add(driver, "Dome", mesh(Primitive::Sphere, painted(0xe4e8ec)), {}, {0.5f, 0.25f, 0.5f});
        return driver;
    };
    addDriver("Tweeter", 2.5f, 0.38f);
    // A beat of 0.75 seconds fits eight times into the 6-second dance, once for each crouch. Four
    // steps catch the extremes: 0.8, 0.88, 0.8, 0.72 and 0.8 again.
    key(*addDriver("Woofer", 1.15f, 0.8f), "scale", 0.75f, 4,
        [](float t) { return all(0.8f + 0.08f * wave(t)); });
}

} // namespace

void composeSkeletalAnimation(World& world)
{
    world.setSky("field", "jpg");
    world.scene->setAmbientColor(0x6c7078);
    world.setView({-2, 5, 15.5f}, {0, 3.8f, 0});

    addDisc(world.root, "Stage", preset("wood", 2), 7.6f, 0, 0.5f)->pickable = false;
    const Rig rig = robot();
    const QString model = world.addFile("Models/Robot.dae", rig.toCollada());
    add(world.root, rig.name, createModel(model, world.folder))
        ->getAnimation()
        ->setName(rig.clipName);
    addSpeaker(world, "Left Speaker", -1);
    addSpeaker(world, "Right Speaker", 1);

    // The sun must be added after this fainter light, because the last one added casts the
    // shadows.
    addSun(world, "Sky Light", {-16, 8, 6}, 0xb8d0ff, 0.25f);
    addSun(world, "Sun", {10, 17, 14}, 0xfff0d8, 0.62f);
}

} // namespace art
