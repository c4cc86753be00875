#pragma once

#include "core/types.h"

/// The white line drawings that show each light's reach and direction. Make it with the
/// viewport's context current.
class LightWires
{
public:
    LightWires();

    /// Adds a wire for each of the scene's lights to its render list. Call it after the update.
    void renderLightWires(ovra::Scene& scene) const;

private:
    ovra::MeshPtr pointLightWire;
    ovra::MeshPtr directionalLightWire;
    ovra::MeshPtr spotLightWire;
    ovra::MaterialPtr lineMaterial;
};
