/*
 * Builds ready-named scene nodes for the editor and assembles the starting world from them.
 * Private helpers create a node, name it and load its mesh or icon, while the public functions
 * choose the names, files and settings. Among the creators, only createDefaultWorld adds nodes to
 * a scene; the others hand theirs back for the caller to place and add.
 */
#include "editor/nodefactory.h"

#include "animation/animation.h"
#include "animation/skeletalanimation.h"
#include "graphics/texture2d.h"
#include "io/materialfactory.h"
#include "materials/custommaterial.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"

#include <QDir>

using namespace ovra;

namespace {

template <typename Node>
QSharedPointer<Node> createNamed(const QString& name)
{
    auto node = QSharedPointer<Node>::create();
    node->setName(name);
    return node;
}

// Back faces are culled unless the caller passes CullMode::None, as the flat meshes do to stay
// visible from below.
MeshNodePtr createMesh(const QString& name, const QString& path, CullMode culling = CullMode::Back)
{
    const MeshNodePtr node = createNamed<MeshNode>(name);
    node->loadMesh(path);
    node->setFaceCullingMode(culling);
    return node;
}

LightNodePtr createNamedLight(const QString& name, LightType type,
                              const QString& icon = ":/icons/bulb.png")
{
    const LightNodePtr light = createNamed<LightNode>(name);
    light->lightType = type;
    light->icon = Texture2D::loadShared(icon);
    return light;
}

MeshNodePtr createTiledGround()
{
    const CustomMaterialPtr material = createDefaultMaterial();
    material->setValue("diffuseTexture", ":/content/textures/tile.png");
    material->setValue("textureScale", 4.0);

    const MeshNodePtr ground = createMesh("Ground", ":/models/ground.obj");
    ground->setMaterial(material);
    ground->setLocalPos({0, 0.0001f, 0});
    // RayPicker takes hits on pickable meshes alone, so a click on the ground goes through to
    // whatever lies beyond it.
    ground->pickable = false;
    ground->castShadow = false;
    return ground;
}

} // namespace

MeshNodePtr createPrimitive(Primitive primitive)
{
    switch (primitive) {
    case Primitive::Plane:
        return createMesh("Plane", ":/content/primitives/plane.obj", CullMode::None);
    case Primitive::Ground:
        return createMesh("Ground", ":/models/ground.obj", CullMode::None);
    case Primitive::Cone:
        return createMesh("Cone", ":/content/primitives/cone.obj");
    case Primitive::Cube:
        return createMesh("Cube", ":/content/primitives/cube.obj");
    case Primitive::Torus:
        return createMesh("Torus", ":/content/primitives/torus.obj");
    case Primitive::Sphere:
        return createMesh("Sphere", ":/content/primitives/sphere.obj");
    case Primitive::Cylinder:
        return createMesh("Cylinder", ":/content/primitives/cylinder.obj");
    }
    // Each enumerator returns above. A new one needs its own case, because reaching this line is
    // undefined behaviour.
    Q_UNREACHABLE();
}

LightNodePtr createLight(LightType type)
{
    if (type == LightType::Directional)
        return createNamedLight("Directional Light", type);
    if (type == LightType::Spot)
        return createNamedLight("Spot Light", type);

    // Whatever is neither directional nor spot ends up here and is named a point light. The lamp
    // of createDefaultWorld doesn't pass through here, so it keeps the distance that its node
    // starts with.
    const LightNodePtr light = createNamedLight("Point Light", type);
    light->distance = 40;
    return light;
}

SceneNodePtr createEmpty()
{
    return createNamed<SceneNode>("Empty");
}

ViewerNodePtr createViewer()
{
    return createNamed<ViewerNode>("Viewer");
}

ParticleSystemNodePtr createParticleSystem()
{
    return createNamed<ParticleSystemNode>("Particle System");
}

SceneNodePtr createModel(const QString& path, const QString& worldFolder, QString* failure)
{
    const SceneNodePtr model = MeshNode::loadModel(path, createImportedMaterial, failure);
    if (!model)
        return {};

    // With the world in /worlds/a, the clips of /worlds/a/models/fox.fbx get the source
    // "models/fox.fbx", which still holds after the folder is moved as a whole. Clips without
    // skeletal data name no file.
    for (const AnimationPtr& clip : model->getAnimations()) {
        if (clip->hasSkeletalAnimation())
            clip->getSkeletalAnimation()->source = QDir(worldFolder).relativeFilePath(path);
    }
    return model;
}

void ensureMaterial(const SceneNodePtr& node)
{
    // The cast gives null both for other kinds of node and for a null pointer, so either is passed
    // over.
    const MeshNodePtr mesh = node.dynamicCast<MeshNode>();
    if (mesh && !mesh->getMaterial())
        mesh->setMaterial(createDefaultMaterial());
}

QVector3D placeInFrontOf(const SceneNode& camera)
{
    // The offset turns with the camera: without rotation, a camera at (0, 5, 0) gives (0, 4, -10).
    return camera.pos + camera.rot.rotatedVector({0, -1, -10});
}

ScenePtr createDefaultWorld()
{
    // Sky and fog share this colour, so that distant things fade into the background instead of
    // standing out against it.
    const QColor haze(72, 72, 72);
    const ScenePtr scene = Scene::create();
    scene->setSkyColor(haze);
    scene->setAmbientColor({96, 96, 96});
    scene->fogColor = haze;
    scene->shadowEnabled = true;

    const LightNodePtr sun =
        createNamedLight("Directional Light", LightType::Directional, ":/icons/light.png");
    sun->setLocalPos({4, 4, 0});
    sun->setLocalRot(QQuaternion::fromEulerAngles(15, 0, 0));

    const LightNodePtr lamp = createNamedLight("Point Light", LightType::Point);
    lamp->setLocalPos({-4, 4, 0});

    scene->rootNode->addChild(createTiledGround(), false);
    scene->rootNode->addChild(sun, false);
    scene->rootNode->addChild(lamp, false);
    return scene;
}
