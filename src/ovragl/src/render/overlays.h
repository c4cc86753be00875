#pragma once

#include "graphics/quads.h"

namespace ovra {

struct RenderData;

/// What the renderer draws for an editor: the icons of the lights and the selection's outline.
class Overlays
{
public:
    explicit Overlays(const RenderDevicePtr& device);

    /// An icon at each light that has one, hidden lights included. Nearer geometry covers it.
    void renderLightBillboards(const RenderData& data);

    /// The widest outline, in pixels.
    static constexpr int maxOutlineWidth = 64;

    /// A band of the scene's outline width, in pixels, around the silhouette of all the meshes in
    /// the node's subtree, hidden ones included, over everything in the bound framebuffer's
    /// viewport.
    void renderOutline(const RenderData& data, const SceneNode& node);

private:
    void createOutlineObjects();
    void renderNodeWithColorShader(const SceneNode& node);

    RenderDevicePtr device;
    GlFunctions* gl;
    Billboard lightBillboard{0.5f};
    // Made when something is first outlined.
    ShaderProgramPtr colorShader;
    ShaderProgramPtr skinnedColorShader;
    ShaderProgramPtr reachProgram;
    ShaderProgramPtr outlineProgram;
    RenderTargetPtr outlineTarget;
    Texture2DPtr silhouette;
    Texture2DPtr rowReach;
    FullScreenQuad quad;
};

} // namespace ovra
