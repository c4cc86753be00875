#pragma once

#include "animation/property.h"
#include "materials/renderstates.h"

#include <QJsonObject>

namespace ovra {

// Readers for the parts of a material definition. A value of the wrong type counts as absent.

RenderStates readRenderStates(const QJsonObject& definition);

/// A property for each entry of "uniforms" whose type is known, with the entry's index as its id.
PropertyList readProperties(const QJsonObject& definition);

/// A new property like one that readProperties made.
PropertyPtr copyProperty(const Property& property);

} // namespace ovra
