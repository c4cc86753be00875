/*
 * Draws the sky from one optional texture and a colour, both sent at each beginCube.
 */
#include "materials/defaultskymaterial.h"

namespace ovra {

DefaultSkyMaterial::DefaultSkyMaterial()
{
    // Opaque is 1000, so the sky comes before items of the Default layer, 2000.
    renderLayer = RenderLayer::Opaque;
    setTextureCount(1);
    createProgram(":assets/shaders/defaultsky.vert", ":assets/shaders/defaultsky.frag");
}

void DefaultSkyMaterial::setSkyTexture(const Texture2DPtr& texture)
{
    addTexture("skybox", texture);
}

Texture2DPtr DefaultSkyMaterial::getSkyTexture() const
{
    return getTexture("skybox");
}

void DefaultSkyMaterial::beginCube(GlFunctions* gl, const ScenePtr& scene)
{
    Material::begin(gl, scene);
    program->set("color", skyColor);
    // False leaves the shader with the colour alone.
    program->set("useTexture", !getSkyTexture().isNull());
}

} // namespace ovra
