#pragma once

#include "editor/gizmos/gizmoinstance.h"

/// Arrows that move the node along the world's axes, whatever the orientation.
class TranslationGizmo : public GizmoInstance
{
public:
    TranslationGizmo();

private:
    ovra::Transform dragged(ovra::Transform transform, const Grip& grip, const QVector3D& from,
                            const QVector3D& to) const override;
};

/// Rings that turn the node about the world's axes or, in "Local", about its own.
class RotationGizmo : public GizmoInstance
{
public:
    RotationGizmo();

private:
    ovra::Transform handleFrame() const override;
    void setPlaneOrientation(Grip& grip, const Ray& ray) override;
    ovra::Transform dragged(ovra::Transform transform, const Grip& grip, const QVector3D& from,
                            const QVector3D& to) const override;

    /// For a ring that is seen edge-on: the move of the mouse that turns it by one radian.
    std::optional<QVector3D> edgeOnTangent;
};

/// Rods along the axes of the node's parent. Each changes one component of the node's scale.
class ScaleGizmo : public GizmoInstance
{
public:
    ScaleGizmo();

private:
    ovra::Transform handleFrame() const override { return parentFrame(); }
    ovra::Transform dragged(ovra::Transform transform, const Grip& grip, const QVector3D& from,
                            const QVector3D& to) const override;
};
