#pragma once

// Blades that the editor doesn't show.

#include "core/types.h"
#include "widgets/panels/objectblade.h"

/// Settings that any node has. Only "Cast Shadows" is bound to it.
class NodePropertyWidget : public ObjectBlade<ovra::SceneNode>
{
public:
    NodePropertyWidget();

    void setSceneNode(const ovra::SceneNodePtr& node) { setObject(node); }
};

/// The smallest example of a blade that is made from properties.
class DemoPane : public AccordianBladeWidget
{
public:
    DemoPane();
};

/// An empty blade to build a node's transform on.
class TransformPropertyWidget : public AccordianBladeWidget
{};

/// An empty blade to build a scene's settings on.
class ScenePropertyWidget : public ObjectBlade<ovra::Scene>
{};
