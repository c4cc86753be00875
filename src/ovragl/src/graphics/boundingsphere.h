#pragma once

#include <QVector3D>

namespace ovra {

struct BoundingSphere
{
    QVector3D pos;
    float radius = 0;
};

} // namespace ovra
