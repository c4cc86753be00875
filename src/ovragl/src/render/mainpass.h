#pragma once

#include "core/types.h"

#include <vector>

namespace ovra {

class ShadowMap;
struct RenderData;
struct RenderItem;

/// Draws a scene's geometry list: meshes with their light, shadow and fog, the sky and particles.
class MainPass
{
public:
    /// The size of the light array in the shaders. A scene's further lights give no light.
    static constexpr int maxLights = 8;

    explicit MainPass(const ShadowMap& shadowMap);

    /// Draws into the bound framebuffer. It expects the render device's default states, and
    /// leaves them as they were, but for the blend factors.
    void renderItems(const RenderData& data);

private:
    void renderMesh(const RenderItem& item, const RenderData& data);
    /// The shadow map and the sky, on the units beyond the materials' own.
    void bindPassTextures(const RenderData& data);
    void sendPassUniforms(ShaderProgram& program, const RenderData& data) const;
    void sendItemUniforms(ShaderProgram& program, const RenderItem& item,
                          const RenderData& data) const;

    GlFunctions* gl;
    const ShadowMap& shadowMap;
    /// Made when the first particle system is drawn.
    ShaderProgramPtr particleShader;
    /// Those that have the uniforms of this pass.
    std::vector<const ShaderProgram*> preparedPrograms;
    /// False once a material has bound or cleared the units of the pass's textures.
    bool passTexturesBound = false;
};

} // namespace ovra
