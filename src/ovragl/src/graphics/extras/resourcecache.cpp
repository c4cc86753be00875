/*
 * Passes load requests on to the static loaders of the resource classes, adding the stored render
 * device where they need it: its OpenGL functions for a shader, the device itself for a font.
 * Meshes and textures are loaded without it.
 */
#include "graphics/extras/resourcecache.h"

#include "graphics/font.h"
#include "graphics/mesh.h"
#include "graphics/renderdevice.h"
#include "graphics/shader.h"
#include "graphics/texture2d.h"

namespace ovra {

ResourceCachePtr ResourceCache::create(const RenderDevicePtr& device)
{
    return ResourceCachePtr(new ResourceCache(device));
}

MeshPtr ResourceCache::loadMesh(const QString& path) const
{
    // Null when the file can't be imported or holds no mesh.
    return Mesh::loadMesh(path);
}

Texture2DPtr ResourceCache::loadTexture(const QString& path, bool flipY) const
{
    return Texture2D::load(path, flipY);
}

ShaderPtr ResourceCache::loadShader(const QString& vertexPath, const QString& fragmentPath) const
{
    return Shader::load(device->getGL(), vertexPath, fragmentPath);
}

FontPtr ResourceCache::loadFont(int size) const
{
    return Font::create(device, size);
}

FontPtr ResourceCache::loadFont(const QString& family, int size) const
{
    return Font::create(device, family, size);
}

} // namespace ovra
