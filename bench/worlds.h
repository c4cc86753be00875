#pragma once

// What the benchmark adds to the default world, all of it in sight of the default camera.

#include "core/types.h"

#include <QString>

namespace bench {

constexpr int trianglesPerModel = 100'000;

/// Half a unit across and a unit apart, each with a material of its own, in walls of ten by ten
/// behind each other.
void addCubes(ovra::Scene& world, int count);

/// A cloud of particles, each a few pixels across, that stay alive.
void addParticles(ovra::Scene& world, int count);

/// Writes that many model files into the folder, and adds them behind each other on the camera's
/// line of sight. Gives their paths.
QStringList addModels(ovra::Scene& world, int count, const QString& folder);

} // namespace bench
