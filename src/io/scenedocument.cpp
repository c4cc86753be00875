#include "io/scenedocument.h"

#include "io/binaryjson.h"
#include "scenegraph/scene.h"

#include <QJsonArray>

namespace {

/// An empty entry takes four bytes to store and a hundred times that to build. So many real nodes
/// wouldn't fit into a document.
constexpr int maxNodes = 500'000;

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

} // namespace

Result<QJsonObject> decodeSceneDocument(const QByteArray& bytes)
{
    const std::optional<QJsonObject> document = BinaryJson::decode(bytes);
    if (!document || !(*document)["scene"]["rootNode"].isObject() || !isWithinLimits(*document))
        return Failure{"The world's stored scene is damaged."};
    return *document;
}

QVector<std::pair<QString, QString*>> skyBoxFaces(ovra::Scene& scene)
{
    return {{"front", &scene.skyBoxFront}, {"back", &scene.skyBoxBack},
            {"top", &scene.skyBoxTop},     {"bottom", &scene.skyBoxBottom},
            {"left", &scene.skyBoxLeft},   {"right", &scene.skyBoxRight}};
}
