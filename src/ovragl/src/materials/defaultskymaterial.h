/*
 * Holds the sky's colour and passes its texture to the sampler map of Material.
 */
#pragma once

#include "materials/material.h"

#include <QColor>

namespace ovra {

/// The sky: a cube map or, without one, a plain colour.
class DefaultSkyMaterial : public Material
{
public:
    DefaultSkyMaterial();
    static DefaultSkyMaterialPtr create() { return DefaultSkyMaterialPtr::create(); }

    void setSkyTexture(const Texture2DPtr& texture);
    void clearSkyTexture() { setSkyTexture({}); }
    Texture2DPtr getSkyTexture() const;

    void setSkyColor(const QColor& color) { skyColor = color; }
    QColor getSkyColor() const { return skyColor; }

    // Both entry points do the same work. beginCube must call Material::begin by its qualified
    // name, since a virtual call would come back here without end.
    void begin(GlFunctions* gl, const ScenePtr& scene) override { beginCube(gl, scene); }
    void beginCube(GlFunctions* gl, const ScenePtr& scene) override;

private:
    QColor skyColor = Qt::white;
};

} // namespace ovra
