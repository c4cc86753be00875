/*
 * Puts boxes and viewers into the edited scene and finds them again, as pixels of a picture or
 * through a mesh's material. Both kinds of node go in through place(), which needs
 * EditorState::sceneHierarchyWidget to exist, because it rebuilds that widget's tree after the
 * node is added.
 */
#include "support/editor/stage.h"

#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "materials/colormaterial.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/viewernode.h"
#include "support/compare.h"
#include "widgets/hierarchy/scenehierarchywidget.h"

namespace test {

namespace {

ovra::SceneNodePtr place(const ovra::SceneNodePtr& node, const ovra::SceneNodePtr& parent,
                         const ovra::Transform& transform)
{
    node->setTransform(transform);
    parent->addChild(node, false);
    node->getGlobalTransform();
    EditorState::sceneHierarchyWidget->repopulateTree();
    return node;
}

} // namespace

ovra::SceneNodePtr addBox(const ovra::SceneNodePtr& parent, const ovra::Transform& transform,
                          const QColor& color)
{
    // Lives until the return, so that it spans loading the mesh as well as adding the node.
    const ViewportContext context;
    const auto material = QSharedPointer<ovra::ColorMaterial>::create();
    material->setColor(color);
    const auto box = ovra::MeshNode::create();
    box->loadMesh(":/content/primitives/cube.obj");
    box->setMaterial(material);
    return place(box, parent, transform);
}

ovra::ViewerNodePtr addViewer(const ovra::SceneNodePtr& parent, const ovra::Transform& transform)
{
    const ViewportContext context;
    return place(ovra::ViewerNode::create(), parent, transform).staticCast<ovra::ViewerNode>();
}

QRect areaOf(const QImage& image, const QColor& color, int tolerance)
{
    // Starts null, and a null rectangle united with another gives the other. Matches at (2, 3) and
    // (5, 4) give 4 by 2 pixels from (2, 3), whatever lies between them.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isNear(image.pixelColor(x, y), color, tolerance))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QString diffuseTextureOf(const ovra::SceneNodePtr& mesh)
{
    // Neither cast is checked: the node must be a mesh with a CustomMaterial, which a box from
    // addBox() doesn't have.
    const auto material =
        mesh.staticCast<ovra::MeshNode>()->getMaterial().staticCast<ovra::CustomMaterial>();
    for (const auto& property : material->sharedProperties()) {
        if (property->name == "diffuseTexture")
            return property->getValue().toString();
    }
    return {};
}

} // namespace test
