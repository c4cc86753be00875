#pragma once

#include "graphics/shaderprogram.h"
#include "materials/renderstates.h"

#include <algorithm>
#include <map>

namespace ovra {

/// What a mesh is drawn with: a program, its textures and the render states. The renderer calls
/// begin, sets the uniforms of the frame and the item, draws, and calls end.
class Material : public RenderStates
{
public:
    virtual ~Material() = default;

    /// Uses the program and binds the textures; subclasses also send their own uniforms.
    virtual void begin(GlFunctions* gl, const ScenePtr& scene);
    virtual void end(GlFunctions* gl, const ScenePtr& scene);
    virtual void beginCube(GlFunctions* gl, const ScenePtr& scene) { Material::begin(gl, scene); }
    virtual void endCube(GlFunctions* gl, const ScenePtr& scene) { Material::end(gl, scene); }

    void createProgram(const QString& vertexPath, const QString& fragmentPath);

    /// Replaces any texture of that sampler. Null removes it.
    void addTexture(const QString& samplerName, const Texture2DPtr& texture);
    void removeTexture(const QString& samplerName) { textures.erase(samplerName); }
    void clearTextures() { textures.clear(); }
    /// Null when the sampler has none.
    Texture2DPtr getTexture(const QString& samplerName) const;

    /// The number of units, from 0, that begin and end leave without a stale texture.
    void setTextureCount(int count) { textureCount = count; }
    /// Binds the textures on the units from 0 up, in the order of their samplers' names.
    void bindTextures(GlFunctions* gl);
    void unbindTextures(GlFunctions* gl);
    /// The units, from 0, that begin and end may bind a texture to or clear.
    int unitsReached() const { return std::max(int(textures.size()), textureCount); }

    /// Shared with every material that has the same shader sources. Null until createProgram.
    ShaderProgramPtr program;

private:
    struct Sampler
    {
        Uniform uniform;
        Texture2DPtr texture;
    };

    void clearUnitsFrom(GlFunctions* gl, int firstUnit) const;

    std::map<QString, Sampler> textures;
    int textureCount = 0;
};

} // namespace ovra
