#include "widgets/viewport/viewerpreview.h"

#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"

namespace {

// Where it lies, in normalised device coordinates.
constexpr float CentreX = 0.75f;
constexpr float CentreY = -0.75f;
constexpr float HalfSize = 0.2f;

/// Without a border it would melt into the main view, which has the same sky and ground.
void drawBorder(ovra::GlFunctions* gl, const QSize& view)
{
    const auto pixel = [](float coordinate, int extent) {
        return qRound((coordinate + 1) / 2 * extent);
    };
    const int left = pixel(CentreX - HalfSize, view.width()) - 1;
    const int bottom = pixel(CentreY - HalfSize, view.height()) - 1;
    gl->glScissor(left, bottom, pixel(CentreX + HalfSize, view.width()) + 1 - left,
                  pixel(CentreY + HalfSize, view.height()) + 1 - bottom);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glClearColor(0.65f, 0.65f, 0.65f, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glDisable(GL_SCISSOR_TEST);
}

} // namespace

ViewerPreview::ViewerPreview()
    : previewCamera(ovra::CameraNodePtr::create()), previewTarget(ovra::RenderTarget::create(1, 1)),
      previewTexture(ovra::Texture2D::create(1, 1, GL_RGBA))
{
    previewTarget->addTexture(previewTexture);
    previewTexture->setFilters(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    previewQuad.matrix.translate(CentreX, CentreY);
    previewQuad.matrix.scale(HalfSize, HalfSize, 0);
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
    ovra::GlFunctions* gl = ovra::currentGl();
    drawBorder(gl, {previewTarget->getWidth(), previewTarget->getHeight()});
    previewTexture->bind(0);
    // It is shown at a fifth of its size, at which thin lines would break up.
    gl->glGenerateMipmap(GL_TEXTURE_2D);
    previewQuad.draw(false);
}
