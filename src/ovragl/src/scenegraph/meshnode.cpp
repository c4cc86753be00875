/*
 * Ties a mesh and its material to a place in the scene, for drawing and for picking. One render
 * item holds both, and submitting refreshes its matrix and states before the scene's lists take
 * its address. Ray casts work in mesh space and report their hits in world space.
 */
#include "scenegraph/meshnode.h"

#include "graphics/mesh.h"
#include "materials/material.h"
#include "scenegraph/scene.h"

namespace ovra {
namespace {

bool touches(const BoundingSphere& sphere, const QVector3D& start, const QVector3D& end)
{
    const QVector3D along = end - start;
    const QVector3D toCentre = sphere.pos - start;
    // Clamping keeps the nearest point on the segment. From x = 0 to 10 with the centre at x = 13,
    // 130 / 100 is cut to 1, which leaves a distance of 3 from the end.
    const float nearest =
        qBound(0.0f, QVector3D::dotProduct(toCentre, along) / along.lengthSquared(), 1.0f);
    // With room for rounding, which grows with the distance.
    const float slack = 1e-5f * (sphere.radius + toCentre.length());
    return (toCentre - along * nearest).length() <= sphere.radius + slack;
}

} // namespace

MeshNode::MeshNode() : SceneNode(SceneNodeType::Mesh)
{
    duplicable = true;
    renderItem.type = RenderItemType::Mesh;
}

void MeshNode::loadMesh(const QString& path)
{
    setMesh(Mesh::loadShared(path));
    meshPath = path;
    meshIndex = 0;
    // The old shear belonged to the previous mesh's vertices; this one is loaded without any.
    meshShear = {};
}

float MeshNode::getMaxWorldScale() const
{
    return maxScaleOf(globalTransform);
}

BoundingSphere MeshNode::getWorldBoundingSphere() const
{
    const BoundingSphere local = getMesh() ? getMesh()->posedBoundingSphere() : BoundingSphere();
    return local.transformed(globalTransform);
}

void MeshNode::rayCast(const QVector3D& segmentStart, const QVector3D& segmentEnd,
                       QList<RayHit>& hits)
{
    // A world matrix that flattens the mesh, as a zero scale does, has no inverse to take the
    // segment into mesh space, so nothing is hit.
    bool invertible = false;
    const QMatrix4x4 worldToLocal = globalTransform.inverted(&invertible);
    if (!getMesh() || !invertible)
        return;

    const QVector3D start = worldToLocal.map(segmentStart);
    const QVector3D end = worldToLocal.map(segmentEnd);
    if (!touches(getMesh()->posedBoundingSphere(), start, end))
        return;

    // Where the skeleton has moved the triangles, as they are drawn.
    QList<TriangleHit> triangleHits;
    if (getMesh()->hasSkeleton())
        getMesh()->posedTriangles().isHitBySegment(start, end, triangleHits);
    else
        getMesh()->triMesh.isHitBySegment(start, end, triangleHits);
    for (const TriangleHit& hit : qAsConst(triangleHits)) {
        const QVector3D point = globalTransform.map(hit.hitPoint);
        // Measured in world space, since the node's scale would distort local distances and make
        // hits on different nodes incomparable. The value is squared.
        hits.append({sharedFromThis(), point, (point - segmentStart).lengthSquared()});
    }
}

void MeshNode::submitRenderItems()
{
    if (!visible || !scene)
        return;

    renderItem.worldMatrix = globalTransform;
    // Taken afresh, so that a material's new states reach every node that shares it.
    if (getMaterial())
        renderItem.setStates(*getMaterial());

    scene->geometryRenderList.add(&renderItem);
    if (castShadow)
        scene->shadowRenderList.add(&renderItem);
}

SceneNodePtr MeshNode::createDuplicate() const
{
    const MeshNodePtr copy = create();
    copy->setMesh(getMesh());
    copy->setMaterial(getMaterial());
    copy->meshPath = meshPath;
    copy->meshIndex = meshIndex;
    // Goes along with the shared mesh, whose vertices already contain it.
    copy->meshShear = meshShear;
    return copy;
}

} // namespace ovra
