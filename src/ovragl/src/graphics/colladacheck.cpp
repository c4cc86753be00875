#include "graphics/colladacheck.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <string_view>
#include <vector>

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

} // namespace ovra
