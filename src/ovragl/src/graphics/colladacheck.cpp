#include "graphics/colladacheck.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include <assimp/scene.h>

namespace ovra {
namespace {

constexpr int tooManyNodes = 500'000;
constexpr int tooDeep = 1000;

class NodeGraph
{
public:
    explicit NodeGraph(QIODevice& file)
    {
        std::vector<int> open{0};
        QXmlStreamReader xml(&file);
        xml.setNamespaceProcessing(false);
        while (!xml.atEnd()) {
            xml.readNext();
            const bool isNode = xml.name() == u"node" || xml.name() == u"visual_scene";
            if (isNode && xml.isStartElement())
                open.push_back(addNode(open.back(), xml.attributes()));
            else if (isNode && xml.isEndElement())
                open.pop_back();
            else if (xml.isStartElement() && xml.name() == u"instance_node")
                nodes[open.back()].instances.append(
                    xml.attributes().value("url").toString().mid(1));
        }
    }

    /// With every instance copied out, but no more than tooManyNodes, which a loop also gives.
    int countNodes(int index = 0, int depth = 0)
    {
        Node& node = nodes[index];
        if (node.count > 0 || depth >= tooDeep)
            return node.count > 0 ? node.count : tooManyNodes;

        std::vector<int> below = node.children;
        for (const QString& target : qAsConst(node.instances)) {
            if (const int found = byId.value(target, byName.value(target)); found > 0)
                below.push_back(found);
        }
        int count = 1;
        for (size_t i = 0; i < below.size() && count < tooManyNodes; ++i)
            count += countNodes(below[i], depth + 1);
        return node.count = std::min(count, tooManyNodes);
    }

private:
    struct Node
    {
        std::vector<int> children;
        QStringList instances;
        int count = 0;
    };

    int addNode(int parent, const QXmlStreamAttributes& attributes)
    {
        const int index = int(nodes.size());
        nodes.emplace_back();
        nodes[parent].children.push_back(index);
        if (const QString id = attributes.value("id").toString(); !id.isEmpty())
            byId.insert(id, byId.value(id, index));
        if (const QString name = attributes.value("name").toString(); !name.isEmpty())
            byName.insert(name, byName.value(name, index));
        return index;
    }

    /// The first stands for the whole file.
    std::vector<Node> nodes{1};
    QHash<QString, int> byId;
    QHash<QString, int> byName;
};

bool openCollada(QFile& file)
{
    return file.fileName().endsWith(".dae", Qt::CaseInsensitive) && file.open(QIODevice::ReadOnly);
}

/// Valid while the file is open. Most files need no care, and searching is faster than parsing.
std::string_view textOf(QFile& file)
{
    const auto* bytes = reinterpret_cast<const char*>(file.map(0, file.size()));
    return bytes ? std::string_view(bytes, file.size()) : std::string_view();
}

/// The position of the end tag of each skin that has no bind shape matrix.
std::vector<size_t> endsOfShapelessSkins(std::string_view text)
{
    std::vector<size_t> ends;
    size_t start = text.find("<skin");
    for (size_t end = text.find("</skin", start); end != text.npos;
         end = text.find("</skin", start)) {
        if (text.substr(start, end - start).find("<bind_shape_matrix") == text.npos)
            ends.push_back(end);
        start = text.find("<skin", end);
    }
    return ends;
}

/// A matrix as Collada writes it, row by row.
std::optional<aiMatrix4x4> matrixOf(const QString& text)
{
    const QStringList values = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    if (values.size() != 16)
        return {};
    aiMatrix4x4 matrix;
    for (int i = 0; i < 16; ++i) {
        bool isNumber = false;
        (&matrix.a1)[i] = values[i].toFloat(&isNumber);
        if (!isNumber || !std::isfinite((&matrix.a1)[i]))
            return {};
    }
    return matrix;
}

/// The bind shape of the skins that each node shows, by the node's id and by its name. A node
/// whose skins have different bind shapes is left out, as nobody can tell which of its meshes came
/// from which skin.
class SkinnedNodes
{
public:
    explicit SkinnedNodes(QIODevice& file)
    {
        QHash<QString, std::optional<aiMatrix4x4>> shapeOfSkin;
        std::vector<std::pair<QString, QString>> openNodes;
        std::vector<std::pair<std::pair<QString, QString>, QString>> shown;
        QString skin;
        QXmlStreamReader xml(&file);
        xml.setNamespaceProcessing(false);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"node" && !openNodes.empty())
                openNodes.pop_back();
            if (!xml.isStartElement())
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == u"node") {
                openNodes.emplace_back(attributes.value("id").toString(),
                                       attributes.value("name").toString());
            } else if (xml.name() == u"controller") {
                skin = attributes.value("id").toString();
                shapeOfSkin.insert(skin, aiMatrix4x4());
            } else if (xml.name() == u"bind_shape_matrix") {
                shapeOfSkin.insert(skin, matrixOf(xml.readElementText()));
            } else if (xml.name() == u"instance_controller" && !openNodes.empty()) {
                shown.emplace_back(openNodes.back(), attributes.value("url").toString().mid(1));
            }
        }
        for (const auto& [node, url] : shown) {
            const std::optional<aiMatrix4x4> shape = shapeOfSkin.value(url);
            add(byId, node.first, shape);
            add(byName, node.second, shape);
        }
    }

    /// Where the node's skinned meshes stand within it, when the file says so clearly.
    std::optional<aiMatrix4x4> shapeOf(const aiNode& node) const
    {
        const QString name = QString::fromUtf8(node.mName.C_Str());
        return byId.contains(name) ? byId.value(name) : byName.value(name);
    }

private:
    using Shapes = QHash<QString, std::optional<aiMatrix4x4>>;

    static void add(Shapes& shapes, const QString& key, const std::optional<aiMatrix4x4>& shape)
    {
        if (key.isEmpty())
            return;
        const auto found = shapes.constFind(key);
        shapes.insert(key, found == shapes.constEnd() || *found == shape ? shape : std::nullopt);
    }

    Shapes byId;
    Shapes byName;
};

void transformDirections(aiVector3D* directions, unsigned count, const aiMatrix3x3& matrix)
{
    for (unsigned i = 0; directions && i < count; ++i)
        directions[i] = (matrix * directions[i]).NormalizeSafe();
}

/// The vertices take the bind shape, and the bones bind in the node's space (world being where
/// the file puts the node) instead of the file's.
void placeSkin(aiMesh& mesh, const aiMatrix4x4& shape, const aiMatrix4x4& world)
{
    for (unsigned i = 0; i < mesh.mNumVertices; ++i)
        mesh.mVertices[i] = shape * mesh.mVertices[i];
    const aiMatrix3x3 turn(shape);
    transformDirections(mesh.mNormals, mesh.mNumVertices, aiMatrix3x3(turn).Inverse().Transpose());
    transformDirections(mesh.mTangents, mesh.mNumVertices, turn);
    transformDirections(mesh.mBitangents, mesh.mNumVertices, turn);
    // A mirroring shape turns the faces inside out.
    if (turn.Determinant() < 0) {
        for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
            aiFace& face = mesh.mFaces[i];
            std::reverse(face.mIndices, face.mIndices + face.mNumIndices);
        }
    }
    const aiMatrix4x4 unshaped = aiMatrix4x4(shape).Inverse() * world;
    for (unsigned i = 0; i < mesh.mNumBones; ++i)
        mesh.mBones[i]->mOffsetMatrix = mesh.mBones[i]->mOffsetMatrix * unshaped;
}

void placeSkins(const SkinnedNodes& skinned, const aiNode& node, const aiMatrix4x4& world,
                aiScene& model, QSet<unsigned>& placed)
{
    // A shape that flattens the mesh can't be taken out of the bones again.
    const std::optional<aiMatrix4x4> shape = skinned.shapeOf(node);
    if (shape && std::isnormal(shape->Determinant())) {
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const unsigned index = node.mMeshes[i];
            if (index < model.mNumMeshes && model.mMeshes[index]->HasBones()
                && !placed.contains(index)) {
                placeSkin(*model.mMeshes[index], *shape, world);
                placed.insert(index);
            }
        }
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        const aiNode& child = *node.mChildren[i];
        placeSkins(skinned, child, world * child.mTransformation, model, placed);
    }
}

} // namespace

bool hasRunawayInstances(const QString& path)
{
    QFile file(path);
    return openCollada(file) && textOf(file).find("<instance_node") != std::string_view::npos
           && NodeGraph(file).countNodes() == tooManyNodes;
}

QByteArray withDefaultBindShapes(const QString& path)
{
    constexpr std::string_view identity =
        "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>";
    constexpr size_t maxSize = 1 << 30;

    QFile file(path);
    const std::string_view text = openCollada(file) ? textOf(file) : std::string_view();
    const std::vector<size_t> ends = endsOfShapelessSkins(text);
    if (ends.empty() || text.size() + ends.size() * identity.size() > maxSize)
        return {};

    QByteArray mended;
    size_t copied = 0;
    for (const size_t end : ends) {
        mended.append(text.data() + copied, int(end - copied));
        mended.append(identity.data(), int(identity.size()));
        copied = end;
    }
    return mended.append(text.data() + copied, int(text.size() - copied));
}

void placeBindShapes(const QString& path, aiScene& model)
{
    QFile file(path);
    if (!model.mRootNode || !openCollada(file)
        || textOf(file).find("<instance_controller") == std::string_view::npos)
        return;
    // The top node holds the file's unit and axes, which its bind matrices don't.
    QSet<unsigned> placed;
    placeSkins(SkinnedNodes(file), *model.mRootNode, aiMatrix4x4(), model, placed);
}

} // namespace ovra
