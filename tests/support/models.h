#pragma once

// Small model files written by hand, with the traits of the files that desktop 3D suites export:
// units other than the metre, Z up, objects that are placed, scaled and mirrored.

#include <QByteArray>
#include <QMatrix4x4>
#include <QVector3D>
#include <QVector>

#include <optional>

namespace test {

/// An axis-aligned box, with its faces wound counter-clockwise as seen from outside.
struct Box
{
    QVector3D min{-1, -1, -1};
    QVector3D max{1, 1, 1};
};

/// The numbers as text, one after the other.
QByteArray numbers(const QVector<float>& values, char separator = ' ');
/// A box's eight corners, each as x, y and z. Corner i has the box's max where bit 0 (x), 1 (y)
/// or 2 (z) of i is set.
QVector<float> cornerValues(const Box& box);

/// The geometry of a Collada file that holds one mesh of eight corners and six quads, as the
/// geometry id-mesh named name.
QByteArray colladaBoxGeometry(const QByteArray& id, const QByteArray& name,
                              const QByteArray& corners, const QByteArray& quads);

/// A Collada file of one box, under one node with that matrix, which hangs below a parent node
/// with that matrix unless it is the identity.
QByteArray colladaBox(const Box& box, const QMatrix4x4& node = {}, double metresPerUnit = 1,
                      const char* upAxis = "Y_UP", const QMatrix4x4& parent = {});

/// A Collada file without a mesh: an empty node and, if asked, a sun and a camera.
QByteArray colladaWithoutMesh(bool withLightAndCamera);

/// The placement of an FBX model node, as the file states it.
struct FbxNode
{
    QVector3D translation;
    /// Euler angles in degrees, about X, then Y, then Z.
    QVector3D rotation;
    QVector3D scaling{1, 1, 1};
};

/// An ASCII FBX file of one box under one node, and that under a parent node when one is given.
/// The file states its unit in centimetres, and which of its axes is up.
QByteArray fbxBox(const Box& box, const FbxNode& node = {}, double centimetresPerUnit = 100,
                  int upAxis = 1, const std::optional<FbxNode>& parent = {});

/// An OBJ file of one box, named after that object.
QByteArray objBox(const Box& box, const QByteArray& objectName = "Box",
                  const QByteArray& materialLine = {});

} // namespace test
