#pragma once

#include "animation/keyframe.h"

#include <QList>
#include <QMap>
#include <QMetaType>

/// The keys that a property's components have at one time.
struct KeyTimeGroup
{
    float getTime() const { return float(keys.first()->time); }

    QString propertyName;
    /// In component order, and never empty.
    QList<ovra::FloatKey*> keys;
};

/// What a row of the property tree stands for. The curves and keys belong to the animation that
/// the tree shows, so fetch the record anew for each use.
struct KeyFrameData
{
    QString propertyName;
    /// The component; empty on a property's own row.
    QString subPropertyName;
    /// Null on the row of a vector or colour property, whose curves are on its child rows.
    ovra::FloatKeyFrame* keyFrame = nullptr;
    /// On the row of a vector or colour property: the keys of all its components.
    QMap<float, KeyTimeGroup> keysByTime;
};

Q_DECLARE_METATYPE(KeyFrameData)
