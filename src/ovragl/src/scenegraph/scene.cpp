/*
 * Keeps the registers of a world's nodes by type and fills its render lists once a frame. Nodes
 * enter and leave the registers through addNode and removeNode, which SceneNode calls as subtrees
 * are attached or detached. In update the order matters: the particle budget is shared out before
 * the emitters run, and items are submitted once the world matrices are fresh. Nodes point back to
 * the scene with a raw pointer, which cleanup cuts before the tree is let go.
 */
#include "scenegraph/scene.h"

#include "core/paths.h"
#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "materials/defaultskymaterial.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/viewernode.h"

namespace ovra {

Scene::Scene()
    : rootNode(SceneNode::create()),
      skyMesh(Mesh::loadShared(getAbsoluteAssetPath("app/content/primitives/sky.obj"))),
      skyMaterial(DefaultSkyMaterial::create()), particleAllowance(ParticleSystemNode::maxParticles)
{
    rootNode->setName("World");
    // Passes a raw pointer, as no shared pointer owns the scene during construction. Nodes added
    // below the root later inherit it from their parent.
    rootNode->setScene(this);

    skyRenderItem.type = RenderItemType::Mesh;
    skyRenderItem.mesh = skyMesh;
    skyRenderItem.material = skyMaterial;
    skyRenderItem.setStates(*skyMaterial);
}

Scene::~Scene()
{
    cleanup();
}

ScenePtr Scene::create()
{
    return ScenePtr(new Scene);
}

// Can run twice, once by hand and again from the destructor, hence the check on the root.
void Scene::cleanup()
{
    // The lists are given the addresses of items that live inside the nodes and the scene, so they
    // are emptied while those still exist.
    clearRenderLists();
    lights.clear();
    meshes.clear();
    particleSystems.clear();
    viewers.clear();
    activeViewer.clear();

    // Nodes that others still hold must not point to the scene any more.
    if (rootNode)
        rootNode->removeFromScene();
    rootNode.clear();
    camera.clear();

    skyRenderItem.reset();
    skyMesh.clear();
    skyTexture.clear();
    skyMaterial.clear();
}

void Scene::setSkyTexture(const Texture2DPtr& texture)
{
    skyTexture = texture;
    skyMaterial->setSkyTexture(texture);
}

void Scene::loadSkyBox()
{
    setSkyTexture(Texture2D::createCubeMap(skyBoxFront, skyBoxBack, skyBoxTop, skyBoxBottom,
                                           skyBoxLeft, skyBoxRight));
    // The front face's path stands for the whole cube map in getSkyTexturePath.
    if (skyTexture)
        skyTexture->source = skyBoxFront;
}

QString Scene::getSkyTexturePath() const
{
    return skyTexture ? skyTexture->source : QString();
}

void Scene::setSkyColor(const QColor& color)
{
    skyColor = color;
    skyMaterial->setSkyColor(color);
}

void Scene::addNode(const SceneNodePtr& node)
{
    // The type tag alone decides the static cast, so a node class must pass its base the tag that
    // matches it.
    switch (node->getSceneNodeType()) {
    case SceneNodeType::Light:
        lights.append(node.staticCast<LightNode>());
        break;
    case SceneNodeType::Mesh:
        meshes.append(node.staticCast<MeshNode>());
        break;
    case SceneNodeType::ParticleSystem:
        particleSystems.append(node.staticCast<ParticleSystemNode>());
        break;
    case SceneNodeType::Viewer:
        viewers.append(node.staticCast<ViewerNode>());
        // The first viewer becomes the active one, and later ones don't displace it.
        if (!activeViewer)
            activeViewer = viewers.last();
        break;
    case SceneNodeType::Empty:
        break;
    }
}

void Scene::removeNode(const SceneNodePtr& node)
{
    // It may go before the lists are drawn, and take its item with it.
    if (const RenderItem* item = node->getRenderItem()) {
        geometryRenderList.remove(item);
        shadowRenderList.remove(item);
    }

    switch (node->getSceneNodeType()) {
    case SceneNodeType::Light:
        lights.removeOne(node.staticCast<LightNode>());
        break;
    case SceneNodeType::Mesh:
        meshes.removeOne(node.staticCast<MeshNode>());
        break;
    case SceneNodeType::ParticleSystem:
        particleSystems.removeOne(node.staticCast<ParticleSystemNode>());
        break;
    case SceneNodeType::Viewer:
        viewers.removeOne(node.staticCast<ViewerNode>());
        // The latest of the remaining viewers takes over. With none left the index is -1, for
        // which value() gives null.
        if (activeViewer == node)
            activeViewer = viewers.value(viewers.size() - 1);
        break;
    case SceneNodeType::Empty:
        break;
    }
}

void Scene::shareOutParticles()
{
    size_t room = ParticleSystemNode::maxParticles;
    // The min keeps the unsigned room from wrapping below zero.
    for (const ParticleSystemNodePtr& node : qAsConst(particleSystems))
        room -= std::min(room, node->getParticles().size());
    // At least 1, so that a scene without emitters doesn't divide by zero.
    const size_t emitters = std::max(particleSystems.size(), 1);
    // Rounded up, so that a small rest isn't lost: with a room of 1 and two emitters each may
    // spawn 1. The shares can add up to more than the room, but by less than the number of
    // emitters.
    particleAllowance = (room + emitters - 1) / emitters;
}

void Scene::update(float dt)
{
    // A new frame: what a render has left in the lists would be drawn a second time.
    clearRenderLists();
    shareOutParticles();
    rootNode->update(dt);
    if (camera)
        camera->update(dt);

    for (const MeshNodePtr& node : qAsConst(meshes))
        node->submitRenderItems();
    for (const ParticleSystemNodePtr& node : qAsConst(particleSystems))
        node->submitRenderItems();
    if (skyRenderItem.mesh)
        geometryRenderList.add(&skyRenderItem);
}

void Scene::clearRenderLists()
{
    geometryRenderList.clear();
    shadowRenderList.clear();
}

void Scene::updateSceneAnimation(float time)
{
    // This changes local transforms; the world matrices follow at the next update.
    rootNode->updateAnimation(time);
}

void Scene::rayCast(const QVector3D& segmentStart, const QVector3D& segmentEnd,
                    QList<RayHit>& hits) const
{
    // The flag is read from each node alone: a parent that isn't pickable doesn't shield its
    // children.
    for (const MeshNodePtr& node : meshes) {
        if (node->pickable)
            node->rayCast(segmentStart, segmentEnd, hits);
    }
}

} // namespace ovra
