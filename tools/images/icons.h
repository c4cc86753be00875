#pragma once

#include <QImage>

// The icons that have to be raster images: style sheet parts and textures.

QImage checkBox(bool checked);
QImage comboArrow(const QColor& color);

/// The grip of a tool bar that runs in the given direction.
QImage toolBarHandle(Qt::Orientation orientation);

/// The markers of lights in the viewport, outlined so that they show on any background.
QImage bulbMarker();
QImage sunMarker();
