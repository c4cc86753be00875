#pragma once

#include "core/types.h"

namespace ovra {

/// One place to load things for a render device. It keeps nothing: every call loads anew.
class ResourceCache
{
public:
    static QSharedPointer<ResourceCache> create(const RenderDevicePtr& device);

    MeshPtr loadMesh(const QString& path) const;
    Texture2DPtr loadTexture(const QString& path, bool flipY) const;
    ShaderPtr loadShader(const QString& vertexPath, const QString& fragmentPath) const;
    FontPtr loadFont(int size) const;
    FontPtr loadFont(const QString& family, int size) const;

private:
    explicit ResourceCache(const RenderDevicePtr& device) : device(device) {}

    RenderDevicePtr device;
};

using ResourceCachePtr = QSharedPointer<ResourceCache>;

} // namespace ovra
