/*
 * Turns the JSON of a material definition into render states and a list of typed properties, and
 * copies single properties. Reading never fails as a whole: absent values fall back to defaults,
 * and entries of unknown type are skipped. The type that readTypedValue creates is what
 * copyProperty later switches on, so a new kind of property needs a branch in both.
 */
#include "materials/materialdefinition.h"

#include <QHash>
#include <QJsonArray>

namespace ovra {
namespace {

/// As many numbers as OpenGL promises that a shader can take. Each becomes a row of the panel.
constexpr int maxProperties = 1024;

/// Null for a type that isn't known.
PropertyPtr readTypedValue(const QJsonObject& entry)
{
    const QString type = entry["type"].toString();
    const QJsonValue value = entry["value"];

    if (type == "float") {
        const auto property = QSharedPointer<FloatProperty>::create();
        // A missing bound reads as 0. The value is not clamped to the bounds.
        property->minValue = float(entry["min"].toDouble());
        property->maxValue = float(entry["max"].toDouble());
        property->value = float(value.toDouble());
        return property;
    }
    if (type == "bool") {
        const auto property = QSharedPointer<BoolProperty>::create();
        property->value = value.toBool();
        return property;
    }
    if (type == "texture") {
        const auto property = QSharedPointer<TextureProperty>::create();
        property->value = value.toString();
        // Names the uniform that tells the shader whether there is a texture.
        property->toggle = entry["toggle"].toString();
        return property;
    }
    if (type == "color") {
        const auto property = QSharedPointer<ColorProperty>::create();
        // Takes the forms that QColor parses, such as "#ff8000" or "red"; other text makes the
        // colour invalid.
        property->value.setNamedColor(value.toString());
        return property;
    }
    return {};
}

template <typename P>
PropertyPtr copyAs(const Property& property)
{
    // The cast is unchecked, so P must be the property's real class. The copy constructor carries
    // over the id, names and value together.
    return QSharedPointer<P>::create(static_cast<const P&>(property));
}

} // namespace

RenderStates readRenderStates(const QJsonObject& definition)
{
    static const QHash<QString, RenderLayer> layers{{"opaque", RenderLayer::Opaque},
                                                    {"alphaTested", RenderLayer::AlphaTested},
                                                    {"transparent", RenderLayer::Transparent},
                                                    {"overlay", RenderLayer::Overlay}};
    static const QHash<QString, BlendType> blendTypes{{"normal", BlendType::Normal},
                                                      {"add", BlendType::Add}};
    static const QHash<QString, CullMode> cullModes{{"front", CullMode::Front},
                                                    {"back", CullMode::Back},
                                                    {"frontAndBack", CullMode::FrontAndBack}};

    RenderStates states;
    // An absent layer and an unknown one differ: without the key the result is Opaque, 1000, while
    // a misspelt name gives Default, 2000.
    states.renderLayer =
        layers.value(definition["renderLayer"].toString("opaque"), RenderLayer::Default);
    states.blendType = blendTypes.value(definition["blendMode"].toString(), BlendType::None);
    // Likewise, no key means Back, but a name outside the table, such as "none", turns culling
    // off.
    states.cullMode = cullModes.value(definition["cullMode"].toString("back"), CullMode::None);
    states.zWrite = definition["zWrite"].toBool(true);
    states.depthTest = definition["depthTest"].toBool(true);
    states.fog = definition["fog"].toBool(true);
    states.castShadows = definition["castShadows"].toBool(true);
    states.receiveShadows = definition["receiveShadows"].toBool(true);
    states.lighting = definition["lighting"].toBool(true);
    return states;
}

PropertyList readProperties(const QJsonObject& definition)
{
    PropertyList properties;
    const QJsonArray entries = definition["uniforms"].toArray();
    // The limit counts entries, not the properties made from them, so skipped ones use it up too.
    for (int i = 0; i < std::min(entries.size(), maxProperties); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const PropertyPtr property = readTypedValue(entry);
        if (!property)
            continue;
        // The id is the position in the JSON array, not in the result. If the second of three
        // entries has an unknown type, the list holds ids 0 and 2.
        property->id = i;
        property->displayName = entry["displayName"].toString();
        property->name = entry["name"].toString();
        property->uniform = entry["uniform"].toString();
        properties.append(property);
    }
    return properties;
}

PropertyPtr copyProperty(const Property& property)
{
    switch (property.type) {
    case PropertyType::Float:
        return copyAs<FloatProperty>(property);
    case PropertyType::Bool:
        return copyAs<BoolProperty>(property);
    case PropertyType::Texture:
        return copyAs<TextureProperty>(property);
    case PropertyType::Color:
        return copyAs<ColorProperty>(property);
    default:
        // Reaching this is undefined behaviour, so callers must pass only the four types above.
        Q_UNREACHABLE();
    }
}

} // namespace ovra
