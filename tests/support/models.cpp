/*
 * Writes a box as Collada, FBX or OBJ text, and works out where it should then stand, so that a
 * test can compare the two. The formats share the numbering of corners and faces. SlidingBox and
 * LinkedBoxes first turn their settings into nodes, in colladaOf(), layoutOf() and fbxOf(); file()
 * writes those nodes and placementAt() or placementsAt() multiplies them, so a change to the nodes
 * reaches both. Placements are in metres with Y up. Names and texture paths go into the text
 * unescaped.
 */
#include "support/models.h"

#include <QStringList>

#include <algorithm>

namespace test {
namespace {

/// Corner i has the box's max where bit 0 (x), 1 (y) or 2 (z) of i is set.
QVector3D corner(const Box& box, int i)
{
    // Corner 5 is 101 in binary, so it has the max of x, the min of y and the max of z.
    return {i & 1 ? box.max.x() : box.min.x(), i & 2 ? box.max.y() : box.min.y(),
            i & 4 ? box.max.z() : box.min.z()};
}

// Corner numbers of the sides at min z, max z, min y, max y, min x and max x. Each goes round its
// side counter-clockwise as seen from outside, so that the normals point outwards; another order
// would turn a side inside out or make its edges cross.
constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

/// The times of a slide's keys: the start, halfway and the end.
constexpr float slideKeys[] = {0, BoxExtras::slideSeconds / 2, BoxExtras::slideSeconds};

/// Collada writes a matrix row by row.
QByteArray rows(const QMatrix4x4& matrix)
{
    // A translation by (1, 2, 3) thus ends up in the fourth, eighth and twelfth values: 1 0 0 1 0
    // 1 0 2 0 0 1 3 0 0 0 1.
    QVector<float> values;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            values << matrix(row, column);
    }
    return numbers(values);
}

/// A box whose faces each have the four corners of the texture space, and the material "paint".
QByteArray colladaTexturedBoxGeometry(const Box& box)
{
    // Pairs of a position and a texture coordinate, matching the offsets 0 and 1 of the inputs
    // below. The first face, 0 2 3 1, becomes "0 0 2 1 3 2 1 3".
    QByteArray indices;
    for (const auto& face : faces) {
        for (int k = 0; k < 4; ++k)
            indices += QByteArray::number(face[k]) + ' ' + QByteArray::number(k) + ' ';
    }
    // The ids begin with "box-" just as those of colladaBoxGeometry() do, because colladaBox()
    // renames that prefix to make a second mesh.
    return R"(<library_geometries><geometry id="box-mesh" name="Box"><mesh>
    <source id="box-positions"><float_array id="box-array" count="24">)"
           + numbers(cornerValues(box)) + R"(</float_array>
      <technique_common><accessor source="#box-array" count="8" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <source id="box-uvs"><float_array id="box-uv-array" count="8">0 0 1 0 1 1 0 1</float_array>
      <technique_common><accessor source="#box-uv-array" count="4" stride="2">
        <param name="S" type="float"/><param name="T" type="float"/>
      </accessor></technique_common></source>
    <vertices id="box-vertices"><input semantic="POSITION" source="#box-positions"/></vertices>
    <polylist count="6" material="paint">
      <input semantic="VERTEX" source="#box-vertices" offset="0"/>
      <input semantic="TEXCOORD" source="#box-uvs" offset="1" set="0"/>
      <vcount>4 4 4 4 4 4</vcount><p>)"
           + indices + R"(</p></polylist>
  </mesh></geometry></library_geometries>)";
}

/// The material "paint", whose diffuse colour is the picture of that file name.
QByteArray colladaPaint(const QByteArray& texture)
{
    // The picture is reached by a chain of names: the diffuse texture names the sampler, that the
    // surface, and that the image. "UVMap" has to match the bind_vertex_input that colladaBox()
    // writes, which ties it to the texture coordinates.
    return R"(
  <library_images><image id="paint-image" name="paint"><init_from>)"
           + texture + R"(</init_from></image></library_images>
  <library_effects><effect id="paint-effect"><profile_COMMON>
    <newparam sid="paint-surface"><surface type="2D"><init_from>paint-image</init_from></surface>
    </newparam>
    <newparam sid="paint-sampler"><sampler2D><source>paint-surface</source></sampler2D></newparam>
    <technique sid="common"><lambert><diffuse><texture texture="paint-sampler" texcoord="UVMap"/>
    </diffuse></lambert></technique>
  </profile_COMMON></effect></library_effects>
  <library_materials><material id="paint-material" name="paint">
    <instance_effect url="#paint-effect"/></material></library_materials>)";
}

/// The clip of a Collada node whose transform is the matrix of that sid, as suites export it: a
/// matrix at each key.
QByteArray colladaSlide(const BoxExtras& extras, const QMatrix4x4& node, const QByteArray& target)
{
    QVector<float> times;
    QByteArray keys;
    for (const float time : slideKeys) {
        times << time;
        // The animation replaces the node's matrix rather than adding to it, so each key has to
        // repeat where the node stands. Three keys of 16 values make the 48 that the source
        // states.
        keys += rows(extras.slid(node, time)) + ' ';
    }
    return R"(
  <library_animations><animation id="slide" name="Slide">
    <source id="slide-time"><float_array id="slide-time-array" count="3">)"
           + numbers(times) + R"(</float_array>
      <technique_common><accessor source="#slide-time-array" count="3" stride="1">
        <param name="TIME" type="float"/></accessor></technique_common></source>
    <source id="slide-output"><float_array id="slide-output-array" count="48">)"
           + keys + R"(</float_array>
      <technique_common><accessor source="#slide-output-array" count="3" stride="16">
        <param name="TRANSFORM" type="float4x4"/></accessor></technique_common></source>
    <source id="slide-interpolation">
      <Name_array id="slide-interpolation-array" count="3">LINEAR LINEAR LINEAR</Name_array>
      <technique_common><accessor source="#slide-interpolation-array" count="3" stride="1">
        <param name="INTERPOLATION" type="name"/></accessor></technique_common></source>
    <sampler id="slide-sampler"><input semantic="INPUT" source="#slide-time"/>
      <input semantic="OUTPUT" source="#slide-output"/>
      <input semantic="INTERPOLATION" source="#slide-interpolation"/></sampler>
    <channel source="#slide-sampler" target=")"
           + target + R"("/>
  </animation></library_animations>)";
}

/// The clip of an FBX model as suites export it: a curve for each axis of its translation, bound
/// to the model of that id.
QByteArray fbxSlide(const BoxExtras& extras, const QVector3D& translation, int model,
                    QByteArray& connections)
{
    // FBX counts time in these ticks.
    constexpr qint64 ticksPerSecond = 46186158000;
    QByteArray times;
    // Multiplied as double, since a float has too few digits for a count of ticks this large.
    for (const float time : slideKeys)
        times += QByteArray::number(qint64(double(time) * ticksPerSecond)) + ',';
    times.chop(1);

    const char* const axes[] = {"X", "Y", "Z"};
    QByteArray objects =
        "\tAnimationStack: 10, \"AnimStack::Slide\", \"\" {\n\t\tProperties70:  {\n"
        "\t\t\tP: \"LocalStop\", \"KTime\", \"Time\", \"\","
        + QByteArray::number(qint64(double(BoxExtras::slideSeconds) * ticksPerSecond))
        + "\n\t\t}\n\t}\n\tAnimationLayer: 11, \"AnimLayer::Layer\", \"\" {\n\t}\n"
          "\tAnimationCurveNode: 12, \"AnimCurveNode::T\", \"\" {\n\t\tProperties70:  {\n";
    // The values that the curves stand in for: the model's own translation, the same as in its
    // properties.
    for (int i = 0; i < 3; ++i) {
        objects += QByteArray("\t\t\tP: \"d|") + axes[i] + "\", \"Number\", \"\", \"A\","
                   + QByteArray::number(translation[i]) + '\n';
    }
    objects += "\t\t}\n\t}\n";
    // Each connection names the child first and then what it belongs to: the layer goes to the
    // stack, the curve node to the layer, and the curve node to the model's translation. They are
    // added to the caller's list, as FBX keeps them apart from the objects. The ids 10 to 15 are
    // fixed, so a file can hold one such clip.
    connections += "\tC: \"OO\",11,10\n\tC: \"OO\",12,11\n\tC: \"OP\",12,"
                   + QByteArray::number(model) + ", \"Lcl Translation\"\n";
    for (int i = 0; i < 3; ++i) {
        const QByteArray id = QByteArray::number(13 + i);
        QVector<float> values;
        for (const float time : slideKeys)
            values << translation[i] + extras.slidAt(time)[i];
        // Keys hold the whole translation, not the offset from it: a model at x = 5 that slides by
        // 2 gets 5, 6 and 7. Axes that don't move get three equal keys.
        objects += "\tAnimationCurve: " + id
                   + ", \"AnimCurve::\", \"\" {\n\t\tDefault: 0\n\t\tKeyVer: 4008\n"
                     "\t\tKeyTime: *3 {\n\t\t\ta: "
                   + times + "\n\t\t}\n\t\tKeyValueFloat: *3 {\n\t\t\ta: " + numbers(values, ',')
                   + "\n\t\t}\n\t}\n";
        connections += "\tC: \"OP\"," + id + ",12, \"d|" + axes[i] + "\"\n";
    }
    return objects;
}

/// What a box's geometry needs to be painted: each face's corners at the texture's corners, and
/// one material for all of it.
QByteArray fbxUvsAndMaterial()
{
    QByteArray uvIndices;
    // One index for each corner of each face, in the order of the geometry's PolygonVertexIndex: 6
    // times 4 makes the 24 that the array states.
    for (int face = 0; face < 6; ++face)
        uvIndices += "0,1,2,3,";
    uvIndices.chop(1);
    return "\t\tLayerElementUV: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"UVMap\"\n"
           "\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
           "\t\t\tReferenceInformationType: \"IndexToDirect\"\n"
           "\t\t\tUV: *8 {\n\t\t\t\ta: 0,0,1,0,1,1,0,1\n\t\t\t}\n"
           "\t\t\tUVIndex: *24 {\n\t\t\t\ta: "
           + uvIndices
           + "\n\t\t\t}\n\t\t}\n"
             "\t\tLayerElementMaterial: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
             "\t\t\tMappingInformationType: \"AllSame\"\n"
             "\t\t\tReferenceInformationType: \"IndexToDirect\"\n"
             "\t\t\tMaterials: *1 {\n\t\t\t\ta: 0\n\t\t\t}\n\t\t}\n"
             "\t\tLayer: 0 {\n\t\t\tVersion: 100\n"
             "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n"
             "\t\t\t\tTypedIndex: 0\n\t\t\t}\n"
             "\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementMaterial\"\n"
             "\t\t\t\tTypedIndex: 0\n\t\t\t}\n\t\t}\n";
}

/// The material "paint" (4000), and the texture (5000) of that file name that gives its diffuse
/// colour.
QByteArray fbxPaint(const QByteArray& texture)
{
    // A white diffuse colour, so that one multiplied with the texture would leave it as it is. The
    // ids are those that fbxBox() connects: the texture to the material, and the material to the
    // model.
    return "\tMaterial: 4000, \"Material::paint\", \"\" {\n\t\tVersion: 102\n"
           "\t\tShadingModel: \"phong\"\n\t\tProperties70:  {\n"
           "\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\",1,1,1\n\t\t}\n\t}\n"
           "\tTexture: 5000, \"Texture::paint\", \"\" {\n\t\tType: \"TextureVideoClip\"\n"
           "\t\tVersion: 202\n\t\tTextureName: \"Texture::paint\"\n\t\tFileName: \""
           + texture + "\"\n\t\tRelativeFilename: \"" + texture + "\"\n\t}\n";
}

} // namespace

// The corners keep their numbering after they are moved, so entry 3 is still the one with the max
// of x and y and the min of z in the box's own space.
std::vector<QVector3D> cornersOf(const Box& box, const QMatrix4x4& placement)
{
    std::vector<QVector3D> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(placement.map(corner(box, i)));
    return corners;
}

Box boundsOf(const std::vector<QVector3D>& points)
{
    // Starts inside out, so that the first point sets both ends. Without any points it stays that
    // way, with its min above its max. Coordinates have to lie within a thousand million of zero.
    Box box{QVector3D(1e9f, 1e9f, 1e9f), QVector3D(-1e9f, -1e9f, -1e9f)};
    for (const QVector3D& point : points) {
        for (int i = 0; i < 3; ++i) {
            box.min[i] = std::min(box.min[i], point[i]);
            box.max[i] = std::max(box.max[i], point[i]);
        }
    }
    return box;
}

bool isNear(const Box& a, const Box& b, float tolerance)
{
    // Compares the distance between the corners, not each axis by itself: an error of 0.1 on all
    // three axes counts as about 0.17. A tolerance of 0 matches nothing, not even equal boxes.
    return (a.min - b.min).length() < tolerance && (a.max - b.max).length() < tolerance;
}

QString describe(const Box& box)
{
    const auto text = [](const QVector3D& v) {
        return QString("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
    };
    return text(box.min) + " to " + text(box.max);
}

QVector3D BoxExtras::slidAt(float seconds) const
{
    // Without a slide there is no offset. Before the start and after the end the offset stays at
    // that of the nearest key; halfway through the clip, a slide of 2 has come to 1.
    return slide.value_or(QVector3D()) * std::clamp(seconds / slideSeconds, 0.f, 1.f);
}

QMatrix4x4 BoxExtras::slid(const QMatrix4x4& node, float seconds) const
{
    // The offset is put in front of the node's transform, so it is measured along the parent's
    // axes and in its units. A node scaled by 100 that slides by 2 moves 2 of its parent's units,
    // not 200.
    QMatrix4x4 moved;
    moved.translate(slidAt(seconds));
    return moved * node;
}

QMatrix4x4 FbxNode::matrix() const
{
    QMatrix4x4 matrix;
    // Each call multiplies on the right, so a point meets them from last to first: it is scaled,
    // turned about X, then Y, then Z, and moved at the end. That is FBX's default order for angles
    // given in degrees; another order would only agree for turns about a single axis.
    matrix.translate(translation);
    matrix.rotate(rotation.z(), 0, 0, 1);
    matrix.rotate(rotation.y(), 0, 1, 0);
    matrix.rotate(rotation.x(), 1, 0, 0);
    matrix.scale(scaling);
    return matrix;
}

QByteArray numbers(const QVector<float>& values, char separator)
{
    QStringList texts;
    // QString::number() keeps six significant digits: 0.1234567 is written as 0.123457. Expected
    // values have to allow for that rounding.
    for (const float value : values)
        texts.append(QString::number(value));
    return texts.join(separator).toUtf8();
}

QVector<float> cornerValues(const Box& box)
{
    QVector<float> values;
    for (int i = 0; i < 8; ++i) {
        // Three values for each corner, in the order of its number, so that the numbers in the
        // faces can serve as indices in the files.
        const QVector3D point = corner(box, i);
        values << point.x() << point.y() << point.z();
    }
    return values;
}

QByteArray colladaBoxGeometry(const QByteArray& id, const QByteArray& name,
                              const QByteArray& corners, const QByteArray& quads)
{
    // The id is the prefix of the ids within, so the mesh is instanced as "#" with the id and
    // "-mesh". The counts are fixed: corners has to hold 24 numbers, and quads four indices for
    // each of six faces.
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
                      const char* upAxis, const QMatrix4x4& parent, const BoxExtras& extras)
{
    // An identity matrix stands for no parent, so a parent that changes nothing can't be asked
    // for.
    const bool hasParent = !parent.isIdentity();
    QByteArray indices;
    for (const auto& face : faces) {
        for (const int i : face)
            indices += QByteArray::number(i) + ' ';
    }
    QByteArray geometries = colladaBoxGeometry("box", "Box", numbers(cornerValues(box)), indices);
    QByteArray instances = R"(<instance_geometry url="#box-mesh"/>)";
    // The geometry and its instance change together: the faces name the material "paint" as a mere
    // symbol, and the instance binds that symbol to the real material and its texture coordinates.
    if (!extras.texture.isEmpty()) {
        geometries = colladaTexturedBoxGeometry(box) + colladaPaint(extras.texture);
        instances = R"(<instance_geometry url="#box-mesh"><bind_material><technique_common>
        <instance_material symbol="paint" target="#paint-material">
          <bind_vertex_input semantic="UVMap" input_semantic="TEXCOORD" input_set="0"/>
        </instance_material></technique_common></bind_material></instance_geometry>)";
    }
    if (extras.secondMesh) {
        const int end = geometries.indexOf("</library_geometries>");
        const int start = geometries.indexOf("<geometry ");
        // Copies the geometry element in front of the closing tag, with "box-" turned to "lid-" in
        // its ids and references, since ids must be unique in the file. The name "Box" has no such
        // prefix and stays. This comes after the texture is dealt with, so that the copy is made
        // of the geometry that is really used.
        geometries.insert(end, geometries.mid(start, end - start).replace("box-", "lid-"));
        instances += R"(<instance_geometry url="#lid-mesh"/>)";
    }
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="unit" meter=")"
           + QByteArray::number(metresPerUnit) + R"("/><up_axis>)" + upAxis + R"(</up_axis></asset>
  )" + geometries
           + (extras.slide ? colladaSlide(extras, node, "Column/transform") : QByteArray()) + R"(
  <library_visual_scenes><visual_scene id="scene" name="Scene">
    )"
           + (hasParent ? R"(<node id="Parent" name="Parent" type="NODE"><matrix sid="transform">)"
                              + rows(parent) + "</matrix>\n"
                        : QByteArray())
           + R"(<node id="Column" name="Column" type="NODE"><matrix sid="transform">)" + rows(node)
           + R"(</matrix>
      )" + instances
           + "</node>" + (hasParent ? "</node>" : "") + R"(
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

QByteArray colladaWithoutMesh(bool withLightAndCamera)
{
    // The library and the nodes below are left out together, because the nodes refer to the light
    // and the camera by their ids. The node "Empty" is written either way, so the scene has a node
    // but no geometry.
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

namespace {

QByteArray fbxTriple(const QVector3D& v)
{
    return numbers({v.x(), v.y(), v.z()}).replace(' ', ',');
}

// The id has to differ between the geometries of a file, since connections find an object by its
// id alone.
QByteArray fbxGeometry(const Box& box, int id, const char* name)
{
    QByteArray indices;
    for (const auto& face : faces) {
        // FBX marks the last corner of a polygon by storing it as its negative less one, which
        // keeps corner 0 distinct. The face 0 2 3 1 is written as 0,2,3,-2.
        for (int k = 0; k < 4; ++k)
            indices += QByteArray::number(k == 3 ? -face[k] - 1 : face[k]) + ',';
    }
    indices.chop(1);
    return "\tGeometry: " + QByteArray::number(id) + ", \"Geometry::" + name
           + "\", \"Mesh\" {\n\t\tVertices: *24 {\n\t\t\ta: "
           + numbers(cornerValues(box)).replace(' ', ',')
           + "\n\t\t}\n\t\tPolygonVertexIndex: *24 {\n\t\t\ta: " + indices
           + "\n\t\t}\n\t\tGeometryVersion: 124\n\t}\n";
}

// The kind is "Mesh" for a model that has geometry and "Null" for one that only carries a
// transform to its children.
QByteArray fbxModel(int id, const char* name, const char* kind, const FbxNode& placement)
{
    return "\tModel: " + QByteArray::number(id) + ", \"Model::" + name + "\", \"" + kind
           + "\" {\n\t\tVersion: 232\n\t\tProperties70:  {\n"
             "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\","
           + fbxTriple(placement.translation)
           + "\n\t\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\","
           + fbxTriple(placement.rotation)
           + "\n\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\","
           + fbxTriple(placement.scaling) + "\n\t\t}\n\t}\n";
}

/// The whole file around its objects and their connections.
QByteArray fbxFile(double centimetresPerUnit, int upAxis, const QByteArray& objects,
                   const QByteArray& connections)
{
    // The other two axes follow from the up axis as the usual exporters write them.
    const int frontAxis = upAxis == 2 ? 1 : 2;
    const int frontSign = upAxis == 2 ? -1 : 1;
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
           + "\t}\n}\nObjects:  {\n" + objects + "}\nConnections:  {\n" + connections + "}\n";
}

} // namespace

QByteArray fbxBox(const Box& box, const FbxNode& node, double centimetresPerUnit, int upAxis,
                  const std::optional<FbxNode>& parent, const BoxExtras& extras)
{
    // The ids are 1000 for the geometry, 2000 for its model, 3000 for the parent, and 0 for the
    // scene's root, which has no object of its own. The model hangs from the parent if there is
    // one, and else from the root.
    QByteArray connections = "\tC: \"OO\",2000," + QByteArray(parent ? "3000" : "0")
                             + "\n\tC: \"OO\",1000,2000\n" + (parent ? "\tC: \"OO\",3000,0\n" : "");
    QByteArray objects = fbxGeometry(box, 1000, "Box") + fbxModel(2000, "Column", "Mesh", node)
                         + (parent ? fbxModel(3000, "Parent", "Null", *parent) : QByteArray());
    if (extras.secondMesh) {
        objects += fbxGeometry(box, 1001, "Lid");
        connections += "\tC: \"OO\",1001,2000\n";
    }
    if (!extras.texture.isEmpty()) {
        // This finds the first geometry in the text, which is the box even when a lid follows, so
        // only the box gets texture coordinates.
        objects.insert(objects.indexOf("\t\tGeometryVersion"), fbxUvsAndMaterial());
        objects += fbxPaint(extras.texture);
        connections += "\tC: \"OO\",4000,2000\n\tC: \"OP\",5000,4000, \"DiffuseColor\"\n";
    }
    // The clip starts from the model's own translation and is bound to the model, not to its
    // parent.
    if (extras.slide)
        objects += fbxSlide(extras, node.translation, 2000, connections);
    return fbxFile(centimetresPerUnit, upAxis, objects, connections);
}

QByteArray objBox(const Box& box, const QByteArray& objectName, const QByteArray& materialLine)
{
    // The material line goes in as it is given, so it has to bring its own line break unless it is
    // empty.
    QByteArray text = materialLine + "o " + objectName + "\n";
    for (int i = 0; i < 8; ++i) {
        const QVector3D point = corner(box, i);
        text += "v " + numbers({point.x(), point.y(), point.z()}) + "\n";
    }
    for (const auto& uv : {"0 0", "1 0", "1 1", "0 1"})
        text += QByteArray("vt ") + uv + "\n";
    for (const auto& face : faces) {
        text += "f";
        // OBJ counts from 1, and a corner is written as position/texture coordinate. The face 0 2
        // 3 1 becomes "f 1/1 3/2 4/3 2/4".
        for (int k = 0; k < 4; ++k)
            text += ' ' + QByteArray::number(face[k] + 1) + '/' + QByteArray::number(k + 1);
        text += "\n";
    }
    return text;
}

namespace {

/// What SlidingBox's files hold: the file's unit and axes, the parent, and the box's own node.
struct SlidingBoxFile
{
    // Turns Z up into Y up, taking (x, y, z) to (x, z, -y). The file only states its axis as Z_UP,
    // so this matrix serves placementAt() and isn't written as a node.
    QMatrix4x4 root;
    QMatrix4x4 parent;
    QMatrix4x4 node;
    BoxExtras extras;
};

SlidingBoxFile colladaOf(const SlidingBox& sliding)
{
    SlidingBoxFile file;
    file.root.rotate(-90, 1, 0, 0);
    // Lifts the box until its underside is at height 0. If the box begins at z = -1, the node
    // stands at z = 1.
    file.node.translate(0, 0, -SlidingBox::box.min.z());
    switch (sliding.parent) {
    case SlidingBox::Parent::None:
        break;
    case SlidingBox::Parent::Moved:
        file.parent.translate(0, 0, 1);
        break;
    case SlidingBox::Parent::Scaled:
        file.parent.scale(2);
        break;
    case SlidingBox::Parent::Stretched:
        // A stretch along one axis above a turn by 45 degrees gives a shear, which no single
        // translation, rotation and scale can express. The two nodes can't be merged into one such
        // transform without changing the shape.
        file.parent.scale(1, 3, 1);
        file.node.rotate(45, 0, 0, 1);
        break;
    case SlidingBox::Parent::Mirrored:
        // A negative scale along one axis also reverses the winding of the faces.
        file.parent.scale(-1, 1, 1);
        break;
    }
    // Tests whether a slide is set, not whether it is zero: a slide of 0 still gives a clip, with
    // its keys all where the box stands.
    if (sliding.slide)
        file.extras.slide = QVector3D(*sliding.slide, 0, 0);
    file.extras.secondMesh = sliding.secondMesh;
    return file;
}

/// With the suite's default settings, the file is in centimetres with Y up, and the top node
/// turns and scales the suite's space into that.
struct SlidingBoxFbx
{
    FbxNode node;
    std::optional<FbxNode> parent;
    BoxExtras extras;
};

SlidingBoxFbx fbxOf(const SlidingBox& sliding)
{
    const float centimetres = 100;
    // Turns the suite's Z up into Y up, and makes 100 centimetres of each metre. fbxBox() is told
    // that the file is in centimetres with Y up, so the three have to agree.
    const FbxNode top{{}, {-90, 0, 0}, {centimetres, centimetres, centimetres}};
    SlidingBoxFbx file;
    if (sliding.slide)
        file.extras.slide = QVector3D(*sliding.slide, 0, 0);
    file.extras.secondMesh = sliding.secondMesh;
    // The cases have to give the same placements as those in colladaOf(), told in FBX's terms: a
    // parent moved up by 1 in Z there is moved by 100 in Y here.
    switch (sliding.parent) {
    case SlidingBox::Parent::None:
        file.node = top;
        file.node.translation = {0, -SlidingBox::box.min.z() * centimetres, 0};
        // The node is itself at the top, so its translation is in centimetres and the slide has to
        // be too. The slide runs along X, which the turn about X leaves alone, so only its length
        // changes.
        if (file.extras.slide)
            *file.extras.slide *= centimetres;
        // Returns here because the translation set after the switch is in metres and would replace
        // the one in centimetres.
        return file;
    case SlidingBox::Parent::Moved:
        file.parent = top;
        file.parent->translation = {0, centimetres, 0};
        break;
    case SlidingBox::Parent::Scaled:
        file.parent = top;
        file.parent->scaling *= 2;
        break;
    case SlidingBox::Parent::Stretched:
        file.parent = top;
        // Scaling comes before the turn, so index 1 is still the suite's Y, as in the Collada
        // file.
        file.parent->scaling[1] *= 3;
        file.node.rotation = {0, 0, 45};
        break;
    case SlidingBox::Parent::Mirrored:
        file.parent = top;
        file.parent->scaling[0] *= -1;
        break;
    }
    // Below the top node, in the suite's metres and axes.
    file.node.translation = {0, 0, -SlidingBox::box.min.z()};
    return file;
}

} // namespace

QByteArray SlidingBox::file() const
{
    // A format other than "dae" is written as FBX. placementAt() and name() choose in the same
    // way.
    if (format == "dae") {
        const SlidingBoxFile file = colladaOf(*this);
        return colladaBox(box, file.node, 1, "Z_UP", file.parent, file.extras);
    }
    const SlidingBoxFbx file = fbxOf(*this);
    return fbxBox(box, file.node, 1, 1, file.parent, file.extras);
}

QMatrix4x4 SlidingBox::placementAt(float seconds) const
{
    if (format == "dae") {
        const SlidingBoxFile file = colladaOf(*this);
        return file.root * file.parent * file.extras.slid(file.node, seconds);
    }
    const SlidingBoxFbx file = fbxOf(*this);
    QMatrix4x4 metres;
    // Takes the file's centimetres to metres. For a box without a parent, this 0.01 and the node's
    // scale of 100 cancel out. There is no turn to Y up here, as the top node already holds it.
    metres.scale(0.01f);
    return metres * (file.parent ? file.parent->matrix() : QMatrix4x4())
           * file.extras.slid(file.node.matrix(), seconds);
}

QString SlidingBox::name() const
{
    // Looked up by the number of the enumerator, so the order has to be that of
    // SlidingBox::Parent.
    const char* const parents[] = {"no parent", "moved parent", "scaled parent", "stretched parent",
                                   "mirrored parent"};
    QString name = QString("%1, %2, %3")
                       .arg(format == "dae" ? "Collada" : "FBX", parents[int(parent)],
                            secondMesh ? "two meshes" : "one mesh");
    // True only for a slide that is set and is zero; an unset one compares unequal to 0.
    if (slide == 0.f)
        name += ", keyed where it stands";
    return name;
}

namespace {

/// Where a LinkedBoxes file puts its objects, in the suite's metres and axes: the object, and the
/// copy under its parent.
struct LinkedBoxesLayout
{
    QMatrix4x4 first;
    // Unset when there is no second node. That includes the object shown twice, which is two
    // instances within one node.
    std::optional<QMatrix4x4> copy;
    // Stays the identity for a copy that has no parent, and then no parent node is written.
    QMatrix4x4 copyParent;
    BoxExtras firstExtras;
    BoxExtras copyExtras;
};

LinkedBoxesLayout layoutOf(const LinkedBoxes& boxes)
{
    using Copy = LinkedBoxes::Copy;
    LinkedBoxesLayout layout;
    switch (boxes.copy) {
    case Copy::None:
    case Copy::Twice:
        break;
    case Copy::Beside:
        layout.copy.emplace().translate(LinkedBoxes::apart, 0, 0);
        break;
    case Copy::Stretched:
        layout.copyParent.translate(LinkedBoxes::apart, 0, 0);
        layout.copyParent.scale(1, 3, 1);
        layout.copy.emplace().rotate(45, 0, 0, 1);
        break;
    case Copy::Skewed:
        layout.copyParent.translate(LinkedBoxes::apart, 0, 0);
        // Makes x grow by half of z: a point at z = 2 moves by 1 along X. A matrix can hold such a
        // skew, but a translation, rotation and scale can't.
        layout.copyParent(0, 2) = 0.5f;
        layout.copy.emplace().rotate(30, 0, 0, 1);
        break;
    }
    const QVector3D lift(0, 0, LinkedBoxes::lift);
    // A clip moves either the object or the copy, so at most one of the two slides is set. The
    // lift is along Z, in metres.
    if (boxes.clip == LinkedBoxes::Clip::First)
        layout.firstExtras.slide = lift;
    if (boxes.clip == LinkedBoxes::Clip::Copy)
        layout.copyExtras.slide = lift;
    return layout;
}

QByteArray colladaLinkedBoxes(const LinkedBoxes& boxes)
{
    const LinkedBoxesLayout layout = layoutOf(boxes);
    QByteArray indices;
    for (const auto& face : faces) {
        for (const int i : face)
            indices += QByteArray::number(i) + ' ';
    }
    const QByteArray instance = R"(<instance_geometry url="#box-mesh"/>)";
    // The content may be an instance or another whole node, which is how the copy is nested in its
    // parent. The matrix has the sid "transform", which the targets of the clips below name after
    // the node's id.
    const auto node = [&](const char* id, const char* name, const QMatrix4x4& matrix,
                          const QByteArray& content) {
        return QByteArray("<node id=\"") + id + "\" name=\"" + name
               + R"(" type="NODE"><matrix sid="transform">)" + rows(matrix) + "</matrix>" + content
               + "</node>";
    };
    // The nodes refer to one and the same geometry, so the mesh is stored once however often it is
    // shown.
    QByteArray nodes =
        node("Cube", "Cube", layout.first,
             boxes.copy == LinkedBoxes::Copy::Twice ? instance + instance : instance);
    if (layout.copy) {
        const QByteArray copy = node("Cube_001", "Cube.001", *layout.copy, instance);
        nodes +=
            "\n    "
            + (layout.copyParent.isIdentity() ? copy
                                              : node("Parent", "Parent", layout.copyParent, copy));
    }
    QByteArray clip;
    if (layout.firstExtras.slide)
        clip = colladaSlide(layout.firstExtras, layout.first, "Cube/transform");
    // A clip for the copy needs a copy with its own node: beside, stretched or skewed.
    if (layout.copyExtras.slide)
        clip = colladaSlide(layout.copyExtras, *layout.copy, "Cube_001/transform");
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Z_UP</up_axis></asset>
  )" + colladaBoxGeometry("box", "Cube", numbers(cornerValues(LinkedBoxes::box)), indices)
           + clip + R"(
  <library_visual_scenes><visual_scene id="scene" name="Scene">
    )" + nodes
           + R"(
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

/// The FBX nodes of a LinkedBoxes file: with the suite's default settings, the file is in
/// centimetres with Y up, and each top node turns and scales the suite's space into that.
struct LinkedBoxesFbx
{
    FbxNode first;
    std::optional<FbxNode> copy;
    std::optional<FbxNode> copyParent;
    BoxExtras firstExtras;
    BoxExtras copyExtras;
};

LinkedBoxesFbx fbxOf(const LinkedBoxes& boxes)
{
    using Copy = LinkedBoxes::Copy;
    const float centimetres = 100;
    const FbxNode top{{}, {-90, 0, 0}, {centimetres, centimetres, centimetres}};
    LinkedBoxesFbx file;
    file.first = top;
    // Along the parent's axes, in its units: centimetres with Y up at the top.
    const QVector3D lift(0, LinkedBoxes::lift * centimetres, 0);
    if (boxes.clip == LinkedBoxes::Clip::First)
        file.firstExtras.slide = lift;
    switch (boxes.copy) {
    case Copy::None:
        break;
    case Copy::Beside:
        file.copy = top;
        file.copy->translation = {LinkedBoxes::apart * centimetres, 0, 0};
        if (boxes.clip == LinkedBoxes::Clip::Copy)
            file.copyExtras.slide = lift;
        break;
    case Copy::Stretched:
        file.copyParent = top;
        file.copyParent->translation = {LinkedBoxes::apart * centimetres, 0, 0};
        file.copyParent->scaling[1] *= 3;
        // Only turned, because the parent above it already converts the axes and units. Its offset
        // from the first object is in the parent's translation.
        file.copy = FbxNode{{}, {0, 0, 45}};
        // Below the top node, in the suite's metres and axes.
        if (boxes.clip == LinkedBoxes::Clip::Copy)
            file.copyExtras.slide = QVector3D(0, 0, LinkedBoxes::lift);
        break;
    case Copy::Skewed:
    case Copy::Twice:
        // FBX can't state them.
        Q_ASSERT(false);
        break;
    }
    return file;
}

QByteArray fbxLinkedBoxes(const LinkedBoxes& boxes)
{
    const LinkedBoxesFbx file = fbxOf(boxes);
    QByteArray objects =
        fbxGeometry(LinkedBoxes::box, 1000, "Cube") + fbxModel(2000, "Cube", "Mesh", file.first);
    QByteArray connections = "\tC: \"OO\",2000,0\n\tC: \"OO\",1000,2000\n";
    if (file.copy) {
        objects += fbxModel(2001, "Cube.001", "Mesh", *file.copy);
        // Connecting geometry 1000 to a second model is what makes the mesh shared, in place of
        // writing it again.
        connections += "\tC: \"OO\",1000,2001\n";
        if (file.copyParent) {
            objects += fbxModel(3000, "Stretch", "Null", *file.copyParent);
            connections += "\tC: \"OO\",2001,3000\n\tC: \"OO\",3000,0\n";
        } else {
            connections += "\tC: \"OO\",2001,0\n";
        }
    }
    // The two clips would use the same ids, but only one of the slides can be set, as both follow
    // from the one clip setting.
    if (file.firstExtras.slide)
        objects += fbxSlide(file.firstExtras, file.first.translation, 2000, connections);
    if (file.copyExtras.slide)
        objects += fbxSlide(file.copyExtras, file.copy->translation, 2001, connections);
    return fbxFile(1, 1, objects, connections);
}

} // namespace

QByteArray LinkedBoxes::file() const
{
    return format == "dae" ? colladaLinkedBoxes(*this) : fbxLinkedBoxes(*this);
}

// The first object comes first and the copy, if there is one, after it. The nodes come from the
// same functions that file() uses, so the placements follow what the file states.
QVector<QMatrix4x4> LinkedBoxes::placementsAt(float seconds) const
{
    QVector<QMatrix4x4> placements;
    if (format == "dae") {
        const LinkedBoxesLayout layout = layoutOf(*this);
        QMatrix4x4 root;
        root.rotate(-90, 1, 0, 0);
        placements << root * layout.firstExtras.slid(layout.first, seconds);
        // Both instances are in one node, so they stand at the same place and are listed as two
        // equal placements.
        if (copy == Copy::Twice)
            placements << placements.first();
        if (layout.copy)
            placements << root * layout.copyParent * layout.copyExtras.slid(*layout.copy, seconds);
        return placements;
    }
    const LinkedBoxesFbx file = fbxOf(*this);
    QMatrix4x4 metres;
    metres.scale(0.01f);
    placements << metres * file.firstExtras.slid(file.first.matrix(), seconds);
    if (file.copy) {
        // The slide is applied below the parent, so the parent's turn and stretch act on it as
        // well. Without a parent, it is already in the file's own axes and centimetres.
        placements << metres * (file.copyParent ? file.copyParent->matrix() : QMatrix4x4())
                          * file.copyExtras.slid(file.copy->matrix(), seconds);
    }
    return placements;
}

QString LinkedBoxes::name() const
{
    // Both lists are looked up by the enumerators' numbers and have to keep the order of
    // LinkedBoxes::Copy and LinkedBoxes::Clip.
    const char* const copies[] = {"alone", "copy beside", "copy under a stretched parent",
                                  "skewed copy", "shown twice"};
    const char* const clips[] = {"still", "the object lifted", "the copy lifted"};
    return QString("%1, %2, %3")
        .arg(format == "dae" ? "Collada" : "FBX", copies[int(copy)], clips[int(clip)]);
}

} // namespace test
