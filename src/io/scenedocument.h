#pragma once

// What the writer and the reader of scene documents must agree on.

#include "animation/keyframe.h"
#include "core/result.h"
#include "materials/renderstates.h"
#include "scenegraph/lightnode.h"

#include <QJsonObject>

/// The stored form. It fails for a document that decodeSceneDocument would refuse.
Result<QByteArray> encodeSceneDocument(const QJsonObject& document);

/// It fails for bytes that are damaged, hold no scene, or hold more than could be built.
Result<QJsonObject> decodeSceneDocument(const QByteArray& bytes);

/// A code and the text that stands for it in a document.
template <typename Code>
struct StoredName
{
    Code code;
    const char* text;
};

// In each table, the first code is also what an unknown text reads as.

inline constexpr StoredName<ovra::SceneNodeType> nodeTypeNames[] = {
    {ovra::SceneNodeType::Empty, "empty"},
    {ovra::SceneNodeType::ParticleSystem, "particle system"},
    {ovra::SceneNodeType::Mesh, "mesh"},
    {ovra::SceneNodeType::Light, "light"},
    {ovra::SceneNodeType::Viewer, "viewer"},
};

inline constexpr StoredName<ovra::LightType> lightTypeNames[] = {
    {ovra::LightType::Point, "point"},
    {ovra::LightType::Directional, "directional"},
    {ovra::LightType::Spot, "spot"},
};

inline constexpr StoredName<ovra::CullMode> cullModeNames[] = {
    {ovra::CullMode::None, "none"},
    {ovra::CullMode::Front, "front"},
    {ovra::CullMode::Back, "back"},
    {ovra::CullMode::FrontAndBack, "frontandback"},
};

inline constexpr StoredName<ovra::TangentType> tangentTypeNames[] = {
    {ovra::TangentType::Free, "free"},
    {ovra::TangentType::Linear, "linear"},
    {ovra::TangentType::Constant, "constant"},
};

inline constexpr StoredName<ovra::HandleMode> handleModeNames[] = {
    {ovra::HandleMode::Joined, "joined"},
    {ovra::HandleMode::Broken, "broken"},
};

template <typename Code, size_t Count>
QJsonValue nameOf(const StoredName<Code> (&names)[Count], Code code,
                  const QJsonValue& fallback = QJsonValue::Undefined)
{
    for (const StoredName<Code>& name : names) {
        if (name.code == code)
            return QLatin1String(name.text);
    }
    return fallback;
}

template <typename Code, size_t Count>
Code codeOf(const StoredName<Code> (&names)[Count], const QString& text)
{
    for (const StoredName<Code>& name : names) {
        if (text == QLatin1String(name.text))
            return name.code;
    }
    return names[0].code;
}

/// The keys of the sky's faces, with the scene's members that hold their paths.
QVector<std::pair<QString, QString*>> skyBoxFaces(ovra::Scene& scene);
