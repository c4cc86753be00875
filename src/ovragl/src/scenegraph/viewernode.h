#pragma once

#include "render/renderitem.h"
#include "scenegraph/scenenode.h"

namespace ovra {

/// Marks where a viewer stands in the world. The editor shows it as a head.
class ViewerNode : public SceneNode
{
public:
    ViewerNode();
    static ViewerNodePtr create() { return ViewerNodePtr::create(); }

    float getViewScale() const { return viewScale; }
    /// Also scales the node by it.
    void setViewScale(float newScale);

    /// The scene leaves this call to whoever wants the heads drawn.
    void submitRenderItems() override;
    const RenderItem* getRenderItem() const override { return &renderItem; }

private:
    float viewScale = 1;
    RenderItem renderItem;
};

} // namespace ovra
