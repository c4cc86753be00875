#pragma once

#include "common/maths.h"

#include <QImage>

#include <functional>

namespace art {

/// Calls `job` with each number from 0 to `count` - 1, spread over all processors.
void inParallel(int count, const std::function<void(int)>& job);

/// An opaque picture whose pixels are what `shade` gives for their centres. The coordinates run
/// from 0 to 1, rightwards and downwards. `shade` is called from several threads at once.
QImage paint(int width, int height, const std::function<Color(float x, float y)>& shade);

} // namespace art
