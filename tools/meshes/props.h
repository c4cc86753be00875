#pragma once

#include "meshes/shape.h"

#include <QImage>

/// The models that stand for the user in a world. All of them point along -Z.
namespace art {

/// A head that wears a visor, about one unit tall, with its eyes at the origin's height.
Shape head();

enum class Hand { Left, Right };
/// A hand controller at life size, in metres.
Shape controller(Hand hand);

/// A pointer beam, one unit long, to be stretched to what it hits.
Shape beam();

/// The texture of the head and the controllers: a strip for each colour, from shade to light.
QImage propPalette();

} // namespace art
