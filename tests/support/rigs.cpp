/*
 * Writes a box that is skinned to a single bone, with a clip that turns the bone about Z, as
 * Collada or as ASCII FBX text, and works out where the box stands at a time of that clip. The
 * Collada keys and placementAt() both take the turn from boneTurnAt(), while the FBX keys state
 * their angles from clipTurn directly, so a change to the motion has to be made in both places.
 * The ids, counts and references within each text are written by hand and have to agree with each
 * other.
 */
#include "support/rigs.h"

#include <QMatrix3x3>
#include <QQuaternion>
#include <QStringList>

#include <algorithm>

namespace test {
namespace {

/// Collada writes a matrix row by row.
QByteArray rows(const QMatrix4x4& matrix)
{
    // Nine significant digits bring a float back to the same value when the text is read.
    QStringList values;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            values.append(QString::number(matrix(row, column), 'g', 9));
    }
    return values.join(' ').toUtf8();
}

} // namespace

// The turn grows evenly with time and is held outside the clip: there is none up to 0 s, half of
// clipTurn at the middle, and the whole of it from clipSeconds on.
QMatrix4x4 Rig::boneTurnAt(float seconds)
{
    QMatrix4x4 turn;
    turn.rotate(clipTurn * std::clamp(seconds / clipSeconds, 0.f, 1.f), 0, 0, 1);
    return turn;
}

// The product reads from right to left: the mesh's own placement, the bone's turn, the armature's
// placement, then the change of up axis. The bone adds no rest matrix, because both writers leave
// it unmoved under the armature.
QMatrix4x4 Rig::placementAt(float seconds) const
{
    QMatrix4x4 up;
    // This turn takes (0, 0, 1) to (0, 1, 0), so what was up along Z is up along Y. With any other
    // upAxis the axes stay as they are.
    if (QByteArray(upAxis) == "Z_UP")
        up.rotate(-90, 1, 0, 0);
    return up * armature * boneTurnAt(seconds) * mesh;
}

QByteArray colladaRig(const Rig& rig)
{
    // Corner i has the box's max where bit 0 (x), 1 (y) or 2 (z) of i is set.
    const QByteArray quads = "0 2 3 1 4 5 7 6 0 1 5 4 2 6 7 3 0 4 6 2 1 3 7 5";
    QByteArray keys;
    // The text below has counts that are fixed to this one: 3 times, 3 interpolations and 48
    // output numbers, which are 3 matrices of 16. Another number of keys needs those changed too.
    const int keyCount = 3;
    QByteArray times;
    for (int i = 0; i < keyCount; ++i) {
        // For i of 0, 1 and 2 this is none, half and all of clipSeconds.
        const float time = Rig::clipSeconds * float(i) / (keyCount - 1);
        times += QByteArray::number(time) + ' ';
        // The channel targets the bone's whole matrix, so a key replaces it rather than adding to
        // it. The turn alone will do, as the bone's matrix in the file is the identity.
        keys += rows(Rig::boneTurnAt(time)) + ' ';
    }
    // Every corner follows the one bone fully: vcount gives each of the eight a single pair, and
    // each pair "0 0" in v picks joint 0 and weight 0, which is 1. The inverse bind matrix is the
    // armature's inverse alone, since the bone rests where the armature is. The linked copy is a
    // second node with the same controller and skeleton, 3 units along the armature's X.
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>)")
           + rig.upAxis + R"(</up_axis></asset>
  )" + colladaBoxGeometry("Column", "Column", numbers(cornerValues(Rig::column)), quads)
           + R"(
  <library_controllers><controller id="Armature_Column-skin" name="Armature">
    <skin source="#Column-mesh">
      <bind_shape_matrix>)"
           + rows(rig.mesh) + R"(</bind_shape_matrix>
      <source id="skin-joints"><Name_array id="skin-joints-array" count="1">Bone</Name_array>
        <technique_common><accessor source="#skin-joints-array" count="1" stride="1">
          <param name="JOINT" type="name"/></accessor></technique_common></source>
      <source id="skin-bind_poses"><float_array id="skin-bind_poses-array" count="16">)"
           + rows(rig.armature.inverted()) + R"(</float_array>
        <technique_common><accessor source="#skin-bind_poses-array" count="1" stride="16">
          <param name="TRANSFORM" type="float4x4"/></accessor></technique_common></source>
      <source id="skin-weights"><float_array id="skin-weights-array" count="1">1</float_array>
        <technique_common><accessor source="#skin-weights-array" count="1" stride="1">
          <param name="WEIGHT" type="float"/></accessor></technique_common></source>
      <joints><input semantic="JOINT" source="#skin-joints"/>
        <input semantic="INV_BIND_MATRIX" source="#skin-bind_poses"/></joints>
      <vertex_weights count="8"><input semantic="JOINT" source="#skin-joints" offset="0"/>
        <input semantic="WEIGHT" source="#skin-weights" offset="1"/>
        <vcount>1 1 1 1 1 1 1 1</vcount><v>0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0</v></vertex_weights>
    </skin></controller></library_controllers>
  <library_animations><animation id="Bone_pose" name="Bone_pose">
    <source id="Bone-time"><float_array id="Bone-time-array" count="3">)"
           + times + R"(</float_array>
      <technique_common><accessor source="#Bone-time-array" count="3" stride="1">
        <param name="TIME" type="float"/></accessor></technique_common></source>
    <source id="Bone-output"><float_array id="Bone-output-array" count="48">)"
           + keys + R"(</float_array>
      <technique_common><accessor source="#Bone-output-array" count="3" stride="16">
        <param name="TRANSFORM" type="float4x4"/></accessor></technique_common></source>
    <source id="Bone-interpolation"><Name_array id="Bone-interpolation-array" count="3">LINEAR LINEAR LINEAR</Name_array>
      <technique_common><accessor source="#Bone-interpolation-array" count="3" stride="1">
        <param name="INTERPOLATION" type="name"/></accessor></technique_common></source>
    <sampler id="Bone-sampler"><input semantic="INPUT" source="#Bone-time"/>
      <input semantic="OUTPUT" source="#Bone-output"/>
      <input semantic="INTERPOLATION" source="#Bone-interpolation"/></sampler>
    <channel source="#Bone-sampler" target="Armature_Bone/transform"/>
  </animation></library_animations>
  <library_visual_scenes><visual_scene id="Scene" name="Scene">
    <node id="Armature" name="Armature" type="NODE"><matrix sid="transform">)"
           + rows(rig.armature) + R"(</matrix>
      <node id="Armature_Bone" name="Bone" sid="Bone" type="JOINT">
        <matrix sid="transform">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node>
      <node id="Column" name="Column" type="NODE">
        <matrix sid="transform">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>
        <instance_controller url="#Armature_Column-skin"><skeleton>#Armature_Bone</skeleton>
        </instance_controller></node>)"
           + (rig.linkedCopy ? R"(
      <node id="Column_001" name="Column.001" type="NODE">
        <matrix sid="transform">1 0 0 3 0 1 0 0 0 0 1 0 0 0 0 1</matrix>
        <instance_controller url="#Armature_Column-skin"><skeleton>#Armature_Bone</skeleton>
        </instance_controller></node>)"
                             : "")
           + R"(
    </node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";
}

QByteArray fbxRig(const Rig& rig)
{
    // FBX writes a matrix column by column, and counts time in these ticks.
    const auto columns = [](const QMatrix4x4& matrix) {
        // Qt stores the matrix column by column too, so its values go out in the order in which
        // they lie in memory.
        QStringList values;
        for (int i = 0; i < 16; ++i)
            values.append(QString::number(matrix.constData()[i], 'g', 9));
        return values.join(',').toUtf8();
    };
    const qint64 ticksPerSecond = 46186158000;
    // The ticks of one second are already too many for 32 bits. The cast drops any fraction of a
    // second, so clipSeconds has to be a whole number for the clip to end on time.
    const QByteArray clipEnd = QByteArray::number(qint64(Rig::clipSeconds) * ticksPerSecond);

    // The armature and the mesh as a position, Euler angles in degrees and a scale.
    const auto placement = [](const QMatrix4x4& matrix) {
        // A column's length is the scale along that axis: (0, 2, 0) gives 2. Lengths are never
        // negative and know nothing of shear, so the matrix may hold only a move, a turn and
        // scales above 0.
        const QVector3D scale(matrix.column(0).toVector3D().length(),
                              matrix.column(1).toVector3D().length(),
                              matrix.column(2).toVector3D().length());
        QMatrix3x3 turn;
        for (int row = 0; row < 3; ++row) {
            // Without its scale the column has length 1, as a rotation matrix needs: (0, 2, 0)
            // becomes (0, 1, 0).
            for (int column = 0; column < 3; ++column)
                turn(row, column) = matrix(row, column) / scale[column];
        }
        // Qt's angles turn about Z, then X, then Y, but FBX turns about X, then Y, then Z. A
        // matrix turned about more than one axis would therefore come out differently in the file.
        const QVector3D angles = QQuaternion::fromRotationMatrix(turn).toEulerAngles();
        const auto triple = [](const QVector3D& v) {
            return QByteArray::number(v.x()) + ',' + QByteArray::number(v.y()) + ','
                   + QByteArray::number(v.z());
        };
        // One turn about one axis reads the same in either order of the angles.
        return "\t\tProperties70:  {\n\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", "
               "\"A\","
               + triple(matrix.column(3).toVector3D())
               + "\n\t\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\","
               + triple({angles.x(), angles.y(), angles.z()})
               + "\n\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\"," + triple(scale)
               + "\n\t\t}\n";
    };

    // Multiplied in front of the mesh's matrix, this moves the copy along the armature's X,
    // whatever turn and scale the mesh has. It matches the 3 in the Collada copy's matrix.
    QMatrix4x4 moved;
    moved.translate(3, 0, 0);
    // A polygon's last corner i is written as -i - 1, which marks its end: -2 is corner 1, so the
    // first face is 0 2 3 1. These are the same six faces as in colladaRig().
    const QByteArray polygons = "0,2,3,-2,4,5,7,-7,0,1,5,-5,2,6,7,-4,0,4,6,-3,1,3,7,-6";

    // Each connection names a child and then its parent by object number, with 0 as the scene's
    // root: geometry 1 hangs on mesh 2, mesh 2 and bone 4 on armature 3. Skin 6 belongs to the
    // geometry, and cluster 7 ties it to the bone. Curve 13 drives only d|Z of the bone's
    // rotation, so X and Y stay 0. Transform is the mesh as seen from the resting bone, where the
    // armature cancels out and rig.mesh remains, and TransformLink is that bone's place. A linked
    // copy, model 8, shares geometry 1 and with it the skin.
    return QByteArray(
               "; FBX 7.4.0 project file\n"
               "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n}\n"
               "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n"
               "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",100\n\t}\n}\n"
               "Objects:  {\n"
               "\tGeometry: 1, \"Geometry::Column\", \"Mesh\" {\n\t\tVertices: *24 {\n\t\t\ta: ")
           + numbers(cornerValues(Rig::column), ',')
           + "\n\t\t}\n\t\tPolygonVertexIndex: *24 {\n\t\t\ta: " + polygons
           + "\n\t\t}\n\t\tGeometryVersion: 124\n\t}\n"
             "\tModel: 2, \"Model::Column\", \"Mesh\" {\n\t\tVersion: 232\n"
           + placement(rig.mesh)
           + (rig.linkedCopy
                  ? "\t}\n\tModel: 8, \"Model::Column.001\", \"Mesh\" {\n\t\tVersion: 232\n"
                        + placement(moved * rig.mesh)
                  : QByteArray())
           + "\t}\n\tModel: 3, \"Model::Armature\", \"Null\" {\n\t\tVersion: 232\n"
           + placement(rig.armature)
           + "\t}\n\tModel: 4, \"Model::Bone\", \"LimbNode\" {\n\t\tVersion: 232\n\t}\n"
             "\tNodeAttribute: 5, \"NodeAttribute::Bone\", \"LimbNode\" {\n"
             "\t\tTypeFlags: \"Skeleton\"\n\t}\n"
             "\tDeformer: 6, \"Deformer::Armature\", \"Skin\" {\n\t\tVersion: 101\n\t}\n"
             "\tDeformer: 7, \"SubDeformer::Bone\", \"Cluster\" {\n\t\tVersion: 100\n"
             "\t\tIndexes: *8 {\n\t\t\ta: 0,1,2,3,4,5,6,7\n\t\t}\n"
             "\t\tWeights: *8 {\n\t\t\ta: 1,1,1,1,1,1,1,1\n\t\t}\n"
             "\t\tTransform: *16 {\n\t\t\ta: "
           + columns(rig.armature.inverted() * rig.armature * rig.mesh)
           + "\n\t\t}\n\t\tTransformLink: *16 {\n\t\t\ta: " + columns(rig.armature)
           + "\n\t\t}\n\t}\n"
             "\tAnimationStack: 10, \"AnimStack::Bone_pose\", \"\" {\n\t\tProperties70:  {\n"
             "\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\","
           + clipEnd
           + "\n\t\t}\n\t}\n"
             "\tAnimationLayer: 11, \"AnimLayer::Layer\", \"\" {\n\t}\n"
             "\tAnimationCurveNode: 12, \"AnimCurveNode::R\", \"\" {\n\t\tProperties70:  {\n"
             "\t\t\tP: \"d|X\", \"Number\", \"\", \"A\",0\n"
             "\t\t\tP: \"d|Y\", \"Number\", \"\", \"A\",0\n"
             "\t\t\tP: \"d|Z\", \"Number\", \"\", \"A\",0\n\t\t}\n\t}\n"
             "\tAnimationCurve: 13, \"AnimCurve::\", \"\" {\n\t\tDefault: 0\n\t\tKeyVer: 4008\n"
             "\t\tKeyTime: *3 {\n\t\t\ta: 0,"
           + QByteArray::number(qint64(Rig::clipSeconds / 2 * ticksPerSecond)) + ',' + clipEnd
           + "\n\t\t}\n\t\tKeyValueFloat: *3 {\n\t\t\ta: 0," + QByteArray::number(Rig::clipTurn / 2)
           + ',' + QByteArray::number(Rig::clipTurn)
           + "\n\t\t}\n\t}\n}\n"
             "Connections:  {\n"
             "\tC: \"OO\",3,0\n\tC: \"OO\",4,3\n\tC: \"OO\",5,4\n\tC: \"OO\",2,3\n"
             "\tC: \"OO\",1,2\n\tC: \"OO\",6,1\n\tC: \"OO\",7,6\n\tC: \"OO\",4,7\n"
             "\tC: \"OO\",11,10\n\tC: \"OO\",12,11\n\tC: \"OP\",12,4, \"Lcl Rotation\"\n"
             "\tC: \"OP\",13,12, \"d|Z\"\n"
           + (rig.linkedCopy ? "\tC: \"OO\",8,3\n\tC: \"OO\",1,8\n" : "") + "}\n";
}

} // namespace test
