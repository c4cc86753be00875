#pragma once

#include "editor/editorvrcontroller.h"
#include "widgets/viewport/lightwires.h"
#include "widgets/viewport/viewerpreview.h"

/// What the viewport draws with. It is made, used and freed with the viewport's context current.
class ViewportGraphics
{
public:
    ViewportGraphics();

    /// Draws the render lists without light icons, and empties them.
    QImage renderImage(const ovra::CameraNodePtr& camera, const QSize& size);
    /// Writes the time that a frame took into the top left corner of a view of that size.
    void drawFrameTime(float seconds, const QSize& viewSize);

    const ovra::SceneRendererPtr renderer;
    EditorVrController vrController;
    LightWires lightWires;
    ViewerPreview viewerPreview;

private:
    ovra::RenderTargetPtr screenshotTarget;
    // Made when first needed, as most users never show the frame time.
    ovra::SpriteRendererPtr spriteRenderer;
    ovra::FontPtr font;
};
