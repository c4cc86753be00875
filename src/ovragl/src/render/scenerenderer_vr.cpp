// The scene renderer's frame for the headset.

#include "graphics/rendertarget.h"
#include "render/renderdata.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "vr/vrheadset.h"

namespace ovra {
namespace {

constexpr float nearPlane = 0.1f;
constexpr float farPlane = 1000;

/// The node that carries the headset's tracking space through the world.
const SceneNode& trackingOriginOf(const Scene& scene, bool useViewerCamera)
{
    if (useViewerCamera && scene.activeViewer)
        return *scene.activeViewer;
    return *scene.camera;
}

} // namespace

void SceneRenderer::renderSceneVr(float, const Viewport& viewport, bool useViewerCamera)
{
    if (!isVrSupported() || !scene)
        return;
    if (scene->camera) {
        const SceneNode& origin = trackingOriginOf(*scene, useViewerCamera);
        beginFrame();
        vrHeadset->beginFrame();
        for (const int eye : {vrLeft, vrRight})
            renderEye(eye, origin);
        vrHeadset->endFrame();

        bindDefaultFramebuffer(gl);
        gl->glActiveTexture(GL_TEXTURE0);
        vrHeadset->bindMirrorTexture();
        present(viewport.sizeInDevicePixels(), Presentation::Mirror);
    }
    scene->clearRenderLists();
}

void SceneRenderer::renderEye(int eye, const SceneNode& origin)
{
    resetStates();
    if (!vrHeadset->beginEye(eye))
        return;

    // The image stays as opaque as it was cleared, whatever alpha the materials write.
    gl->glColorMask(true, true, true, false);
    renderItems(RenderData::forView(scene, vrHeadset->getEyeViewMatrix(eye, origin.globalTransform),
                                    vrHeadset->getEyeProjMatrix(eye, nearPlane, farPlane),
                                    origin.getGlobalPosition()));
    gl->glColorMask(true, true, true, true);

    vrHeadset->endEye(eye);
}

} // namespace ovra
