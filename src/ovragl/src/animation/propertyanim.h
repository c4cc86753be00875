#pragma once

#include "animation/keyframe.h"

#include <QColor>
#include <QList>
#include <QStringList>

namespace ovra {

/// One component's curve, by name.
struct SubPropertyKeyFrame
{
    QString name;
    FloatKeyFrame* keyFrame = nullptr;
};

/// The animation of one named property: a float curve for each of its components.
class PropertyAnim
{
public:
    virtual ~PropertyAnim() = default;

    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }

    QList<SubPropertyKeyFrame> getKeyFrames();
    /// Null when no component has exactly that name. A lone curve answers to any name.
    FloatKeyFrame* getKeyFrame(const QString& componentName);
    /// Null when the index is out of range.
    FloatKeyFrame* getKeyFrameByIndex(int index);
    /// Nodes don't play one that has none: its zeros would shrink them to nothing, or darken them.
    bool hasKeys() const;

protected:
    /// One curve for each name. An empty name stands for the property's own.
    explicit PropertyAnim(const QStringList& componentNames);

    float componentAt(int index, float time) const { return keyFrames[index].getValueAt(time); }

private:
    QString name;
    QStringList componentNames;
    std::vector<FloatKeyFrame> keyFrames;
};

class FloatPropertyAnim : public PropertyAnim
{
public:
    FloatPropertyAnim();
    float getValue(float time) const;
};

/// Curves "X", "Y" and "Z".
class Vector3DPropertyAnim : public PropertyAnim
{
public:
    Vector3DPropertyAnim();
    QVector3D getValue(float time) const;
};

/// Curves "R", "G", "B" and "A", from 0 to 1.
class ColorPropertyAnim : public PropertyAnim
{
public:
    ColorPropertyAnim();
    QColor getValue(float time) const;
};

} // namespace ovra
