#pragma once

#include "core/types.h"

#include <QSize>

#include <memory>

namespace ovra {

class FullScreenQuad;
class GpuContext;
class MainPass;
class Overlays;
class ShadowMap;
class VrHeadset;
struct PostProcessContext;
struct RenderData;

/// The size of the widget that a frame is drawn into.
struct Viewport
{
    QSize sizeInDevicePixels() const { return QSize(width, height) * pixelRatio; }

    int x = 0;
    int y = 0;
    // In logical pixels.
    int width = 100;
    int height = 100;
    qreal pixelRatio = 1;
};

/// Draws a scene on the screen, into a target or into the headset.
///
/// It is made and used on one thread, with that thread's OpenGL context current. A frame draws
/// what the scene's update has put into the render lists, and is opaque. It leaves the context's
/// default framebuffer bound, blending and culling off, and the depth test and depth writes on.
class SceneRenderer
{
public:
    /// With supportsVr it also tries to open the headset.
    static SceneRendererPtr create(bool supportsVr);
    ~SceneRenderer();

    /// One frame from the scene's camera: shadows, geometry, light icons, effects and the
    /// outline. It leaves the depth buffer clear, and empties the render lists.
    void renderScene(float dt, const Viewport& viewport);
    /// The same without the outline, from any camera, which takes the target's aspect ratio.
    void renderSceneToTarget(const RenderTargetPtr& target, const CameraNodePtr& camera,
                             bool clearRenderLists);
    /// One frame for each eye, without icons, effects or outline, and the headset's mirror image
    /// on the screen. The eyes start from the camera or, if asked, from the scene's active viewer.
    /// Does nothing without a working headset.
    void renderSceneVr(float dt, const Viewport& viewport, bool useViewerCamera);

    // The passes of a frame, for a caller that puts one together itself. They expect the render
    // device's default states, and all but the first draw into the bound framebuffer.

    /// Brings the shadow map up to date. It may change the framebuffer and the viewport.
    void renderShadows(const ScenePtr& shadowedScene);
    /// The geometry list of the data's scene.
    void renderItems(const RenderData& data);
    void renderLightBillboards(const RenderData& data);
    void renderOutline(const RenderData& data, const SceneNodePtr& node);
    /// Draws the sky alone, without writing depth. A frame has no need of it.
    void renderSky(const RenderData& data);

    RenderDevicePtr getRenderDevice() const { return renderDevice; }
    PostProcessChainPtr getPostProcessChain() const { return postProcessChain; }
    bool isVrSupported() const;

    ScenePtr scene;
    /// Outlined with all that is below it. Null for none.
    SceneNodePtr selectedSceneNode;
    bool showLightBillboards = true;

private:
    explicit SceneRenderer(bool supportsVr);

    /// Takes the state back from whoever drew last, and brings the shadow map up to date.
    void beginFrame();
    void resetStates();
    /// Leaves the finished image in the final texture.
    void renderImage(const RenderData& data, const QSize& size);
    void renderEye(int eye, const SceneNode& origin);
    enum class Presentation { Frame, Mirror };
    /// Fills the bound framebuffer with the texture of unit 0: a finished frame, or the mirror.
    void present(const QSize& size, Presentation presentation);

    std::shared_ptr<GpuContext> gpu;
    GlFunctions* gl;
    RenderDevicePtr renderDevice;

    std::unique_ptr<ShadowMap> shadowMap;
    std::unique_ptr<MainPass> mainPass;
    std::unique_ptr<Overlays> overlays;

    RenderTargetPtr sceneRenderTarget;
    PostProcessChainPtr postProcessChain;
    std::unique_ptr<PostProcessContext> postProcessContext;
    std::unique_ptr<FullScreenQuad> fullScreenQuad;
    ShaderProgramPtr presentShader;
    /// No pass draws with it.
    ShaderProgramPtr emitterShader;

    /// Null without VR support.
    VrHeadset* vrHeadset = nullptr;
};

} // namespace ovra
