/*
 * Fills two blades with sample rows in their constructors: one from single controls, the other
 * from a property object.
 */
#include "widgets/panels/extras/spareblades.h"

#include "scenegraph/scenenode.h"
#include "widgets/values/propertywidget.h"

NodePropertyWidget::NodePropertyWidget()
{
    ComboBoxWidget* drawType = addComboBox("Draw type");
    for (const char* item : {"Textured", "Shaded", "Wireframe"})
        drawType->addItem(item);
    addTextInput("UUID");
    bindCheckBox("Cast Shadows", &ovra::SceneNode::castShadow);
    addCheckBox("Receive Shadows")->setEnabled(false);
}

DemoPane::DemoPane()
{
    const auto property = ovra::makeProperty<ovra::FloatProperty>("Test Float Prop", "fltProp", 1);
    // The range is complete before the property is handed to its row.
    property->minValue = 1;
    property->maxValue = 10;
    addPropertyWidget()->setProperties({property});
}
