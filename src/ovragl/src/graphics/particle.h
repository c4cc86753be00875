#pragma once

#include <QVector3D>

namespace ovra {

/// One live particle, in world space.
struct Particle
{
    QVector3D position;
    QVector3D velocity;
    float gravityFactor = 0;
    /// The seconds it lives.
    float life = 0;
    /// Degrees about the view axis.
    float rotation = 0;
    /// Half the width of its quad.
    float scale = 1;
    float age = 0;
    float gravity = -50;
};

} // namespace ovra
