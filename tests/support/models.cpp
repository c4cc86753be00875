#include "support/models.h"

#include <QStringList>

namespace test {
namespace {

/// Corner i has the box's max where bit 0 (x), 1 (y) or 2 (z) of i is set.
QVector3D corner(const Box& box, int i)
{
    return {i & 1 ? box.max.x() : box.min.x(), i & 2 ? box.max.y() : box.min.y(),
            i & 4 ? box.max.z() : box.min.z()};
}

constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

} // namespace

QByteArray numbers(const QVector<float>& values, char separator)
{
    QStringList texts;
    for (const float value : values)
        texts.append(QString::number(value));
    return texts.join(separator).toUtf8();
}

QVector<float> cornerValues(const Box& box)
{
    QVector<float> values;
    for (int i = 0; i < 8; ++i) {
        const QVector3D point = corner(box, i);
        values << point.x() << point.y() << point.z();
    }
    return values;
}

QByteArray colladaBoxGeometry(const QByteArray& id, const QByteArray& name,
                              const QByteArray& corners, const QByteArray& quads)
{
    return R"(<library_geometries><geometry id=")" + id + R"(-mesh" name=")" + name + R"("><mesh>
    <source id=")"
           + id + R"(-positions"><float_array id=")" + id + R"(-array" count="24">)" + corners
           + R"(</float_array>
      <technique_common><accessor source="#)"
           + id + R"(-array" count="8" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <vertices id=")"
           + id + R"(-vertices"><input semantic="POSITION" source="#)" + id
           + R"(-positions"/></vertices>
    <polylist count="6"><input semantic="VERTEX" source="#)"
           + id + R"(-vertices" offset="0"/>
      <vcount>4 4 4 4 4 4</vcount><p>)"
           + quads + R"(</p></polylist>
  </mesh></geometry></library_geometries>)";
}

QByteArray colladaBox(const Box& box, const QMatrix4x4& node, double metresPerUnit,
                      const char* upAxis, const QMatrix4x4& parent)
{
    const auto matrix = [](const QMatrix4x4& m) {
        QVector<float> values;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                values << m(row, column);
        }
        return numbers(values);
    };
    const bool hasParent = !parent.isIdentity();
    QByteArray indices;
    for (const auto& face : faces) {
        for (const int i : face)
            indices += QByteArray::number(i) + ' ';
    }
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="unit" meter=")"
           + QByteArray::number(metresPerUnit) + R"("/><up_axis>)" + upAxis + R"(</up_axis></asset>
  )" + colladaBoxGeometry("box", "Box", numbers(cornerValues(box)), indices)
           + R"(
  <library_visual_scenes><visual_scene id="scene" name="Scene">
    )"
           + (hasParent ? R"(<node id="Parent" name="Parent" type="NODE"><matrix sid="transform">)"
                              + matrix(parent) + "</matrix>\n"
                        : QByteArray())
           + R"(<node id="Column" name="Column" type="NODE"><matrix sid="transform">)"
           + matrix(node) + R"(</matrix>
      <instance_geometry url="#box-mesh"/></node>)"
           + (hasParent ? "</node>" : "") + R"(
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

QByteArray colladaWithoutMesh(bool withLightAndCamera)
{
    const QByteArray library = R"(
  <library_lights><light id="sun" name="Sun"><technique_common>
    <directional><color>1 1 1</color></directional></technique_common></light></library_lights>
  <library_cameras><camera id="camera" name="Camera"><optics><technique_common><perspective>
    <yfov>40</yfov><aspect_ratio>1.5</aspect_ratio><znear>0.1</znear><zfar>100</zfar>
  </perspective></technique_common></optics></camera></library_cameras>)";
    const QByteArray nodes = R"(
    <node id="Sun" name="Sun" type="NODE"><translate>0 5 0</translate>
      <instance_light url="#sun"/></node>
    <node id="Camera" name="Camera" type="NODE"><translate>3 2 9</translate>
      <instance_camera url="#camera"/></node>)";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>)"
           + (withLightAndCamera ? library : QByteArray()) + R"(
  <library_visual_scenes><visual_scene id="scene" name="Scene">)"
           + (withLightAndCamera ? nodes : QByteArray()) + R"(
    <node id="Empty" name="Empty" type="NODE"><translate>1 0 0</translate></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

QByteArray fbxBox(const Box& box, const FbxNode& node, double centimetresPerUnit, int upAxis,
                  const std::optional<FbxNode>& parent)
{
    // The other two axes follow from the up axis as the usual exporters write them.
    const int frontAxis = upAxis == 2 ? 1 : 2;
    const int frontSign = upAxis == 2 ? -1 : 1;
    QByteArray indices;
    for (const auto& face : faces) {
        for (int k = 0; k < 4; ++k)
            indices += QByteArray::number(k == 3 ? -face[k] - 1 : face[k]) + ',';
    }
    indices.chop(1);
    const auto triple = [](const QVector3D& v) {
        return numbers({v.x(), v.y(), v.z()}).replace(' ', ',');
    };
    const auto model = [&](int id, const char* name, const char* kind, const FbxNode& placement) {
        return "\tModel: " + QByteArray::number(id) + ", \"Model::" + name + "\", \"" + kind
               + "\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n"
                 "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\","
               + triple(placement.translation)
               + "\n\t\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\","
               + triple(placement.rotation)
               + "\n\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\","
               + triple(placement.scaling) + "\n\t\t}\n\t}\n";
    };
    const auto setting = [](const char* name, const char* type, const QByteArray& value) {
        return QByteArray("\t\tP: \"") + name + "\", \"" + type + "\", \"\", \"\"," + value + "\n";
    };
    return "; FBX 7.4.0 project file\n"
           "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n}\n"
           "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n"
           + setting("UpAxis", "int", QByteArray::number(upAxis))
           + setting("UpAxisSign", "int", "1")
           + setting("FrontAxis", "int", QByteArray::number(frontAxis))
           + setting("FrontAxisSign", "int", QByteArray::number(frontSign))
           + setting("CoordAxis", "int", "0") + setting("CoordAxisSign", "int", "1")
           + setting("UnitScaleFactor", "double", QByteArray::number(centimetresPerUnit))
           + "\t}\n}\nObjects:  {\n"
             "\tGeometry: 1000, \"Geometry::Box\", \"Mesh\" {\n\t\tVertices: *24 {\n\t\t\ta: "
           + numbers(cornerValues(box)).replace(' ', ',')
           + "\n\t\t}\n\t\tPolygonVertexIndex: *24 {\n\t\t\ta: " + indices
           + "\n\t\t}\n\t\tGeometryVersion: 124\n\t}\n" + model(2000, "Column", "Mesh", node)
           + (parent ? model(3000, "Parent", "Null", *parent) : QByteArray())
           + "}\nConnections:  {\n\tC: \"OO\",2000," + (parent ? "3000" : "0")
           + "\n\tC: \"OO\",1000,2000\n" + (parent ? "\tC: \"OO\",3000,0\n" : "") + "}\n";
}

QByteArray objBox(const Box& box, const QByteArray& objectName, const QByteArray& materialLine)
{
    QByteArray text = materialLine + "o " + objectName + "\n";
    for (int i = 0; i < 8; ++i) {
        const QVector3D point = corner(box, i);
        text += "v " + numbers({point.x(), point.y(), point.z()}) + "\n";
    }
    for (const auto& uv : {"0 0", "1 0", "1 1", "0 1"})
        text += QByteArray("vt ") + uv + "\n";
    for (const auto& face : faces) {
        text += "f";
        for (int k = 0; k < 4; ++k)
            text += ' ' + QByteArray::number(face[k] + 1) + '/' + QByteArray::number(k + 1);
        text += "\n";
    }
    return text;
}

} // namespace test
