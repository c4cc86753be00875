#include "widgets/viewport/viewerpreview.h"

#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"

ViewerPreview::ViewerPreview()
    : previewCamera(ovra::CameraNodePtr::create()), previewTarget(ovra::RenderTarget::create(1, 1)),
      previewTexture(ovra::Texture2D::create(1, 1, GL_RGBA))
{
    previewTarget->addTexture(previewTexture);
    previewQuad.matrix.translate(0.75f, -0.75f);
    previewQuad.matrix.scale(0.2f, 0.2f, 0);
}

void ViewerPreview::render(ovra::SceneRenderer& renderer, const ovra::SceneNode& viewer,
                           const QSize& size)
{
    previewCamera->setLocalTransform(viewer.globalTransform);
    previewCamera->update(0);
    previewTarget->resize(size.width(), size.height(), true);
    renderer.renderSceneToTarget(previewTarget, previewCamera, false);
}

void ViewerPreview::draw()
{
    ovra::currentGl()->glClear(GL_DEPTH_BUFFER_BIT);
    previewTexture->bind(0);
    previewQuad.draw(false);
}
