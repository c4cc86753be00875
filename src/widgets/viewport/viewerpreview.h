#pragma once

#include "graphics/quads.h"

#include <QSize>

/// The small picture, in the viewport's lower right corner, of what a viewer node sees. Make and
/// use it with the viewport's context current.
class ViewerPreview
{
public:
    ViewerPreview();

    /// Takes the picture from what is in the render lists, and leaves them for the main view.
    /// At the size of that view, the renderer need not resize its buffers between the two.
    void render(ovra::SceneRenderer& renderer, const ovra::SceneNode& viewer, const QSize& size);
    /// Shows it over the finished main view.
    void draw();

private:
    ovra::CameraNodePtr previewCamera;
    ovra::RenderTargetPtr previewTarget;
    ovra::Texture2DPtr previewTexture;
    ovra::FullScreenQuad previewQuad;
};
