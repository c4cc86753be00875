#pragma once

#include "core/types.h"

#include <QVector3D>

#include <optional>

/// Meshes and planes are hit up to this far from a ray's origin.
constexpr float PickingRange = 1024;

struct Ray
{
    QVector3D origin;
    /// Of unit length.
    QVector3D direction;

    QVector3D at(float distance) const { return origin + direction * distance; }
};

struct PickingResult
{
    ovra::SceneNodePtr hitNode;
    /// In world space.
    QVector3D hitPoint;
    float distanceFromCameraSquared = 0;
};

/// Finds the nearest of the things that a ray from the camera hits. Nodes are taken where the
/// last update left them, which is where the user sees them.
class RayPicker
{
public:
    explicit RayPicker(const Ray& ray) : ray(ray) {}

    /// The front faces of the scene's pickable meshes.
    void collectMeshHits(const ovra::Scene& scene);
    // Lights and viewers count as small spheres, at any distance.
    void collectLightHits(const ovra::Scene& scene);
    void collectViewerHits(const ovra::Scene& scene);

    const std::optional<PickingResult>& nearest() const { return nearestHit; }

private:
    void collectMarkerHit(const ovra::SceneNodePtr& node);
    void offer(const ovra::SceneNodePtr& node, const QVector3D& point);

    Ray ray;
    std::optional<PickingResult> nearestHit;
};

/// Where the ray meets a plane, if it does so within picking range.
std::optional<QVector3D> intersectPlane(const Ray& ray, const QVector3D& pointOnPlane,
                                        const QVector3D& normal);

/// What a click on a node selects: its whole model, or the node itself once the selection is
/// already of that model.
ovra::SceneNodePtr wholeOrPart(const ovra::SceneNodePtr& clicked,
                               const ovra::SceneNodePtr& selection);
