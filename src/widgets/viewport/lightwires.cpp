/*
 * Builds one wire mesh of unit size for each kind of light, then submits it once per light with a
 * matrix that places, turns and scales it. Nothing is drawn here: the wires wait in the scene's
 * render list for the renderer.
 */
#include "widgets/viewport/lightwires.h"

#include "graphics/primitivebuilder.h"
#include "materials/colormaterial.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/scene.h"

#include <QtMath>

namespace {

/// A circle with four parallel rays.
ovra::MeshPtr createDirectionalLightWire(float radius)
{
    ovra::PrimitiveBuilder builder;
    builder.addCircle({}, {radius, 0, 0}, {0, 0, radius});
    for (const float x : {-0.5f, 0.5f}) {
        // The rays start about 0.71 from the centre, inside the unit circle, and run two units
        // down the local Y axis.
        for (const float z : {-0.5f, 0.5f})
            builder.addLine({x, 0, z}, {x, -2, z});
    }
    return builder.build();
}

} // namespace

LightWires::LightWires()
    : pointLightWire(ovra::PrimitiveBuilder::createWireSphere(1)),
      directionalLightWire(createDirectionalLightWire(1)),
      spotLightWire(ovra::PrimitiveBuilder::createWireCone(1)),
      lineMaterial(QSharedPointer<ovra::ColorMaterial>::create())
{}

void LightWires::renderLightWires(ovra::Scene& scene) const
{
    for (const ovra::LightNodePtr& light : qAsConst(scene.lights)) {
        // Only position and rotation are used below, so a light node's own scale doesn't stretch
        // its wire.
        const auto world = ovra::Transform::fromMatrix(light->globalTransform);
        const auto add = [&](const ovra::MeshPtr& wire, const QQuaternion& rotation,
                             const QVector3D& size) {
            const ovra::Transform placement{world.pos, rotation, size};
            scene.geometryRenderList.submitMesh(wire, lineMaterial, placement.toMatrix());
        };

        switch (light->lightType) {
        case ovra::LightType::Point:
            add(pointLightWire, {}, QVector3D(1, 1, 1) * light->distance);
            break;
        case ovra::LightType::Directional:
            // A directional light has no reach to show, so its wire keeps its size.
            add(directionalLightWire, world.rot, {1, 1, 1});
            break;
        case ovra::LightType::Spot:
            // At a cutoff of 30 degrees spread is 0.5, so a distance of 10 scales the cone by 5 on
            // each axis. At 90 degrees spread is 1 and the cone is flat.
            const float spread = std::sin(qDegreesToRadians(light->spotCutOff));
            add(spotLightWire, world.rot, QVector3D(spread, 1 - spread, spread) * light->distance);
            break;
        }
    }
}
