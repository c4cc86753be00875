#pragma once

#include "meshes/shape.h"

/// The basic solids, centred on the origin and reaching from -1 to 1. The round ones stand on the
/// Y axis, have `segments` steps around it, and keep their texture's seam at the back (-Z).
namespace art {

/// One side only, facing +Y, of `divisions` quads each way.
Shape square(int divisions);
Shape cube();
/// Wrapped once, so that a map of a globe fits.
Shape sphere(int segments);
Shape cylinder(int segments);
Shape cone(int segments);
/// A tube of radius `thickness` around a horizontal circle of radius `radius`.
Shape torus(float radius, float thickness, int segments, int sides);
/// A sphere swollen towards a cube: `squareness` 2 leaves it round, 6 is a worn die.
Shape pebble(float squareness, int segments);

} // namespace art
