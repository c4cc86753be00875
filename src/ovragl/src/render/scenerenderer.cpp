/*
 * Turns a scene into a finished image and puts it on the screen or into a target. A frame updates
 * the shadow map, draws geometry and light icons into an off-screen target, runs the post-process
 * chain, and then copies the final texture through unit 0 with a full-screen quad. The target and
 * the post-process context share the scene and depth textures, which is how the effects get at
 * what was drawn. The outline comes after the copy, straight onto the screen. Callers must set a
 * scene before the frame starts, and the render lists must stay filled until its passes are done.
 */
#include "render/scenerenderer.h"

#include "graphics/mesh.h"
#include "graphics/renderdevice.h"
#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "materials/defaultskymaterial.h"
#include "postprocesses/postprocesschain.h"
#include "render/mainpass.h"
#include "render/overlays.h"
#include "render/renderdata.h"
#include "render/shadowmap.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/scene.h"
#include "vr/vrheadset.h"
#include "vr/vrmanager.h"

namespace ovra {
namespace {

// Turns a size of 0 by 300 into 1 by 300, which keeps the aspect ratio from dividing by zero.
QSize atLeastOnePixel(const QSize& size)
{
    return size.expandedTo({1, 1});
}

/// Fits the camera to an image of that size.
RenderData viewThrough(CameraNode& camera, const ScenePtr& scene, const QSize& size)
{
    // This changes the camera itself, and must precede the update, whose matrices are read below.
    // An image of 800 by 600 gives about 1.33.
    camera.aspectRatio = float(size.width()) / float(size.height());
    camera.updateCameraMatrices();
    return RenderData::forView(scene, camera.viewMatrix, camera.projMatrix,
                               camera.getGlobalPosition());
}

} // namespace

// Members are initialised in the order the class declares them, and that order matters: gl comes
// from gpu, the main pass keeps a reference to the shadow map, and the overlays take the render
// device.
SceneRenderer::SceneRenderer(bool supportsVr)
    : gpu(GpuContext::current()), gl(gpu->gl()), renderDevice(RenderDevice::create()),
      shadowMap(std::make_unique<ShadowMap>()), mainPass(std::make_unique<MainPass>(*shadowMap)),
      overlays(std::make_unique<Overlays>(renderDevice)),
      sceneRenderTarget(RenderTarget::create(1, 1)), postProcessChain(PostProcessChain::create()),
      postProcessContext(std::make_unique<PostProcessContext>()),
      fullScreenQuad(std::make_unique<FullScreenQuad>()),
      presentShader(loadShaderProgram(":assets/shaders/postprocesses/default.vs",
                                      ":assets/shaders/postprocesses/present.fs")),
      emitterShader(loadShaderProgram(":/shaders/emitter.vert", ":/shaders/emitter.frag"))
{
    postProcessContext->sceneTexture = Texture2D::create(1, 1, GL_RGBA);
    postProcessContext->depthTexture = Texture2D::create(1, 1, GL_DEPTH_COMPONENT);
    postProcessContext->finalTexture = Texture2D::create(1, 1, GL_RGBA);
    // The context and the target hold the same two textures. They stay at one pixel until the
    // first image resizes them.
    sceneRenderTarget->addTexture(postProcessContext->sceneTexture);
    sceneRenderTarget->setDepthTexture(postProcessContext->depthTexture);

    if (supportsVr) {
        vrHeadset = VrManager::getDefaultHeadset();
        vrHeadset->initialize();
    }
}

// Defined here because the header only forward-declares the types its unique pointers hold, and
// deleting them needs the full types.
SceneRenderer::~SceneRenderer() = default;

SceneRendererPtr SceneRenderer::create(bool supportsVr)
{
    return SceneRendererPtr(new SceneRenderer(supportsVr));
}

bool SceneRenderer::isVrSupported() const
{
    return vrHeadset && vrHeadset->isVrSupported();
}

void SceneRenderer::renderScene(float, const Viewport& viewport)
{
    if (!scene)
        return;
    if (scene->camera) {
        const QSize size = atLeastOnePixel(viewport.sizeInDevicePixels());
        // The camera takes its aspect ratio from the logical size, while the image has device
        // pixels: 400 by 300 at a ratio of 1.5 is drawn as 600 by 450.
        const RenderData data =
            viewThrough(*scene->camera, scene, atLeastOnePixel({viewport.width, viewport.height}));
        renderImage(data, size);

        bindDefaultFramebuffer(gl);
        postProcessContext->finalTexture->bind(0);
        present(size, Presentation::Frame);
        // Uses the framebuffer and viewport that presenting has just set, so the effects don't
        // touch the outline.
        if (selectedSceneNode)
            renderOutline(data, selectedSceneNode);
    }
    // Done even without a camera, or the items would pile up from one update to the next.
    scene->clearRenderLists();
}

void SceneRenderer::renderSceneToTarget(const RenderTargetPtr& target, const CameraNodePtr& camera,
                                        bool clearRenderLists)
{
    if (!scene)
        return;
    if (camera) {
        const QSize size = atLeastOnePixel({target->getWidth(), target->getHeight()});
        renderImage(viewThrough(*camera, scene, size), size);

        target->bind();
        postProcessContext->finalTexture->bind(0);
        present(size, Presentation::Frame);
        target->unbind();
    }
    // A caller that passes false can draw the same lists again, for instance from another camera.
    if (clearRenderLists)
        scene->clearRenderLists();
}

void SceneRenderer::beginFrame()
{
    gpu->freeReleasedObjects();
    resetStates();
    renderShadows(scene);
}

void SceneRenderer::resetStates()
{
    // Forced, because other code may have changed the OpenGL state without the device knowing.
    renderDevice->setBlendState(BlendState::Opaque, true);
    renderDevice->setDepthState(DepthState::Default, true);
    renderDevice->setRasterizerState(RasterizerState::CullClockwise, true);
    gl->glCullFace(GL_BACK);
}

void SceneRenderer::renderImage(const RenderData& data, const QSize& size)
{
    // Comes before the target is bound, since the shadow update may change the framebuffer and the
    // viewport.
    beginFrame();

    sceneRenderTarget->resize(size.width(), size.height(), true);
    // The final texture isn't attached to the scene's target, so it is resized on its own.
    postProcessContext->finalTexture->resize(size.width(), size.height());
    sceneRenderTarget->bind();
    renderDevice->setViewport(QRect({}, size));
    renderDevice->clear(QColor(Qt::black));

    renderItems(data);
    if (showLightBillboards)
        renderLightBillboards(data);

    postProcessContext->projMatrix = data.projMatrix;
    postProcessChain->process(postProcessContext.get());
}

void SceneRenderer::present(const QSize& size, Presentation presentation)
{
    renderDevice->setViewport(QRect({}, size));
    renderDevice->setBlendState(BlendState::Opaque, true);
    renderDevice->setRasterizerState(RasterizerState::CullNone);
    // A depth clear obeys the depth write mask, so it comes before depth is disabled.
    renderDevice->clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, Qt::black, 1, 0);

    renderDevice->setDepthState(DepthState::Disabled);
    presentShader->use();
    // The headset's mirror is an sRGB texture, upside down. Reading it decodes its colours.
    const bool mirror = presentation == Presentation::Mirror;
    presentShader->set("u_flipY", int(mirror));
    presentShader->set("u_encodeSrgb", int(mirror));
    fullScreenQuad->draw(presentShader.data());
    renderDevice->setDepthState(DepthState::Default);
    // Keeps the image just shown from staying bound for reading when a later frame writes to it.
    renderDevice->clearTexture(0);
}

void SceneRenderer::renderShadows(const ScenePtr& shadowedScene)
{
    shadowMap->update(*shadowedScene);
}

void SceneRenderer::renderItems(const RenderData& data)
{
    mainPass->renderItems(data);
}

void SceneRenderer::renderLightBillboards(const RenderData& data)
{
    overlays->renderLightBillboards(data);
}

void SceneRenderer::renderOutline(const RenderData& data, const SceneNodePtr& node)
{
    overlays->renderOutline(data, *node);
}

void SceneRenderer::renderSky(const RenderData& data)
{
    if (!scene || !scene->skyMesh)
        return;
    // The sky comes from the renderer's own scene; the data supplies only the matrices.
    Material& sky = *scene->skyMaterial;
    // Set without the device, so it must be undone below, or later depth writes and depth clears
    // would have no effect.
    gl->glDepthMask(GL_FALSE);
    sky.begin(gl, scene);
    sky.program->set("u_viewMatrix", data.viewMatrix);
    sky.program->set("u_projMatrix", data.projMatrix);
    sky.program->set("u_worldMatrix", QMatrix4x4());
    scene->skyMesh->draw(gl);
    sky.end(gl, scene);
    gl->glDepthMask(GL_TRUE);
}

} // namespace ovra
