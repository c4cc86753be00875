#pragma once

// Skinned model files written by hand, as desktop 3D suites export a mesh bound to an armature of
// one bone, with a clip that turns the bone.

#include "support/models.h"

#include <QByteArray>
#include <QMatrix4x4>

namespace test {

/// A column 0.2 m thick and 2 m tall that stands at the origin, bound wholly to one bone at its
/// foot. The clip turns the bone about Z from the rest pose at 0 s to clipTurn degrees at
/// clipSeconds.
struct Rig
{
    static constexpr float clipSeconds = 2;
    static constexpr float clipTurn = -90;
    static inline const Box column{{-0.1f, 0, -0.1f}, {0.1f, 2, 0.1f}};

    /// Where the armature object stands in the world.
    QMatrix4x4 armature;
    /// Where the mesh object stands, relative to the armature.
    QMatrix4x4 mesh;
    /// The file's up axis, "Y_UP" or "Z_UP". Its numbers stay the same.
    const char* upAxis = "Y_UP";
    /// Whether a second object, 3 m aside, shows the same skin, as a linked duplicate does. The
    /// bones place a skin, so it is drawn where the first is.
    bool linkedCopy = false;

    /// The turn of the bone at that time of the clip, relative to its rest.
    static QMatrix4x4 boneTurnAt(float seconds);
    /// Where the file puts a point of the column at that time of the clip, in a world whose up
    /// axis is Y.
    QMatrix4x4 placementAt(float seconds) const;
};

/// A Collada file of the rig, written as the usual exporters write it: the armature a node with the
/// bone's node and the mesh's node below it, the bone's inverse bind matrix in world space, and the
/// mesh object's placement in the skin's bind shape matrix, its node left at the identity.
QByteArray colladaRig(const Rig& rig);

/// An ASCII FBX file of the rig, in metres, with Y up whatever the rig's up axis: the mesh's node
/// below the armature's. As the usual exporters write them, the cluster's transform is the mesh's
/// bind matrix relative to the bone's, and its link the bone's in world space.
QByteArray fbxRig(const Rig& rig);

} // namespace test
