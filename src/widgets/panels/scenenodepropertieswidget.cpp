/*
 * Shows the selected node in a page of blades that is either kept or replaced. A node of the same
 * kind is loaded into the present blades; otherwise the page is deleted and a new one is built for
 * the node or, at the root, for its scene. The blade pointers reach into the page and are null
 * where it has no such blade, which is how the later refresh calls know what to update.
 */
#include "widgets/panels/scenenodepropertieswidget.h"

#include "scenegraph/scenenode.h"
#include "stylesheet.h"
#include "widgets/panels/accordianbladewidget.h"
#include "widgets/panels/materialpropertywidget.h"
#include "widgets/panels/nodepanels.h"
#include "widgets/panels/transformeditor.h"
#include "widgets/panels/worldpanels.h"

#include <QApplication>
#include <QVBoxLayout>

SceneNodePropertiesWidget::SceneNodePropertiesWidget(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(loadStyleSheet(":/styles/panels.qss"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    // Takes up the spare height below the page, which is inserted above it at index 0.
    column->addStretch();
}

void SceneNodePropertiesWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    // The root node needs its own test, since its blades edit the scene whatever its type is. A
    // page that shows a scene has no pageKind, so going from it to a node builds a new page.
    if (page && node && !node->isRootNode() && pageKind == node->getSceneNodeType()) {
        showInBlades(node);
        return;
    }

    if (page) {
        // Hiding lets a box hand in what was typed while its blade is still whole.
        page->hide();
        delete page;
    }
    // The blades died with the page as its children. Each pointer to them has to be cleared here,
    // since addNodeBlades() sets just those that fit the new node.
    page = nullptr;
    pageKind.reset();
    blades.clear();
    transformEditor = nullptr;
    meshBlade = nullptr;
    lightBlade = nullptr;
    emitterBlade = nullptr;
    materialBlade = nullptr;
    if (!node)
        return;

    // The page joins the dock when it is complete, so each widget is styled and laid out once.
    page = new QWidget;
    (new QVBoxLayout(page))->setContentsMargins({});
    if (node->isRootNode()) {
        addWorldBlades(node->getScene());
    } else {
        addNodeBlades(node);
        pageKind = node->getSceneNodeType();
    }
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, page);
    page->show();
}

// Needs a page that addNodeBlades() made for this type of node. The transform editor is then
// certain to exist, and the other blades are tested: a light has lightBlade, while the mesh,
// material and emitter pointers are null.
void SceneNodePropertiesWidget::showInBlades(const ovra::SceneNodePtr& node)
{
    // What is being typed belongs to the node shown so far, and is handed in when the box loses
    // the focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && page->isAncestorOf(focused))
        focused->clearFocus();

    // Open, as when they are made.
    for (AccordianBladeWidget* blade : qAsConst(blades)) {
        if (!blade->isExpanded())
            blade->onPanelToggled();
    }
    transformEditor->setSceneNode(node);
    if (meshBlade)
        meshBlade->setSceneNode(node);
    if (materialBlade)
        materialBlade->showSceneNode(node);
    if (lightBlade)
        lightBlade->setSceneNode(node);
    if (emitterBlade)
        emitterBlade->setSceneNode(node);
}

void SceneNodePropertiesWidget::refreshMaterial(const QString& shaderName)
{
    if (materialBlade)
        materialBlade->forceShaderRefresh(shaderName);
}

void SceneNodePropertiesWidget::refreshValues()
{
    if (transformEditor)
        transformEditor->refreshValues();
    if (lightBlade)
        lightBlade->refreshValues();
    if (materialBlade)
        materialBlade->refreshValues();
}

// Needs the page to exist, and its layout takes ownership of the blade's place while the page
// becomes its parent. The list entry lets showInBlades() open the blade again after the user has
// folded it.
template <typename Blade>
Blade* SceneNodePropertiesWidget::addBlade(const QString& title)
{
    auto* blade = new Blade;
    blade->setPanelTitle(title);
    blade->expand();
    page->layout()->addWidget(blade);
    blades.append(blade);
    return blade;
}

void SceneNodePropertiesWidget::addWorldBlades(const ovra::ScenePtr& scene)
{
    addBlade<FogPropertyWidget>("Fog")->setScene(scene);
    addBlade<WorldPropertyWidget>("World")->setScene(scene);
}

void SceneNodePropertiesWidget::addNodeBlades(const ovra::SceneNodePtr& node)
{
    transformEditor = addBlade<AccordianBladeWidget>("Transformation")->addTransformControls();
    transformEditor->setSceneNode(node);

    // An empty node and a viewer get no blade beyond the transformation.
    switch (node->getSceneNodeType()) {
    case ovra::SceneNodeType::Mesh:
        meshBlade = addBlade<MeshPropertyWidget>("Mesh Properties");
        meshBlade->setSceneNode(node);
        materialBlade = addBlade<MaterialPropertyWidget>("Material");
        materialBlade->setSceneNode(node);
        break;
    case ovra::SceneNodeType::Light:
        lightBlade = addBlade<LightPropertyWidget>("Light");
        lightBlade->setSceneNode(node);
        break;
    case ovra::SceneNodeType::ParticleSystem:
        emitterBlade = addBlade<EmitterPropertyWidget>("Emitter");
        emitterBlade->setSceneNode(node);
        break;
    case ovra::SceneNodeType::Empty:
    case ovra::SceneNodeType::Viewer:
        break;
    }
}
