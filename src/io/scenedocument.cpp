#include "io/scenedocument.h"

#include "io/binaryjson.h"
#include "scenegraph/scene.h"

#include <QJsonArray>

namespace {

// An empty entry takes a few bytes to store but kilobytes, or whole textures, to build. No real
// world comes near these counts: so many nodes wouldn't fit into a document.
constexpr int maxNodes = 500'000;
constexpr int maxEffects = 256;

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
    return document["postprocesses"].toArray().size() <= maxEffects
           && countDescendants(document["scene"]["rootNode"].toObject()) <= maxNodes;
}

} // namespace

Result<QByteArray> encodeSceneDocument(const QJsonObject& document)
{
    const std::optional<QByteArray> bytes = BinaryJson::encode(document);
    if (!bytes || !isWithinLimits(document))
        return Failure{"The world is too large, or too deeply nested, to be stored."};
    return *bytes;
}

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
