/*
 * Draws through one renderer into two places: an offscreen target that is read back as an image,
 * and the view itself, over which the frame time is written. The target, made at 1 by 1, is
 * resized for each image and kept for the next.
 */
#include "widgets/viewport/viewportgraphics.h"

#include "graphics/font.h"
#include "graphics/renderdevice.h"
#include "graphics/rendertarget.h"
#include "graphics/spriterenderer.h"
#include "graphics/texture2d.h"
#include "render/scenerenderer.h"

namespace {

constexpr int fontSize = 20;

} // namespace

ViewportGraphics::ViewportGraphics()
    : renderer(ovra::SceneRenderer::create(true)),
      screenshotTarget(ovra::RenderTarget::create(1, 1))
{
    screenshotTarget->addTexture(ovra::Texture2D::create(1, 1, GL_RGBA));
}

QImage ViewportGraphics::renderImage(const ovra::CameraNodePtr& camera, const QSize& size)
{
    screenshotTarget->resize(size.width(), size.height(), true);
    // The renderer is shared with the live view, so the icon setting is put back once the image is
    // drawn.
    const bool showedIcons = std::exchange(renderer->showLightBillboards, false);
    renderer->renderSceneToTarget(screenshotTarget, camera, true);
    renderer->showLightBillboards = showedIcons;
    return screenshotTarget->toImage();
}

void ViewportGraphics::drawFrameTime(float seconds, const QSize& viewSize)
{
    const ovra::RenderDevicePtr device = renderer->getRenderDevice();
    // The font stands for the sprite renderer too, as both are made here together.
    if (!font) {
        spriteRenderer = ovra::SpriteRenderer::create(device);
        font = ovra::Font::create(device, fontSize);
    }
    // 0.02 seconds gives "20.0ms (50.0fps)".
    const QString text =
        QString("%1ms (%2fps)").arg(1000 * seconds, 0, 'f', 1).arg(1 / seconds, 0, 'f', 1);

    device->setViewport({QPoint(), viewSize});
    spriteRenderer->begin();
    spriteRenderer->drawString(font, text, {8, 8}, Qt::white);
    spriteRenderer->end();
}
