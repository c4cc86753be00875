// "World Background": a mirror sculpture on a lake at sunset, and a viewer that circles it.

#include "common/paint.h"
#include "meshes/solids.h"
#include "samples/world.h"
#include "scenegraph/viewernode.h"
#include "skies/panorama.h"

using namespace ovra;

namespace art {
namespace {

/// The sky's scenery, laid out as the default material reads a reflection texture.
QImage paintReflection(const Panorama& panorama)
{
    return paint(1024, 512, [&](float x, float y) {
        // Height falls evenly from 1 at the top of the picture to -1 at the bottom, so a row
        // stands for a height on the unit sphere and not for an angle. A quarter of the way down,
        // y = 0.25 gives a height of 0.5 and a radius of about 0.87, which together keep the
        // direction at length 1.
        const float height = 1 - 2 * y;
        const float radius = std::sqrt(1 - height * height);
        return panorama.colorTowards({-radius * wave(x + 0.25f), height, -radius * wave(x)})
               * 1.15f;
    });
}

// `reflection` is the path that `World::addFile` returned, so the picture has to be in the world
// before a mirror is made.
CustomMaterialPtr mirror(const QString& reflection, const QColor& color, float influence)
{
    const CustomMaterialPtr material = painted(color);
    material->setValue("reflectionTexture", reflection);
    material->setValue("reflectionInfluence", influence);
    material->setValue("specularColor", QColor(0x181818));
    material->setValue("shininess", 120);
    return material;
}

void addOrrery(World& world, const QString& reflection)
{
    const auto silver = [&] { return mirror(reflection, Qt::white, 0.9f); };
    const auto gold = [&] { return mirror(reflection, 0xffb428, 0.35f); };

    const SceneNodePtr orrery = add(world.root, "Orrery", createEmpty(), {0, 5.6f, 0});
    add(orrery, "Globe", mesh(Primitive::Sphere, silver()), {}, all(2.7f));

    const QString ring = world.addModel("Ring", torus(1, 0.035f, 72, 10));
    // The rings and the moons turn in 8, 12 and 16 seconds. Each period divides the 48 seconds
    // that `warmUp` in main.cpp takes as the common loop; another period would make the pose jump
    // between its last two frames.
    spin(*add(orrery, "Inner Ring", mesh(ring, gold()), {}, all(3.4f)), 8, {0, 360, 0},
         {62, 50, 0});
    spin(*add(orrery, "Outer Ring", mesh(ring, gold()), {}, all(4.1f)), 12, {0, -360, 0},
         {28, -55, 0});

    const SceneNodePtr moons = add(orrery, "Moons", createEmpty());
    spin(*moons, 16, {0, -360, 0});
    constexpr int Moons = 3;
    for (int index = 0; index < Moons; ++index) {
        // The cast keeps the division from being done in whole numbers, which would put all three
        // moons in one direction. They stand at about 0.17, 0.50 and 0.84 of a turn.
        add(moons, QString("Moon %1").arg(index + 1), mesh(Primitive::Sphere, silver()),
            around(0.17f + float(index) / Moons, 5.6f, 1.3f * wave(0.3f * index + 0.6f)),
            all(0.6f));
    }
}

void addTerrace(World& world, const QString& reflection)
{
    const auto stone = [&] {
        const CustomMaterialPtr material = preset("marble", 2);
        material->setValue("reflectionTexture", reflection);
        material->setValue("reflectionInfluence", 0.3f);
        return material;
    };
    const SceneNodePtr terrace = add(world.root, "Terrace", createEmpty());
    // The last two numbers of a disc are its top and its thickness. The upper step fills 0 to 0.4
    // and the pedestal 0.4 to 0.9, so a change to one has to be carried on to the next.
    addDisc(terrace, "Lower Step", stone(), 10, 0, 0.5f);
    addDisc(terrace, "Upper Step", stone(), 5.2f, 0.4f, 0.4f);
    addDisc(terrace, "Pedestal", stone(), 2.4f, 0.9f, 0.5f);

    constexpr int Posts = 6;
    for (int index = 0; index < Posts; ++index) {
        const SceneNodePtr post = add(terrace, QString("Post %1").arg(index + 1), createEmpty(),
                                      around((index + 0.5f) / Posts, 8.6f));
        addDisc(post, "Column", stone(), 0.5f, 1.3f, 1.3f);
        add(post, "Ball", mesh(Primitive::Sphere, mirror(reflection, Qt::white, 0.9f)),
            {0, 1.98f, 0}, all(0.72f));
    }
}

} // namespace

void composeWorldBackground(World& world)
{
    world.setSky("ame_desert", "png");
    world.scene->setAmbientColor(0x786488);
    world.setView({3, 5.6f, 22}, {0, 4.2f, 0});

    const QString reflection =
        world.addFile("Textures/Sky Reflection.jpg", paintReflection(Panorama(garden(), 2048)));
    addTerrace(world, reflection);
    addOrrery(world, reflection);
    addSun(world, "Afterglow", {14, 14, 22}, 0xffc8c0, 0.5f);
    addSun(world, "Sun", {-12, 18, -30}, 0xffb078, 0.9f);

    const SceneNodePtr carousel = add(world.root, "Viewer Carousel", createEmpty());
    spin(*carousel, 48, {0, 360, 0}, {0, 8, 0});
    const SceneNodePtr viewer = add(carousel, "Viewer", createViewer());
    // With `wave` as a sine counted in turns, this climbs from 0 at t = 0 to 1 at t = 0.5 and
    // sinks back, so the loop closes. Halfway the viewer has gone from 5.6 high and 24 out to 8.6
    // high and 19 out, and its pitch from -3.5 to -12.5 degrees. It does so twice in each round of
    // the carousel, in 24 seconds against 48.
    const auto rise = [](float t) { return 0.5f - 0.5f * wave(t + 0.25f); };
    key(*viewer, "position", 24, 16,
        [&](float t) { return QVector3D(0, 5.6f + 3 * rise(t), 24 - 5 * rise(t)); });
    key(*viewer, "rotation", 24, 16, [&](float t) { return QVector3D(-3.5f - 9 * rise(t), 0, 0); });
}

} // namespace art
