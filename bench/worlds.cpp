/*
 * Fills worlds with content whose amount is known, so that measurements can be repeated. Cubes and
 * particles are made in memory, while models are written to a folder as OBJ files and read back
 * from there. Each function adds its nodes under the root of the given world and leaves what is
 * already there.
 */
#include "worlds.h"

#include "editor/nodefactory.h"
#include "editor/viewportcontext.h"
#include "io/materialfactory.h"
#include "materials/custommaterial.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"

#include <QFile>
#include <QTextStream>
#include <QtMath>

namespace bench {
namespace {

/// An OBJ file of a torus that lies flat, with normals and texture
/// coordinates.
void writeModel(const QString& path)
{
    constexpr int rings = 250;
    // Every cell of the grid makes two triangles. With 100000 triangles, for example, there would
    // be 200 sides.
    constexpr int sides = trianglesPerModel / 2 / rings;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("%s could not be written", qPrintable(path));
    QTextStream out(&file);

    // Both loops run one step past the last cell. The extra vertices repeat the first positions
    // but have texture coordinates of 1, so the texture doesn't run backwards across the seam.
    for (int ring = 0; ring <= rings; ++ring) {
        for (int side = 0; side <= sides; ++side) {
            const float u = float(ring) / rings;
            const float v = float(side) / sides;
            const QVector3D outwards(qCos(2 * M_PI * u), 0, qSin(2 * M_PI * u));
            const QVector3D normal =
                outwards * qCos(2 * M_PI * v) + QVector3D(0, qSin(2 * M_PI * v), 0);
            // The ring has a radius of 1 and its tube one of 0.5, so the torus reaches from 0.5 to
            // 1.5 around its centre.
            const QVector3D point = outwards + normal / 2;
            out << "v " << point.x() << ' ' << point.y() << ' ' << point.z() << '\n'
                << "vn " << normal.x() << ' ' << normal.y() << ' ' << normal.z() << '\n'
                << "vt " << u << ' ' << v << '\n';
        }
    }

    const auto writeFace = [&](std::initializer_list<int> corners) {
        out << 'f';
        // One index serves for position, texture coordinates and normal, because each vertex wrote
        // one of each.
        for (const int corner : corners)
            out << ' ' << corner << '/' << corner << '/' << corner;
        out << '\n';
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int side = 0; side < sides; ++side) {
            // OBJ counts from 1, and a ring has sides + 1 vertices. With 200 sides, ring 1 and
            // side 0 give 202 here and 403 for next.
            const int here = ring * (sides + 1) + side + 1;
            const int next = here + sides + 1;
            writeFace({here, here + 1, next});
            writeFace({next, here + 1, next + 1});
        }
    }
}

} // namespace

void addCubes(ovra::Scene& world, int count)
{
    const ViewportContext context;
    for (int i = 0; i < count; ++i) {
        const ovra::CustomMaterialPtr material = createDefaultMaterial();
        material->setValue("diffuseColor", QColor::fromHsv(i % 360, 160, 230));

        const ovra::MeshNodePtr cube = createPrimitive(Primitive::Cube);
        cube->setMaterial(material);
        // Layers of ten by ten, one behind the other. Cube 345 gets (5, 4, -3), and with the
        // offset (0.5, 4.5, -3).
        cube->setLocalPos(QVector3D(i % 10, i / 10 % 10, -(i / 100)) + QVector3D(-4.5, 0.5, 0));
        cube->setLocalScale({0.25, 0.25, 0.25});
        world.rootNode->addChild(cube, false);
    }
}

void addParticles(ovra::Scene& world, int count)
{
    const ViewportContext context;
    const ovra::ParticleSystemNodePtr emitter = createParticleSystem();
    emitter->setLocalPos({0, 4, 0});
    emitter->setLocalScale({4, 4, 4});
    // No emission and a long life keep the number of particles at what the loop below spawns.
    emitter->particlesPerSecond = 0;
    emitter->lifeLength = 3600;
    emitter->speed = 0;
    emitter->particleScale = 0.05f;
    emitter->dissipate = false;
    world.rootNode->addChild(emitter, false);

    emitter->update(0);
    for (int i = 0; i < count; ++i)
        emitter->spawnParticle();
}

QStringList addModels(ovra::Scene& world, int count, const QString& folder)
{
    const ViewportContext context;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(QString("%1/model%2.obj").arg(folder).arg(i));
        // Only the first model is computed. The others are copies under their own names, so each
        // is a separate file to import.
        if (i == 0)
            writeModel(paths.first());
        else
            QFile::copy(paths.first(), paths.last());

        const ovra::SceneNodePtr model = createModel(paths.last(), folder);
        if (!model)
            qFatal("%s could not be read", qPrintable(paths.last()));
        const float distance = 8 + 3.5f * i;
        // Lines the models up along the camera's view axis, at distances of 8, 11.5, 15 and so on.
        // Picking in the middle of the view relies on this.
        model->setLocalPos(world.camera->pos + world.camera->rot * QVector3D(0, 0, -distance));
        world.rootNode->addChild(model, false);
    }
    return paths;
}

} // namespace bench
