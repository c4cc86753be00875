#pragma once

// Props for tests of the viewport, which are easy to find again in a picture.

#include "core/transform.h"
#include "core/types.h"

#include <QColor>
#include <QImage>

namespace test {

/// Adds an unlit cube that reaches one unit from its centre. The undo stack hears nothing of it.
ovra::SceneNodePtr addBox(const ovra::SceneNodePtr& parent, const ovra::Transform& transform,
                          const QColor& color = Qt::magenta);
ovra::ViewerNodePtr addViewer(const ovra::SceneNodePtr& parent, const ovra::Transform& transform);

/// The file that a mesh's material names as its diffuse texture, as the scene would store it.
QString diffuseTextureOf(const ovra::SceneNodePtr& mesh);

/// The rectangle around all pixels of about that colour; null when there are none.
QRect areaOf(const QImage& image, const QColor& color, int tolerance = 12);

} // namespace test
