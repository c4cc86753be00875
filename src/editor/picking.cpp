/*
 * Finds what a ray from the camera hits and which node a click on it selects. Each collect call
 * adds one kind of candidate, and all of them pass through offer(), which keeps the nearest so
 * far; the caller thus chooses the kinds by the calls it makes. wholeOrPart then turns a hit node
 * into the selection.
 */
#include "editor/picking.h"

#include "scenegraph/lightnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"

#include <cmath>

namespace {

constexpr float MarkerRadius = 0.5f;

ovra::SceneNodePtr modelRoot(ovra::SceneNodePtr node)
{
    // A part that was moved to the top of the tree is a model of its own, not one of the world.
    while (node->isAttached() && node->getParent() && !node->getParent()->isRootNode())
        node = node->getParent();
    return node;
}

} // namespace

void RayPicker::collectMeshHits(const ovra::Scene& scene)
{
    QList<ovra::RayHit> hits;
    scene.rayCast(ray.origin, ray.at(PickingRange), hits);
    for (const ovra::RayHit& hit : qAsConst(hits))
        offer(hit.hitNode, hit.hitPoint);
}

void RayPicker::collectLightHits(const ovra::Scene& scene)
{
    for (const ovra::LightNodePtr& light : scene.lights)
        collectMarkerHit(light);
}

void RayPicker::collectViewerHits(const ovra::Scene& scene)
{
    for (const ovra::ViewerNodePtr& viewer : scene.viewers)
        collectMarkerHit(viewer);
}

// Needs the ray's direction to be of unit length. With the origin at zero, direction (0, 0, -1)
// and a marker at (0.3, 0, -10), closest is 10, the half chord is the root of 0.25 - 0.09, so 0.4,
// and the hit lies at 9.6.
void RayPicker::collectMarkerHit(const ovra::SceneNodePtr& node)
{
    const QVector3D centre = node->getGlobalPosition();
    const float closest = QVector3D::dotProduct(centre - ray.origin, ray.direction);
    const float halfChordSquared =
        MarkerRadius * MarkerRadius - (ray.at(closest) - centre).lengthSquared();
    if (halfChordSquared < 0)
        return;
    const float halfChord = std::sqrt(halfChordSquared);
    // A sphere wholly behind the origin is dropped. From inside one, the hit is the origin itself.
    if (closest + halfChord >= 0)
        offer(node, ray.at(std::max(0.f, closest - halfChord)));
}

void RayPicker::offer(const ovra::SceneNodePtr& node, const QVector3D& point)
{
    const float distanceSquared = (point - ray.origin).lengthSquared();
    // On a tie the earlier offer stays.
    if (!nearestHit || distanceSquared < nearestHit->distanceFromCameraSquared)
        nearestHit = {node, point, distanceSquared};
}

std::optional<QVector3D> intersectPlane(const Ray& ray, const QVector3D& pointOnPlane,
                                        const QVector3D& normal)
{
    const float approach = QVector3D::dotProduct(normal, ray.direction);
    // Parallel rays never count, even one that lies in the plane.
    if (approach == 0)
        return {};
    const float distance = QVector3D::dotProduct(normal, pointOnPlane - ray.origin) / approach;
    if (distance >= 0 && distance <= PickingRange)
        return ray.at(distance);
    return {};
}

ovra::SceneNodePtr wholeOrPart(const ovra::SceneNodePtr& clicked,
                               const ovra::SceneNodePtr& selection)
{
    const ovra::SceneNodePtr whole = modelRoot(clicked);
    return selection && modelRoot(selection) == whole ? clicked : whole;
}
