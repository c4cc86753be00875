/*
 * Checks decoded scene documents against limits on what they would take to build, and lists the
 * files they name. decodeSceneDocument refuses a document before anything is built from it, while
 * filesNamedBy walks the sky, the node tree and the effects without loading a file.
 */
#include "io/scenedocument.h"

#include "core/paths.h"
#include "io/binaryjson.h"
#include "scenegraph/scene.h"

#include <QDir>
#include <QJsonArray>

namespace {

/// An empty entry takes four bytes to store and a hundred times that to build. So many real nodes
/// wouldn't fit into a document.
constexpr int maxNodes = 500'000;

// Counts entries at every depth, without the node itself: two children, one of which has three of
// its own, give 2 + 3 = 5. Entries that aren't objects count too.
int countDescendants(const QJsonObject& node)
{
    const QJsonArray children = node[u"children"].toArray();
    int count = children.size();
    for (const QJsonValue child : children)
        count += countDescendants(child.toObject());
    return count;
}

bool isWithinLimits(const QJsonObject& document)
{
    return document["postprocesses"].toArray().size() <= maxStoredEffects
           && countDescendants(document["scene"]["rootNode"].toObject()) <= maxNodes;
}

/// Collects the paths in a document. Colours are stored as text too, but always begin with "#".
class PathSearch
{
public:
    explicit PathSearch(const QString& folder) : folder(folder) {}

    void addText(const QJsonValue& value)
    {
        // Anything but text reads as empty, so callers can pass on a value without checking that
        // its key exists.
        const QString path = value.toString();
        if (path.isEmpty() || path.startsWith('#') || ovra::isResourcePath(path.trimmed()))
            return;
        // An absolute path stays as it is. Cleaning makes "a/../b.png" and "b.png" the same entry,
        // so the file is listed once.
        const QString absolute = QDir::cleanPath(folder.absoluteFilePath(path));
        if (!paths.contains(absolute))
            paths.append(absolute);
    }

    /// Every text of the object but its name.
    void addTexts(const QJsonObject& object)
    {
        // A material's object holds its name next to its values, and that name would otherwise be
        // taken for a relative path.
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member.key() != u"name" && member.value().isString())
                addText(member.value());
        }
    }

    void addNode(const QJsonObject& node)
    {
        addText(node[u"mesh"]);
        addText(node[u"texture"]);
        addTexts(node[u"material"].toObject());
        for (const QJsonValue animation : node[u"animations"].toArray())
            addText(animation[u"skeletalAnimation"][u"source"]);
        for (const QJsonValue child : node[u"children"].toArray())
            addNode(child.toObject());
    }

    QStringList paths;

private:
    QDir folder;
};

} // namespace

QStringList filesNamedBy(const QJsonObject& document, const QString& folder)
{
    PathSearch search(folder);
    const QJsonObject scene = document[u"scene"].toObject();
    search.addTexts(scene[u"skyBox"].toObject());
    search.addNode(scene[u"rootNode"].toObject());
    for (const QJsonValue effect : document[u"postprocesses"].toArray())
        search.addTexts(effect[u"properties"].toObject());
    return search.paths;
}

Result<QJsonObject> decodeSceneDocument(const QByteArray& bytes)
{
    const std::optional<QJsonObject> document = BinaryJson::decode(bytes);
    // The limits come last because counting needs the decoded root node. A document without
    // effects passes, as a missing array has size 0.
    if (!document || !(*document)["scene"]["rootNode"].isObject() || !isWithinLimits(*document))
        return Failure{"The world's stored scene is damaged."};
    return *document;
}

QVector<std::pair<QString, QString*>> skyBoxFaces(ovra::Scene& scene)
{
    // The pointers lead into the scene itself, so writing through them sets its paths. They
    // mustn't outlive it.
    return {{"front", &scene.skyBoxFront}, {"back", &scene.skyBoxBack},
            {"top", &scene.skyBoxTop},     {"bottom", &scene.skyBoxBottom},
            {"left", &scene.skyBoxLeft},   {"right", &scene.skyBoxRight}};
}
