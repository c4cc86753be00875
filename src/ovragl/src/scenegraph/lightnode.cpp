/*
 * Exposes a light's colour and numbers as properties and drives the same fields from the current
 * clip. One table pairs each number's property name with its field, so the names listed for keying
 * are the names looked up during playback.
 */
#include "scenegraph/lightnode.h"

#include "animation/animation.h"
#include "animation/property.h"

namespace ovra {
namespace {

struct KeyableNumber
{
    const char* displayName;
    const char* name;
    float LightNode::*member;
};

constexpr KeyableNumber keyableNumbers[] = {
    {"Intensity", "intensity", &LightNode::intensity},
    {"Distance", "distance", &LightNode::distance},
    {"Spot CutOff", "spotCutOff", &LightNode::spotCutOff},
    {"Spot CutOff Softness", "spotCutOffSoftness", &LightNode::spotCutOffSoftness},
};

} // namespace

PropertyList LightNode::getProperties() const
{
    PropertyList properties = SceneNode::getProperties();
    properties.append(makeProperty<ColorProperty>("Light Color", "lightColor", lightColor));
    for (const auto& [displayName, name, member] : keyableNumbers)
        properties.append(makeProperty<FloatProperty>(displayName, name, this->*member));
    return properties;
}

void LightNode::updateAnimation(float time)
{
    // Colour and number curves share one wrapped time. A missing curve, or one without keys,
    // leaves its field at the present value.
    if (const AnimationPtr clip = getAnimation()) {
        const float wrapped = clip->wrapTime(time);
        if (const auto* curves = clip->getColorPropertyAnim("lightColor");
            curves && curves->hasKeys())
            lightColor = curves->getValue(wrapped);
        for (const KeyableNumber& number : keyableNumbers) {
            if (const auto* curve = clip->getFloatPropertyAnim(number.name);
                curve && curve->hasKeys())
                this->*number.member = curve->getValue(wrapped);
        }
    }
    // The base class gets the unwrapped time, and gets it even when the light has no clip.
    SceneNode::updateAnimation(time);
}

} // namespace ovra
