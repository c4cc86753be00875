/*
 * Makes the pieces that sample worlds are composed of: files in the world's folder, nodes with
 * meshes or lights, and looping keys. A World creates its scene with an editor camera that the
 * scene and the view share, so setView() moves both. The functions that key a property all end in
 * addCurves(), which samples a function of the loop's share into the node's one clip. Angles in
 * around() and wave() count in full turns.
 */
#include "samples/world.h"

#include "animation/animation.h"
#include "common/maths.h"
#include "core/paths.h"
#include "io/materialfactory.h"
#include "io/materialpreset.h"
#include "io/scenedocument.h"
#include "scenegraph/cameranode.h"

using namespace ovra;

namespace art {
namespace {

void addCurves(SceneNode& node, std::unique_ptr<PropertyAnim> curves, const QString& property,
               float seconds, int steps, const std::function<QVector3D(float)>& valueAt)
{
    curves->setName(property);
    // Both ends are keyed, so 4 steps over 0.75 seconds give five keys, 0.1875 apart. There must
    // be at least one step, since the share is divided by their number.
    for (int step = 0; step <= steps; ++step) {
        const float share = float(step) / steps;
        // The kind of animation sets how many curves are filled: the loop ends at the first index
        // without one. A vector takes x, y and z, a single number just x.
        for (int index = 0; FloatKeyFrame* curve = curves->getKeyFrameByIndex(index); ++index)
            curve->addKey(valueAt(share)[index], share * seconds);
    }
    // The first property keyed creates the clip, and later ones join it, so they all loop
    // together.
    if (!node.hasAnimation()) {
        node.setAnimation(AnimationPtr::create("Loop"));
        node.addAnimation(node.getAnimation());
    }
    node.getAnimation()->addPropertyAnim(std::move(curves));
}

} // namespace

// The root is read from the scene, so the class must go on declaring scene before root: members
// are initialised in that order.
World::World(const QString& folder) : folder(folder), scene(Scene::create()), root(scene->rootNode)
{
    view.editorCamera = CameraNodePtr::create();
    scene->setCamera(view.editorCamera);
}

QString World::addModel(const QString& name, const Shape& shape) const
{
    return addFile("Models/" + name + ".obj", shape.toObj(name.toUtf8()));
}

void World::setSky(const QString& name, const QString& suffix)
{
    // The paths point into the scene itself, so they have to be filled in before loadSkyBox() is
    // called.
    for (const auto& [face, path] : skyBoxFaces(*scene))
        *path = QString(":/content/skies/alternative/%1/%2.%3").arg(name, face, suffix);
    scene->loadSkyBox();
    scene->fogEnabled = false;
}

void World::setView(const QVector3D& from, const QVector3D& target)
{
    view.editorCamera->setLocalPos(from);
    view.editorCamera->lookAt(target);
    view.distanceFromPivot = from.distanceToPoint(target);
}

MeshNodePtr addDisc(const SceneNodePtr& parent, const QString& name, const MaterialPtr& material,
                    float radius, float top, float thickness)
{
    // The scales are halves because the cylinder is 2 high. A top of 0 and a thickness of 0.5 give
    // a centre at -0.25 and a span from -0.5 to 0.
    return add(parent, name, mesh(Primitive::Cylinder, material), {0, top - thickness / 2, 0},
               {radius, thickness / 2, radius});
}

void addSun(World& world, const QString& name, const QVector3D& from, const QColor& color,
            float intensity)
{
    const LightNodePtr sun = add(world.root, name, createLight(LightType::Directional), from);
    // Turns the light's +Y towards where it comes from, so it shines along its own -Y. The place
    // must not be the origin, which gives no direction.
    sun->setLocalRot(QQuaternion::rotationTo(AxisY, from));
    sun->lightColor = color;
    sun->intensity = intensity;
}

MeshNodePtr mesh(Primitive primitive, const MaterialPtr& material)
{
    const MeshNodePtr node = createPrimitive(primitive);
    node->setMaterial(material);
    return node;
}

MeshNodePtr mesh(const QString& modelPath, const MaterialPtr& material)
{
    const MeshNodePtr node = MeshNode::create();
    node->loadMesh(modelPath);
    node->setMaterial(material);
    return node;
}

LightNodePtr lamp(const QColor& color, float intensity, float distance)
{
    const LightNodePtr light = createLight(LightType::Point);
    light->lightColor = color;
    light->intensity = intensity;
    light->distance = distance;
    return light;
}

CustomMaterialPtr painted(const QColor& color)
{
    const CustomMaterialPtr material = createDefaultMaterial();
    material->setValue("diffuseColor", color);
    return material;
}

CustomMaterialPtr preset(const QString& name, float textureScale)
{
    MaterialPreset values = MaterialPresetReader().readMaterialPreset(
        getAbsoluteAssetPath("app/content/materials/" + name + ".json"));
    values.textureScale = textureScale;
    return createPresetMaterial(values);
}

QVector3D around(float turns, float radius, float height)
{
    // The quarter turn makes z a cosine: 0 turns lie on +Z and 0.25 on +X.
    return {radius * wave(turns), height, radius * wave(turns + 0.25f)};
}

float wave(float turns)
{
    return std::sin(2 * Pi * turns);
}

void key(SceneNode& node, const QString& property, float seconds, int steps,
         const std::function<QVector3D(float)>& valueAt)
{
    addCurves(node, std::make_unique<Vector3DPropertyAnim>(), property, seconds, steps, valueAt);
}

void keyNumber(SceneNode& node, const QString& property, float seconds, int steps,
               const std::function<float(float)>& valueAt)
{
    // The number is copied to all three components, of which the single curve reads the first.
    addCurves(node, std::make_unique<FloatPropertyAnim>(), property, seconds, steps,
              [&](float share) { return all(valueAt(share)); });
}

void spin(SceneNode& node, float seconds, const QVector3D& degrees, const QVector3D& start)
{
    // Two keys are enough for a steady turn. Unless the degrees are whole turns, the node jumps
    // when the loop restarts.
    key(node, "rotation", seconds, 1, [&](float share) { return start + degrees * share; });
}

} // namespace art
