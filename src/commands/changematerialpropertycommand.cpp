/*
 * Sets one material property to its new value on redo and back to the old one on undo, both
 * through setMaterialProperty, which looks the property up by name each time.
 */
#include "commands/changematerialpropertycommand.h"

#include "animation/property.h"
#include "editor/viewportcontext.h"
#include "materials/custommaterial.h"

#include <algorithm>

ChangeMaterialPropertyCommand::ChangeMaterialPropertyCommand(
    const ovra::CustomMaterialPtr& material, const QString& propertyName, const QVariant& oldValue,
    const QVariant& newValue)
    : material(material), propertyName(propertyName), oldValue(oldValue), newValue(newValue)
{}

void ChangeMaterialPropertyCommand::undo()
{
    setMaterialProperty(propertyName, oldValue);
}

void ChangeMaterialPropertyCommand::redo()
{
    setMaterialProperty(propertyName, newValue);
}

void ChangeMaterialPropertyCommand::setMaterialProperty(const QString& name, const QVariant& value)
{
    const ovra::PropertyList properties = material->getProperties();
    // Searched from the back, so that of several properties with the same name the last one is
    // changed.
    const auto last = std::find_if(properties.rbegin(), properties.rend(),
                                   [&](const auto& property) { return property->name == name; });
    if (last == properties.rend())
        return;

    ovra::Property& property = **last;
    property.setValue(value);
    // A texture's string also goes to the material, under the property's uniform and not its name,
    // while the context lives.
    if (property.type == ovra::PropertyType::Texture) {
        const ViewportContext context;
        material->setTextureWithUniform(property.uniform, value.toString());
    }
}
