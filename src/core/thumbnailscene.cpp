/*
 * Draws one model at a time into a picture, with a camera, lights and render target that are set
 * up once and used again for each model. Rendering loads the model under a temporary node, scales
 * and shifts that node so that the model's bounding sphere becomes the unit sphere at the origin,
 * draws, and takes the node out again. The camera's distance relies on that unit sphere. An OpenGL
 * context must be current from construction on.
 */
#include "core/thumbnailscene.h"

#include "graphics/mesh.h"
#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "io/materialfactory.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"

#include <QtMath>

using namespace ovra;

namespace {

/// How much larger the picture is than the model's sphere.
constexpr float margin = 1.2f;
/// At full strength, the three lights would turn a pale model into a flat white shape.
constexpr float lightIntensity = 0.7f;

/// Null for a node that shows none.
MeshPtr meshOf(const SceneNodePtr& node)
{
    const auto* meshNode = dynamic_cast<const MeshNode*>(node.data());
    return meshNode ? meshNode->getMesh() : MeshPtr();
}

} // namespace

ThumbnailScene::ThumbnailScene()
    : renderer(SceneRenderer::create(false)),
      renderTarget(RenderTarget::create(pictureSize, pictureSize)), scene(Scene::create()),
      camera(CameraNodePtr::create())
{
    renderTarget->addTexture(Texture2D::create(pictureSize, pictureSize, GL_RGBA));
    renderer->scene = scene;

    scene->setSkyColor({100, 100, 100});
    scene->setAmbientColor({110, 110, 110});
    scene->fogColor = {72, 72, 72};
    scene->fogEnabled = false;
    scene->shadowEnabled = false;
    addLight("Key Light", {45, -45, 0}, Qt::white);
    addLight("Fill Light", {90, 180, 90}, {255, 200, 200});
    addLight("Rim Light", {60, 0, 0}, {200, 222, 200});

    // At this distance the view reaches 1.2 from the centre, which leaves a rim around a sphere of
    // radius 1. With a field of view of 45 degrees it is 1.2 / 0.414, about 2.9.
    camera->setLocalPos({0, 0, margin / std::tan(qDegreesToRadians(camera->fov / 2))});
    camera->update(0);
}

void ThumbnailScene::addLight(const QString& name, const QVector3D& angles, const QColor& color)
{
    const LightNodePtr light = LightNode::create();
    light->setName(name);
    light->lightType = LightType::Directional;
    light->lightColor = color;
    light->intensity = lightIntensity;
    light->setLocalRot(QQuaternion::fromEulerAngles(angles));
    scene->rootNode->addChild(light, false);
}

QImage ThumbnailScene::render(const QString& modelPath, QString* failure)
{
    // A model that fails to load was never added to the scene, so there is nothing to clean up.
    if (!prepareScene(modelPath, failure))
        return {};
    scene->update(0);
    renderer->renderSceneToTarget(renderTarget, camera, true);
    // Without this, the next picture would show this model too. The pixels are in the target
    // already.
    cleanupScene();
    return renderTarget->toImage();
}

bool ThumbnailScene::prepareScene(const QString& modelPath, QString* failure)
{
    const SceneNodePtr model = MeshNode::loadModel(modelPath, createImportedMaterial, failure);
    if (!model)
        return false;
    // The fit goes on a node of its own, so that the model's root keeps the transform it was
    // loaded with.
    sceneNode = SceneNode::create();
    sceneNode->addChild(model, false);
    scene->rootNode->addChild(sceneNode, false);
    sceneNode->update(0);

    const QVector<BoundingSphere> spheres = getBoundingSpheres(sceneNode);
    // The fold starts from the first sphere; for an empty list, value(0) gives a default one
    // instead of reading out of range.
    const BoundingSphere bounds =
        std::accumulate(spheres.cbegin(), spheres.cend(), spheres.value(0), enclosing);
    // A radius that is zero, infinite or not a number has no usable inverse. The model is then
    // drawn unfitted, which still counts as success.
    if (!std::isnormal(bounds.radius))
        return true;

    // The model is fitted to the camera, whose clipping planes suit only models of middling size.
    const float scale = 1 / bounds.radius;
    // The shift is scaled too, as it applies after the scaling. With radius 4 and centre (8, 0,
    // 0), the scale is 0.25 and the shift -2: the centre lands on 0, and the edge at 12 on 1.
    sceneNode->setTransform({-bounds.pos * scale, {}, {scale, scale, scale}});
    return true;
}

void ThumbnailScene::cleanupScene()
{
    sceneNode->removeFromParent();
    sceneNode.clear();
}

QVector<BoundingSphere> ThumbnailScene::getBoundingSpheres(const SceneNodePtr& node)
{
    QVector<BoundingSphere> spheres;
    // Without triangles, a mesh shows nothing that the picture would have to hold.
    if (const MeshPtr mesh = meshOf(node); mesh && !mesh->triMesh.triangles.empty()) {
        // A skinned vertex lies among the places to which its bones carry it, so the mesh's sphere
        // is taken once under each bone's transform. A mesh without a skeleton gets a single
        // identity pose.
        const QVector<QMatrix4x4> poses =
            mesh->hasSkeleton() ? mesh->getSkeleton()->boneTransforms : QVector{QMatrix4x4()};
        for (const QMatrix4x4& pose : poses)
            spheres.append(mesh->boundingSphere.transformed(node->globalTransform * pose));
    }
    for (const SceneNodePtr& child : node->getChildren())
        spheres += getBoundingSpheres(child);
    return spheres;
}

// Takes the largest radius in the subtree, in each mesh's own units: node transforms and bone
// poses don't count, so a mesh of radius 2 under a scale of 10 gives 2. Without meshes it is 0.
float ThumbnailScene::getMaxMeshRadius(const SceneNodePtr& node)
{
    const MeshPtr mesh = meshOf(node);
    float radius = mesh ? mesh->boundingSphere.radius : 0;
    for (const SceneNodePtr& child : node->getChildren())
        radius = std::max(radius, getMaxMeshRadius(child));
    return radius;
}
