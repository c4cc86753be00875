/*
 * Feeds one fixed shader program from colours, numbers and up to four optional textures. The
 * texture setters and getters go through the sampler map of Material, keyed by the names below,
 * and the remaining values are plain members. Nothing reaches the program until begin, which sends
 * the whole set again at each call, so a setter's change shows at the next draw.
 */
#include "materials/defaultmaterial.h"

#include "graphics/texture2d.h"
#include "scenegraph/scene.h"

namespace ovra {
namespace {

// Each name is both the key in the material's texture map and the sampler uniform that receives
// the texture unit, so it must match the shader.
const QString diffuseSampler = "u_diffuseTexture";
const QString normalSampler = "u_normalTexture";
const QString specularSampler = "u_specularTexture";
const QString reflectionSampler = "u_reflectionTexture";

namespace uniforms {
const Uniform diffuse("u_material.diffuse");
const Uniform ambient("u_material.ambient");
const Uniform specular("u_material.specular");
const Uniform shininess("u_material.shininess");
const Uniform textureScale("u_textureScale");
const Uniform normalIntensity("u_normalIntensity");
const Uniform reflectionInfluence("u_reflectionInfluence");
const Uniform useDiffuseTexture("u_useDiffuseTex");
const Uniform useNormalTexture("u_useNormalTex");
const Uniform useSpecularTexture("u_useSpecularTex");
const Uniform useReflectionTexture("u_useReflectionTex");
const Uniform useAlpha("u_useAlpha");
} // namespace uniforms

} // namespace

DefaultMaterial::DefaultMaterial()
{
    // One unit for each sampler above. With only a normal and a specular texture, begin binds
    // units 0 and 1 and clears 2 and 3.
    setTextureCount(4);
    createProgram(":assets/shaders/default_material.vert", ":assets/shaders/default_material.frag");
}

void DefaultMaterial::setDiffuseTexture(const Texture2DPtr& texture)
{
    addTexture(diffuseSampler, texture);
}

void DefaultMaterial::setNormalTexture(const Texture2DPtr& texture)
{
    addTexture(normalSampler, texture);
}

void DefaultMaterial::setSpecularTexture(const Texture2DPtr& texture)
{
    addTexture(specularSampler, texture);
}

void DefaultMaterial::setReflectionTexture(const Texture2DPtr& texture)
{
    addTexture(reflectionSampler, texture);
}

QString DefaultMaterial::getDiffuseTextureSource() const
{
    return getTextureSource(diffuseSampler);
}

QString DefaultMaterial::getNormalTextureSource() const
{
    return getTextureSource(normalSampler);
}

QString DefaultMaterial::getSpecularTextureSource() const
{
    return getTextureSource(specularSampler);
}

QString DefaultMaterial::getReflectionTextureSource() const
{
    return getTextureSource(reflectionSampler);
}

QString DefaultMaterial::getTextureSource(const QString& samplerName) const
{
    // An empty slot gives null here, which must not be dereferenced.
    const Texture2DPtr texture = getTexture(samplerName);
    return texture ? texture->source : QString();
}

void DefaultMaterial::begin(GlFunctions* gl, const ScenePtr& scene)
{
    // Goes first, to put the program in use and bind the textures before the values below are
    // sent.
    Material::begin(gl, scene);

    program->set(uniforms::diffuse, toRgbVector(diffuseColor));
    // The scene's ambient light is added at each begin, so a change to it needs no update of the
    // material.
    program->set(uniforms::ambient, toRgbVector(ambientColor) + toRgbVector(scene->ambientColor));
    program->set(uniforms::specular, toRgbVector(specularColor));
    program->set(uniforms::shininess, shininess);
    program->set(uniforms::textureScale, textureScale);
    program->set(uniforms::normalIntensity, normalIntensity);
    program->set(uniforms::reflectionInfluence, reflectionInfluence);

    // Only samplers with a texture are given a unit, so the flags tell the shader which ones
    // count. The program may be shared, so false must be sent too, or another material's true
    // would remain.
    program->set(uniforms::useDiffuseTexture, !getTexture(diffuseSampler).isNull());
    program->set(uniforms::useNormalTexture, !getTexture(normalSampler).isNull());
    program->set(uniforms::useSpecularTexture, !getTexture(specularSampler).isNull());
    program->set(uniforms::useReflectionTexture, !getTexture(reflectionSampler).isNull());
    // A material definition may share this program, and turn the alpha test on.
    program->set(uniforms::useAlpha, false);
}

} // namespace ovra
