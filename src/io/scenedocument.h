#pragma once

// What the writer and the reader of scene documents must agree on.

#include "animation/keyframe.h"
#include "core/result.h"
#include "materials/renderstates.h"
#include "scenegraph/lightnode.h"

#include <QJsonObject>

/// An effect takes a few bytes to store but whole textures to build.
constexpr int maxStoredEffects = 256;

/// It fails for bytes that are damaged, hold no scene, or hold more than could be built.
Result<QJsonObject> decodeSceneDocument(const QByteArray& bytes);

/// The files that a document names, as the reader would look for them: relative paths are taken
/// from the world's folder. Files compiled into the program are left out.
QStringList filesNamedBy(const QJsonObject& document, const QString& folder);

/// A code and the text that stands for it in a document.
template <typename Code>
struct StoredName
{
    Code code;
    QStringView text;
};

// In each table, the first code is also what an unknown text reads as.

inline constexpr StoredName<ovra::SceneNodeType> nodeTypeNames[] = {
    {ovra::SceneNodeType::Empty, u"empty"},
    {ovra::SceneNodeType::ParticleSystem, u"particle system"},
    {ovra::SceneNodeType::Mesh, u"mesh"},
    {ovra::SceneNodeType::Light, u"light"},
    {ovra::SceneNodeType::Viewer, u"viewer"},
};

inline constexpr StoredName<ovra::LightType> lightTypeNames[] = {
    {ovra::LightType::Point, u"point"},
    {ovra::LightType::Directional, u"directional"},
    {ovra::LightType::Spot, u"spot"},
};

inline constexpr StoredName<ovra::CullMode> cullModeNames[] = {
    {ovra::CullMode::None, u"none"},
    {ovra::CullMode::Front, u"front"},
    {ovra::CullMode::Back, u"back"},
    {ovra::CullMode::FrontAndBack, u"frontandback"},
};

inline constexpr StoredName<ovra::TangentType> tangentTypeNames[] = {
    {ovra::TangentType::Free, u"free"},
    {ovra::TangentType::Linear, u"linear"},
    {ovra::TangentType::Constant, u"constant"},
};

inline constexpr StoredName<ovra::HandleMode> handleModeNames[] = {
    {ovra::HandleMode::Joined, u"joined"},
    {ovra::HandleMode::Broken, u"broken"},
};

template <typename Code, size_t Count>
QStringView nameOf(const StoredName<Code> (&names)[Count], Code code, QStringView fallback = {})
{
    for (const StoredName<Code>& name : names) {
        if (name.code == code)
            return name.text;
    }
    return fallback;
}

template <typename Code, size_t Count>
Code codeOf(const StoredName<Code> (&names)[Count], const QString& text)
{
    for (const StoredName<Code>& name : names) {
        if (text == name.text)
            return name.code;
    }
    return names[0].code;
}

/// The keys of the sky's faces, with the scene's members that hold their paths.
QVector<std::pair<QString, QString*>> skyBoxFaces(ovra::Scene& scene);
