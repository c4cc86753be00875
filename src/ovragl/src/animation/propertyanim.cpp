/*
 * Builds the float, vector and colour animations from one base that holds a float curve for each
 * component name. The subclasses fix the names, and their getValue reads the curves by index, so
 * the order of the names is also the order of the components.
 */
#include "animation/propertyanim.h"

#include "core/color.h"

namespace ovra {

// The vector of curves gets its size here and isn't resized afterwards, which keeps the pointers
// to its elements valid as long as the animation lives.
PropertyAnim::PropertyAnim(const QStringList& componentNames)
    : componentNames(componentNames), keyFrames(componentNames.size())
{}

QList<SubPropertyKeyFrame> PropertyAnim::getKeyFrames()
{
    QList<SubPropertyKeyFrame> curves;
    for (int i = 0; i < componentNames.size(); ++i)
        curves.append({componentNames[i].isEmpty() ? name : componentNames[i], &keyFrames[i]});
    return curves;
}

FloatKeyFrame* PropertyAnim::getKeyFrame(const QString& componentName)
{
    // A name that isn't found gives -1, which getKeyFrameByIndex turns into null.
    return getKeyFrameByIndex(keyFrames.size() == 1 ? 0 : componentNames.indexOf(componentName));
}

FloatKeyFrame* PropertyAnim::getKeyFrameByIndex(int index)
{
    return index >= 0 && index < int(keyFrames.size()) ? &keyFrames[index] : nullptr;
}

bool PropertyAnim::hasKeys() const
{
    return std::any_of(keyFrames.begin(), keyFrames.end(),
                       [](const FloatKeyFrame& curve) { return !curve.keys.empty(); });
}

FloatPropertyAnim::FloatPropertyAnim() : PropertyAnim({QString()}) {}

float FloatPropertyAnim::getValue(float time) const
{
    return componentAt(0, time);
}

Vector3DPropertyAnim::Vector3DPropertyAnim() : PropertyAnim({"X", "Y", "Z"}) {}

QVector3D Vector3DPropertyAnim::getValue(float time) const
{
    return {componentAt(0, time), componentAt(1, time), componentAt(2, time)};
}

ColorPropertyAnim::ColorPropertyAnim() : PropertyAnim({"R", "G", "B", "A"}) {}

QColor ColorPropertyAnim::getValue(float time) const
{
    // A curve without keys gives 0, so a colour whose "A" has no keys is fully transparent.
    return colorFromFloats(componentAt(0, time), componentAt(1, time), componentAt(2, time),
                           componentAt(3, time));
}

} // namespace ovra
