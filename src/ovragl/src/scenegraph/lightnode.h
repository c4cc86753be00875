#pragma once

#include "scenegraph/scenenode.h"

#include <QColor>

namespace ovra {

/// Only directional lights cast shadows.
enum class LightType { Point, Directional, Spot };

/// A light at the node's position that shines along its -Y axis.
class LightNode : public SceneNode
{
public:
    LightNode() : SceneNode(SceneNodeType::Light) {}
    static LightNodePtr create() { return LightNodePtr::create(); }

    /// From the stored world matrix; not normalised.
    QVector3D getLightDirection() const { return -globalTransform.column(1).toVector3D(); }

    PropertyList getProperties() const override;
    void updateAnimation(float time) override;

    LightType lightType = LightType::Point;
    QColor lightColor = Qt::white;
    float intensity = 1;
    /// Where a point or spot light has faded to nothing.
    float distance = 10;
    /// Degrees from a spot light's axis to the edge of its cone.
    float spotCutOff = 30;
    /// The width, in degrees, of the band inside that edge in which it fades.
    float spotCutOffSoftness = 1;
    /// What the editor draws at its position.
    Texture2DPtr icon;
};

} // namespace ovra
