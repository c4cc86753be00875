/*
 * Keeps a material's textures by sampler name and gives them consecutive units between begin and
 * end.
 */
#include "materials/material.h"

#include "graphics/texture2d.h"

namespace ovra {

void Material::begin(GlFunctions* gl, const ScenePtr&)
{
    if (!program)
        return;
    program->use();
    bindTextures(gl);
}

void Material::end(GlFunctions* gl, const ScenePtr&)
{
    unbindTextures(gl);
}

void Material::createProgram(const QString& vertexPath, const QString& fragmentPath)
{
    program = loadShaderProgram(vertexPath, fragmentPath);
}

void Material::addTexture(const QString& samplerName, const Texture2DPtr& texture)
{
    // Null is never stored, so bindTextures can dereference every entry.
    if (texture)
        textures.insert_or_assign(samplerName, Sampler{Uniform(samplerName), texture});
    else
        removeTexture(samplerName);
}

Texture2DPtr Material::getTexture(const QString& samplerName) const
{
    const auto entry = textures.find(samplerName);
    return entry == textures.end() ? Texture2DPtr() : entry->second.texture;
}

// Needs a program. Units are handed out afresh each time, so adding a texture may shift the
// others.
void Material::bindTextures(GlFunctions* gl)
{
    int unit = 0;
    for (const auto& [name, sampler] : textures) {
        sampler.texture->bind(unit);
        program->set(sampler.uniform, unit);
        ++unit;
    }
    // Clears what an earlier material may have left: with two textures and a count of 4, units 2
    // and 3.
    clearUnitsFrom(gl, unit);
}

void Material::unbindTextures(GlFunctions* gl)
{
    clearUnitsFrom(gl, 0);
}

void Material::clearUnitsFrom(GlFunctions* gl, int firstUnit) const
{
    for (int unit = firstUnit; unit < textureCount; ++unit)
        unbindTexture(gl, unit);
}

} // namespace ovra
