#pragma once

#include "graphics/gpucontext.h"

#include <QMatrix4x4>
#include <QRect>

namespace ovra {

/// The depths of a scene's shadow casters as its last shining directional light sees them, in a box
/// of 256 x 128 x 192 units around the world's origin. Only that light is dimmed by the shadow.
class ShadowMap
{
public:
    static constexpr int size = 4096;
    static constexpr int textureUnit = 8;

    /// Draws the scene's shadow list, unless the map already shows just that. It expects the
    /// render device's default states, and changes the framebuffer and the viewport.
    void update(const Scene& scene);

    /// False while the scene's shadows are off, or no directional light shines, or nothing casts.
    bool hasShadows() const { return lightIndex >= 0; }
    /// The index in the scene's lights of the light that casts the shadows; -1 without shadows.
    int getLightIndex() const { return lightIndex; }
    /// From world space into the box. The identity without a directional light.
    const QMatrix4x4& getLightSpaceMatrix() const { return lightSpaceMatrix; }
    /// The texture coordinates (left, bottom, right, top) outside which nothing is in shadow.
    QVector4D getShadowBounds() const;

    /// Binds the map on its unit.
    void bind() const;

private:
    /// All that a caster's depths depend on, besides the light.
    struct Caster
    {
        bool operator==(const Caster& other) const;

        QWeakPointer<Mesh> mesh;
        QMatrix4x4 worldMatrix;
        QVector<QMatrix4x4> bones;
    };

    static std::vector<Caster> castersOf(const Scene& scene);

    void create();
    void draw();
    /// The texels that the caster may cover.
    QRect texelsOf(const Caster& caster) const;

    GlFunctions* gl = currentGl();
    // Made when a scene first has a shadow, as the texture takes 64 MB.
    GpuObject framebuffer;
    GpuObject depthTexture;
    ShaderProgramPtr shadowShader;
    ShaderProgramPtr skinnedShadowShader;

    int lightIndex = -1;
    QMatrix4x4 lightSpaceMatrix;

    // What the texture holds.
    std::vector<Caster> drawnCasters;
    QMatrix4x4 drawnLightSpaceMatrix;
    QRect drawnTexels;
};

} // namespace ovra
