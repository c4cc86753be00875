/*
 * Shows a mesh node's material as a shader selector above a row for each property, and writes
 * edits back to the material. The property rows report to this object as their listener. During a
 * slider drag, startValue holds the value from before it, which the end of the drag turns into an
 * undo command. Changing the definition rebuilds the rows, while moving to a similar material
 * keeps them.
 */
#include "widgets/panels/materialpropertywidget.h"

#include "commands/changematerialpropertycommand.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "io/materialfactory.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "widgets/values/propertywidget.h"
#include "widgets/values/simplerows.h"

#include <utility>

void MaterialPropertyWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    clearPanel();
    // clearPanel() is about to delete the rows, so refreshValues() must not find them any more.
    rows = nullptr;
    meshNode = node.dynamicCast<ovra::MeshNode>();
    material = meshNode ? meshNode->getMaterial().dynamicCast<ovra::CustomMaterial>() : nullptr;
    if (!material)
        return;

    {
        const ViewportContext context;
        regenerateMaterial(*material);
    }
    setupShaderSelector();
    setupPropertyWidget();
}

void MaterialPropertyWidget::showSceneNode(const ovra::SceneNodePtr& node)
{
    const ovra::MeshNodePtr newMeshNode = node.dynamicCast<ovra::MeshNode>();
    const ovra::CustomMaterialPtr newMaterial =
        newMeshNode ? newMeshNode->getMaterial().dynamicCast<ovra::CustomMaterial>() : nullptr;
    // Rows can be kept only if the shader selector would also show the same name.
    if (!rows || !material || !newMaterial || newMaterial->getName() != material->getName())
        return setSceneNode(node);

    {
        const ViewportContext context;
        regenerateMaterial(*newMaterial);
    }
    // The members change only after the rows have taken the new properties. If they can't,
    // everything is built anew.
    if (!rows->rebind(newMaterial->getProperties()))
        return setSceneNode(node);
    meshNode = newMeshNode;
    material = newMaterial;
    // A value from the previous material must not end up in an undo command for this one.
    startValue = {};
}

void MaterialPropertyWidget::refreshValues()
{
    if (rows)
        rows->refreshNumbers();
}

void MaterialPropertyWidget::setupShaderSelector()
{
    ComboBoxWidget* selector = addComboBox("Shader");
    for (const QString& name : materialDefinitionNames())
        selector->addItem(name);
    // Selected before the signal is connected, since materialChanged() would clear the values of
    // the material being shown.
    selector->setCurrentItem(material->getName());
    connect(selector, &ComboBoxWidget::currentIndexChanged, this,
            &MaterialPropertyWidget::materialChanged);
}

void MaterialPropertyWidget::setupPropertyWidget()
{
    rows = addPropertyWidget();
    rows->setListener(this);
    rows->setSharesTextures(true);
    rows->setProperties(material->getProperties());
}

void MaterialPropertyWidget::materialChanged(const QString& name)
{
    // A material that the node no longer has may still be a duplicate's.
    if (material && material == meshNode->getMaterial()) {
        const ViewportContext context;
        material->clearProperties();
        material->clearTextures();
        material->setName(name);
        EditorState::markChanged();
    }
    // Regenerates the material under its new name and builds rows for its new properties.
    setSceneNode(meshNode);
}

void MaterialPropertyWidget::onPropertyChanged(ovra::Property* property)
{
    const ViewportContext context;
    material->setValue(property->name, property->getValue());
    // A drag is counted by its undo command, so that undoing it leaves the world unchanged.
    if (!startValue.isValid())
        EditorState::markChanged();
}

void MaterialPropertyWidget::onPropertyChangeStart(ovra::Property* property)
{
    startValue = property->getValue();
}

void MaterialPropertyWidget::onPropertyChangeEnd(ovra::Property* property)
{
    const QVariant oldValue = std::exchange(startValue, {});
    // A drag from 0.5 to 0.8 and back to 0.5 leaves no undo step.
    if (oldValue != property->getValue()) {
        EditorState::pushUndoCommand(new ChangeMaterialPropertyCommand(
            material, property->name, oldValue, property->getValue()));
    }
}
