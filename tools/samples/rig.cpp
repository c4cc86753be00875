/*
 * Turns a rig into a COLLADA document with its meshes, skin weights, bones and one animation clip.
 * `ColladaWriter` first lists the bone names and reduces every skin to a `Vertices`, and then
 * `write` puts out the sections. The geometry and the controller of a skin read the same
 * `Vertices`, so a vertex has the same index in both. Bones are referred to by their place in the
 * rig's list, which joints, inverse binds and influences share. Sections find each other by ids
 * built from the names of skins and bones, so an id changed in one place has to change in all.
 */
#include "samples/rig.h"

#include "core/transform.h"

#include <QXmlStreamWriter>

#include <cmath>

namespace art {
namespace {

// Rounds to four decimals, which keeps the file short and also decides which corners `Vertices`
// takes for the same: 0.50001 and 0.5 both become "0.5".
QString numbers(const std::vector<float>& values)
{
    QStringList texts;
    for (const float value : values) // Adding zero turns "-0" into "0".
        texts += QString::number(std::round(value * 1e4) / 1e4 + 0.0);
    return texts.join(' ');
}

QString numbers(const QVector3D& vector)
{
    return numbers(std::vector{vector.x(), vector.y(), vector.z()});
}

// Places a bone at `position`, moved, turned and scaled by `motion`. The plain offsets and the
// bind shape matrix leave `motion` out, so they rely on a default `Motion` that changes nothing.
QString matrix(const QVector3D& position, const Motion& motion = {})
{
    const ovra::Transform transform{position + motion.shift,
                                    QQuaternion::fromEulerAngles(motion.turn), motion.scale};
    std::vector<float> rows(16);
    // `copyDataTo` writes row by row, the order in which COLLADA reads a matrix. `constData` would
    // give the columns and put the shift into the last row.
    transform.toMatrix().copyDataTo(rows.data());
    return numbers(rows);
}

/// A skin's vertices, each listed once, as the texts that the file holds.
struct Vertices
{
    Vertices(const Rig::Skin& skin, const QStringList& boneNames)
    {
        for (const Rig::Part& part : skin.parts) {
            // Begins anew for each part, because weights belong to the part. Corners of two parts
            // at the same place stay separate vertices and can follow different bones.
            QHash<QString, int> known;
            for (const Vertex& corner : part.shape.corners()) {
                const QString identity = numbers(corner.position) + ' ' + numbers(corner.normal);
                if (!known.contains(identity)) {
                    // The new vertex gets the number of those already listed, so this has to come
                    // before `add` makes the list longer.
                    known.insert(identity, positions.size());
                    add(corner, part.weightsAt(corner.position), boneNames);
                }
                corners += QString::number(known[identity]);
            }
        }
    }

    void add(const Vertex& vertex, const Weights& shares, const QStringList& boneNames)
    {
        positions += numbers(vertex.position);
        normals += numbers(vertex.normal);
        // A vertex that follows two bones by 0.25 and 0.75 adds a count of 2 and two pairs of bone
        // index and weight index. If both weights are new to an empty list, the pairs end in 0 and
        // 1. A later vertex with a weight of 0.25 points at entry 0 again. Every bone named in the
        // shares has to be in `boneNames`, as `indexOf` gives -1 for others.
        influenceCounts += QString::number(shares.size());
        for (auto share = shares.begin(); share != shares.end(); ++share) {
            const QString weight = numbers(std::vector{share.value()});
            if (!weights.contains(weight))
                weights += weight;
            influences +=
                QString("%1 %2").arg(boneNames.indexOf(share.key())).arg(weights.indexOf(weight));
        }
    }

    // `positions`, `normals` and `influenceCounts` run in step, with one entry per vertex.
    // `corners` has three entries per triangle, `weights` one per distinct weight, and
    // `influences` one pair per bone of each vertex, in vertex order.
    QStringList positions, normals, corners, weights, influenceCounts, influences;
};

class ColladaWriter
{
public:
    // The writer keeps a reference to the rig and a pointer to the output, so both must outlive
    // it. The bone names are complete before the first `Vertices` looks them up. Skin names must
    // differ, since `emplace` would keep only the first of two.
    ColladaWriter(const Rig& rig, QByteArray* output) : m_rig(rig), m_xml(output)
    {
        for (const Rig::Bone& bone : rig.bones)
            m_boneNames += bone.name;
        for (const Rig::Skin& skin : rig.skins)
            m_vertices.emplace(skin.name, Vertices(skin, m_boneNames));
    }

    void write()
    {
        m_xml.setAutoFormatting(true);
        m_xml.writeStartDocument();
        open("COLLADA",
             {{"xmlns", "http://www.collada.org/2005/11/COLLADASchema"}, {"version", "1.4.1"}});
        open("asset");
        leaf("up_axis", {}, "Y_UP");
        close();

        writeLibrary("library_effects", &ColladaWriter::writeEffect);
        writeLibrary("library_materials", &ColladaWriter::writeMaterial);
        writeLibrary("library_geometries", &ColladaWriter::writeGeometry);
        writeLibrary("library_controllers", &ColladaWriter::writeController);
        writeClip();
        writeScene();
        // Also closes the root element, which is why `write` has no `close` for it.
        m_xml.writeEndDocument();
    }

private:
    using Attributes = std::initializer_list<std::pair<const char*, QString>>;

    void open(const char* tag, Attributes attributes = {})
    {
        m_xml.writeStartElement(tag);
        for (const auto& [name, value] : attributes)
            m_xml.writeAttribute(name, value);
    }

    // `levels` has to match the number of elements opened since; nothing checks it, and a wrong
    // count would nest the following sections wrongly.
    void close(int levels = 1)
    {
        while (levels-- > 0)
            m_xml.writeEndElement();
    }

    void leaf(const char* tag, Attributes attributes, const QString& text = {})
    {
        open(tag, attributes);
        if (!text.isEmpty())
            m_xml.writeCharacters(text);
        close();
    }

    void input(const char* semantic, const QString& id)
    {
        leaf("input", {{"semantic", semantic}, {"source", '#' + id}});
    }

    // `offset` tells which number of each index group belongs to this input. With joints at 0 and
    // weights at 1, the list is read in pairs.
    void indexedInput(const char* semantic, const QString& id, int offset)
    {
        leaf("input",
             {{"semantic", semantic}, {"source", '#' + id}, {"offset", QString::number(offset)}});
    }

    /// An array whose items each hold a value of that type for every parameter.
    void source(const QString& id, const QStringList& items, const QString& type,
                const QStringList& parameters)
    {
        // The stride is the count of numbers per item. A matrix is one parameter of 16 numbers,
        // while a position is three parameters of one each: 100 positions make an array of 300 and
        // an accessor of 100 with stride 3.
        const int stride = type == "float4x4" ? 16 : parameters.size();
        open("source", {{"id", id}});
        leaf(type == "name" ? "Name_array" : "float_array",
             {{"id", id + "-array"}, {"count", QString::number(items.size() * stride)}},
             items.join(' '));
        open("technique_common");
        open("accessor", {{"source", '#' + id + "-array"},
                          {"count", QString::number(items.size())},
                          {"stride", QString::number(stride)}});
        for (const QString& parameter : parameters)
            leaf("param", {{"name", parameter}, {"type", type}});
        close(3);
    }

    void writeLibrary(const char* tag, void (ColladaWriter::*writeEntry)(const Rig::Skin&))
    {
        open(tag);
        for (const Rig::Skin& skin : m_rig.skins)
            (this->*writeEntry)(skin);
        close();
    }

    void writeEffect(const Rig::Skin& skin)
    {
        const auto color = [this](const char* tag, const QColor& value) {
            open(tag);
            // COLLADA colours have four parts, so an opaque alpha is appended.
            leaf("color", {},
                 numbers(QVector3D(value.redF(), value.greenF(), value.blueF())) + " 1");
            close();
        };
        open("effect", {{"id", skin.name + "-effect"}});
        open("profile_COMMON");
        open("technique", {{"sid", "common"}});
        open("phong");
        // The schema fixes the order of these entries, from emission to shininess.
        color("emission", skin.emission);
        color("ambient", Qt::white);
        color("diffuse", skin.color);
        color("specular", QColor(4, 4, 4));
        open("shininess");
        leaf("float", {}, "40");
        // Closes shininess, phong, technique, profile and effect.
        close(5);
    }

    void writeMaterial(const Rig::Skin& skin)
    {
        open("material", {{"id", skin.name + "-material"}});
        leaf("instance_effect", {{"url", '#' + skin.name + "-effect"}});
        close();
    }

    void writeGeometry(const Rig::Skin& skin)
    {
        const Vertices& vertices = m_vertices.at(skin.name);
        const QString& id = skin.name;
        open("geometry", {{"id", id}, {"name", id}});
        open("mesh");
        source(id + "-positions", vertices.positions, "float", {"X", "Y", "Z"});
        source(id + "-normals", vertices.normals, "float", {"X", "Y", "Z"});
        open("vertices", {{"id", id + "-vertices"}});
        input("POSITION", id + "-positions");
        input("NORMAL", id + "-normals");
        close();
        // Normals belong to the vertices here, so each corner needs a single index, and three make
        // a triangle. The material "surface" is only a symbol, which `writeScene` ties to the
        // skin's real one.
        open("triangles",
             {{"material", "surface"}, {"count", QString::number(vertices.corners.size() / 3)}});
        indexedInput("VERTEX", id + "-vertices", 0);
        leaf("p", {}, vertices.corners.join(' '));
        close(3);
    }

    void writeController(const Rig::Skin& skin)
    {
        const Vertices& vertices = m_vertices.at(skin.name);
        QStringList inverseBinds;
        // Bones rest without any turn or scale, so moving back by the bone's position undoes its
        // rest pose. A bone at (0, 2, 0) gets a shift of (0, -2, 0). Positions count from the
        // model's origin here, not from the parent.
        for (const Rig::Bone& bone : m_rig.bones)
            inverseBinds += matrix(-bone.position);

        const QString id = skin.name + "-skin";
        open("controller", {{"id", id}});
        open("skin", {{"source", '#' + skin.name}});
        // The format lets it be left out, but Assimp then takes it for all zeros.
        leaf("bind_shape_matrix", {}, matrix({}));
        source(id + "-joints", m_boneNames, "name", {"JOINT"});
        source(id + "-binds", inverseBinds, "float4x4", {"TRANSFORM"});
        source(id + "-weights", vertices.weights, "float", {"WEIGHT"});
        open("joints");
        input("JOINT", id + "-joints");
        input("INV_BIND_MATRIX", id + "-binds");
        close();
        // `vcount` says how many pairs of `v` belong to each vertex, so the two lists have to stay
        // in the same vertex order as the geometry.
        open("vertex_weights", {{"count", QString::number(vertices.positions.size())}});
        indexedInput("JOINT", id + "-joints", 0);
        indexedInput("WEIGHT", id + "-weights", 1);
        leaf("vcount", {}, vertices.influenceCounts.join(' '));
        leaf("v", {}, vertices.influences.join(' '));
        close(3);
    }

    void writeClip()
    {
        const auto atEachStep = [this](const auto& textAt) {
            QStringList texts;
            // Both ends are included: 24 steps give 25 keys, at t = 0, 1/24 and so on up to 1. The
            // rig needs at least one step, as the division has no meaning otherwise.
            for (int step = 0; step <= m_rig.steps; ++step)
                texts += textAt(float(step) / m_rig.steps);
            return texts;
        };
        open("library_animations");
        open("animation", {{"id", m_rig.clipName}, {"name", m_rig.clipName}});
        // All bones share these times and blends. Only the poses are written per bone, with one
        // whole matrix per key.
        source("times", atEachStep([&](float t) { return QString::number(t * m_rig.seconds); }),
               "float", {"TIME"});
        source("blends", atEachStep([](float) { return "LINEAR"; }), "name", {"INTERPOLATION"});
        for (const Rig::Bone& bone : m_rig.bones) {
            // A channel replaces the node's matrix, so each pose includes the bone's offset from
            // its parent and not just the motion.
            const auto poseAt = [&](float t) { return matrix(offsetOf(bone), bone.motionAt(t)); };
            source(bone.name + "-poses", atEachStep(poseAt), "float4x4", {"TRANSFORM"});
        }
        for (const QString& bone : qAsConst(m_boneNames)) {
            open("sampler", {{"id", bone + "-sampler"}});
            input("INPUT", "times");
            input("OUTPUT", bone + "-poses");
            input("INTERPOLATION", "blends");
            close();
        }
        // The target is the node's id and the sid "pose" of its matrix, both given in
        // `writeBonesBelow`. The schema wants all sources first, then the samplers, then the
        // channels, hence the separate loops.
        for (const QString& bone : qAsConst(m_boneNames))
            leaf("channel", {{"source", '#' + bone + "-sampler"}, {"target", bone + "/pose"}});
        close(2);
    }

    void writeScene()
    {
        open("library_visual_scenes");
        open("visual_scene", {{"id", m_rig.name}, {"name", m_rig.name}});
        writeBonesBelow({});
        for (const Rig::Skin& skin : m_rig.skins) {
            open("node", {{"id", skin.name + "-node"}, {"name", skin.name}});
            open("instance_controller", {{"url", '#' + skin.name + "-skin"}});
            // The joints are looked up from this node downwards, so the first bone in the rig has
            // to be the root above the others, and there has to be one.
            leaf("skeleton", {}, '#' + m_boneNames.first());
            open("bind_material");
            open("technique_common");
            leaf("instance_material",
                 {{"symbol", "surface"}, {"target", '#' + skin.name + "-material"}});
            // Closes the technique, the material binding, the controller instance and the node.
            close(4);
        }
        close(2);
        open("scene");
        leaf("instance_visual_scene", {{"url", '#' + m_rig.name}});
        close();
    }

    // Nests the children inside their parent's node by calling itself before the node is closed.
    // An empty parent stands for the top level, so every bone needs a name, and a bone whose
    // parent isn't in the rig is never reached.
    void writeBonesBelow(const QString& parent)
    {
        for (const Rig::Bone& bone : m_rig.bones) {
            if (bone.parent != parent)
                continue;
            open("node",
                 {{"id", bone.name}, {"sid", bone.name}, {"name", bone.name}, {"type", "JOINT"}});
            leaf("matrix", {{"sid", "pose"}}, matrix(offsetOf(bone)));
            writeBonesBelow(bone.name);
            close();
        }
    }

    // Nodes count from their parent while the rig counts from the origin: a bone at (0, 3, 0)
    // below one at (0, 2, 0) gets (0, 1, 0). A root has no parent in the list and keeps its own
    // position. The lookup relies on `m_boneNames` and the rig's bones having the same order.
    QVector3D offsetOf(const Rig::Bone& bone) const
    {
        const int parent = m_boneNames.indexOf(bone.parent);
        return parent < 0 ? bone.position : bone.position - m_rig.bones[parent].position;
    }

    const Rig& m_rig;
    QXmlStreamWriter m_xml;
    QStringList m_boneNames;
    std::map<QString, Vertices> m_vertices;
};

} // namespace

QByteArray Rig::toCollada() const
{
    QByteArray file;
    ColladaWriter(*this, &file).write();
    return file;
}

} // namespace art
