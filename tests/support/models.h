#pragma once

// Small model files written by hand, with the traits of the files that desktop 3D suites export:
// units other than the metre, Z up, objects that are placed, scaled and mirrored.

#include <QByteArray>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <QVector>

#include <optional>
#include <vector>

namespace test {

/// An axis-aligned box, with its faces wound counter-clockwise as seen from outside.
struct Box
{
    QVector3D min{-1, -1, -1};
    QVector3D max{1, 1, 1};
};

/// Where the box's corners go under that placement.
std::vector<QVector3D> cornersOf(const Box& box, const QMatrix4x4& placement = {});
/// The box around the points.
Box boundsOf(const std::vector<QVector3D>& points);
bool isNear(const Box& a, const Box& b, float tolerance = 1e-3f);
QString describe(const Box& box);

/// The numbers as text, one after the other.
QByteArray numbers(const QVector<float>& values, char separator = ' ');
/// A box's eight corners, each as x, y and z. Corner i has the box's max where bit 0 (x), 1 (y)
/// or 2 (z) of i is set.
QVector<float> cornerValues(const Box& box);

/// The geometry of a Collada file that holds one mesh of eight corners and six quads, as the
/// geometry id-mesh named name.
QByteArray colladaBoxGeometry(const QByteArray& id, const QByteArray& name,
                              const QByteArray& corners, const QByteArray& quads);

/// What a box's file may hold besides the box.
struct BoxExtras
{
    static constexpr float slideSeconds = 2;

    /// A clip that slides the box's node this far, in the file's units along its parent's axes:
    /// from its place in the file at 0 s to there at slideSeconds, with a key halfway.
    std::optional<QVector3D> slide;
    /// A copy of the box's mesh on the same node, which makes the model a tree.
    bool secondMesh = false;
    /// The file name of a picture that the box's material takes its colour from, with each face's
    /// corners at the picture's corners. Not with a second mesh.
    QByteArray texture;

    /// How far the node has slid at that time of the clip.
    QVector3D slidAt(float seconds) const;
    /// The node's own matrix at that time, from its matrix in the file.
    QMatrix4x4 slid(const QMatrix4x4& node, float seconds) const;
};

/// A Collada file of one box, under one node with that matrix, which hangs below a parent node
/// with that matrix unless it is the identity.
QByteArray colladaBox(const Box& box, const QMatrix4x4& node = {}, double metresPerUnit = 1,
                      const char* upAxis = "Y_UP", const QMatrix4x4& parent = {},
                      const BoxExtras& extras = {});

/// A Collada file without a mesh: an empty node and, if asked, a sun and a camera.
QByteArray colladaWithoutMesh(bool withLightAndCamera);

/// The placement of an FBX model node, as the file states it.
struct FbxNode
{
    QVector3D translation;
    /// Euler angles in degrees, about X, then Y, then Z.
    QVector3D rotation;
    QVector3D scaling{1, 1, 1};

    /// Translation, then the turns about Z, Y and X, then the scaling.
    QMatrix4x4 matrix() const;
};

/// An ASCII FBX file of one box under one node, and that under a parent node when one is given.
/// The file states its unit in centimetres, and which of its axes is up.
QByteArray fbxBox(const Box& box, const FbxNode& node = {}, double centimetresPerUnit = 100,
                  int upAxis = 1, const std::optional<FbxNode>& parent = {},
                  const BoxExtras& extras = {});

/// A box that its clip slides along X, in a file as a Z-up suite exports it with its default
/// settings: alone or under a parent, with or without a second mesh.
struct SlidingBox
{
    enum class Parent { None, Moved, Scaled, Stretched, Mirrored };

    /// 1 m wide, 0.5 m deep and 0.25 m tall, in the suite's axes.
    static inline const Box box{{-0.5f, -0.25f, -0.125f}, {0.5f, 0.25f, 0.125f}};

    /// "dae" or "fbx".
    QByteArray format;
    /// Moved 1 m up, scaled twice, stretched three times along one level axis, or mirrored along
    /// X. The box is turned 45 degrees under a stretch, which shears it.
    Parent parent = Parent::None;
    bool secondMesh = false;
    /// How far the clip slides the box's node along its parent's X, in the suite's metres. A clip
    /// of 0 keys it where it stands, and without a clip the file holds it as at the clip's start.
    std::optional<float> slide = 1;

    QByteArray file() const;
    /// Where the file puts a point of the box at that time of the clip, in a world whose up axis
    /// is Y.
    QMatrix4x4 placementAt(float seconds) const;
    /// Such as "FBX, stretched parent, two meshes".
    QString name() const;
};

/// A box of one mesh that several objects show, as a Z-up suite exports an object and its linked
/// duplicate with its default settings, and perhaps a clip that lifts one of them.
struct LinkedBoxes
{
    enum class Copy {
        /// None: the object is alone. Beside: the copy stands apart along X. Stretched: it stands
        /// there under a parent stretched three times along Y, and turned 45 degrees about Z,
        /// which shears it. Skewed: it stands there under a parent whose matrix leans it along
        /// X as it rises, and turned 30 degrees about Z. Twice: the
        /// object shows its mesh a second time, where it stands. FBX has no way of stating the
        /// last two.
        None,
        Beside,
        Stretched,
        Skewed,
        Twice
    };
    enum class Clip { None, First, Copy };

    /// 1 m wide.
    static inline const Box box{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    /// How far the copy stands from the object along X, in metres.
    static constexpr float apart = 3;
    /// How far the clip lifts its object along the suite's up axis, in metres, over
    /// BoxExtras::slideSeconds.
    static constexpr float lift = 1;

    /// "dae" or "fbx".
    QByteArray format;
    Copy copy = Copy::Beside;
    Clip clip = Clip::None;

    QByteArray file() const;
    /// Where the file puts each showing of the box at that time, in a world whose up axis is Y.
    QVector<QMatrix4x4> placementsAt(float seconds) const;
    /// Such as "FBX, copy beside, the copy lifted".
    QString name() const;
};

/// An OBJ file of one box, named after that object.
QByteArray objBox(const Box& box, const QByteArray& objectName = "Box",
                  const QByteArray& materialLine = {});

} // namespace test
