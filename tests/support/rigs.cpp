#include "support/rigs.h"

#include <QStringList>

#include <algorithm>

namespace test {
namespace {

/// Collada writes a matrix row by row.
QByteArray rows(const QMatrix4x4& matrix)
{
    QStringList values;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            values.append(QString::number(matrix(row, column), 'g', 9));
    }
    return values.join(' ').toUtf8();
}

QByteArray columnCorners()
{
    QStringList values;
    for (int i = 0; i < 8; ++i) {
        const Box& box = Rig::column;
        values << QString::number(i & 1 ? box.max.x() : box.min.x())
               << QString::number(i & 2 ? box.max.y() : box.min.y())
               << QString::number(i & 4 ? box.max.z() : box.min.z());
    }
    return values.join(' ').toUtf8();
}

} // namespace

QMatrix4x4 Rig::boneTurnAt(float seconds)
{
    QMatrix4x4 turn;
    turn.rotate(clipTurn * std::clamp(seconds / clipSeconds, 0.f, 1.f), 0, 0, 1);
    return turn;
}

QMatrix4x4 Rig::placementAt(float seconds) const
{
    QMatrix4x4 up;
    if (QByteArray(upAxis) == "Z_UP")
        up.rotate(-90, 1, 0, 0);
    return up * armature * boneTurnAt(seconds) * mesh;
}

QByteArray colladaRig(const Rig& rig)
{
    // Corner i has the box's max where bit 0 (x), 1 (y) or 2 (z) of i is set.
    const QByteArray quads = "0 2 3 1 4 5 7 6 0 1 5 4 2 6 7 3 0 4 6 2 1 3 7 5";
    QByteArray keys;
    const int keyCount = 3;
    QByteArray times;
    for (int i = 0; i < keyCount; ++i) {
        const float time = Rig::clipSeconds * float(i) / (keyCount - 1);
        times += QByteArray::number(time) + ' ';
        keys += rows(Rig::boneTurnAt(time)) + ' ';
    }
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>)")
           + rig.upAxis + R"(</up_axis></asset>
  <library_geometries><geometry id="Column-mesh" name="Column"><mesh>
    <source id="Column-positions"><float_array id="Column-positions-array" count="24">)"
           + columnCorners() + R"(</float_array>
      <technique_common><accessor source="#Column-positions-array" count="8" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <vertices id="Column-vertices"><input semantic="POSITION" source="#Column-positions"/></vertices>
    <polylist count="6"><input semantic="VERTEX" source="#Column-vertices" offset="0"/>
      <vcount>4 4 4 4 4 4</vcount><p>)"
           + quads + R"(</p></polylist>
  </mesh></geometry></library_geometries>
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
        </instance_controller></node>
    </node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";
}

} // namespace test
