/*
 * Gives a viewer a textured head model and, when asked, adds it to the scene's geometry list at
 * the world matrix of the last update.
 */
#include "scenegraph/viewernode.h"

#include "graphics/mesh.h"
#include "graphics/texture2d.h"
#include "materials/viewermaterial.h"
#include "scenegraph/scene.h"

namespace ovra {

ViewerNode::ViewerNode() : SceneNode(SceneNodeType::Viewer)
{
    const auto headMaterial = ViewerMaterial::create();
    headMaterial->setTexture(Texture2D::loadShared(":/assets/models/head.png"));

    renderItem.type = RenderItemType::Mesh;
    renderItem.mesh = Mesh::loadShared(":/assets/models/head2.obj");
    renderItem.material = headMaterial;
}

void ViewerNode::setViewScale(float newScale)
{
    viewScale = newScale;
    // Replaces whatever scale the node had. Writing to scale directly leaves viewScale unchanged.
    scale = {newScale, newScale, newScale};
}

void ViewerNode::submitRenderItems()
{
    if (!visible || !scene)
        return;
    renderItem.worldMatrix = globalTransform;
    scene->geometryRenderList.add(&renderItem);
}

} // namespace ovra
