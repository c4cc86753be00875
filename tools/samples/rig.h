#pragma once

#include "meshes/shape.h"

#include <QColor>
#include <QMap>

namespace art {

/// How far a bone is from its rest, in its parent's space.
struct Motion
{
    /// Pitch, yaw and roll in degrees.
    QVector3D turn = {};
    QVector3D shift = {};
    QVector3D scale = {1, 1, 1};
};

/// How much a point follows each bone, by the bone's name. The shares add up to 1.
using Weights = QMap<QString, float>;

/// A skinned character with one looping clip. Names are XML identifiers: one word each, all
/// different. At rest no bone is turned, and every position is in the character's space.
struct Rig
{
    struct Bone
    {
        QString name;
        /// Empty for the one root.
        QString parent;
        QVector3D position;
        /// Gets the share of the loop that has passed.
        std::function<Motion(float)> motionAt;
    };

    struct Part
    {
        Shape shape;
        std::function<Weights(const QVector3D&)> weightsAt;
    };

    /// All that has one material.
    struct Skin
    {
        QString name;
        QColor color;
        QColor emission;
        std::vector<Part> parts;
    };

    QByteArray toCollada() const;

    QString name;
    std::vector<Bone> bones;
    std::vector<Skin> skins;

    QString clipName;
    float seconds = 1;
    int steps = 1;
};

} // namespace art
