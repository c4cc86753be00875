#pragma once

#include "core/types.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector3D>

namespace ovra {

enum class PropertyType {
    Bool = 1,
    Int = 2,
    Float = 3,
    Vec3 = 5,
    Color = 6,
    Texture = 7,
    File = 8,
};

/// A named, typed value that an engine object hands out for panels to edit and timelines to key.
class Property
{
public:
    virtual ~Property() = default;

    virtual QVariant getValue() const = 0;
    /// Converts to the property's type. What can't be converted gives that type's empty value.
    virtual void setValue(const QVariant& value) = 0;

    /// The position among a material definition's uniforms.
    int id = 0;
    QString displayName;
    /// The key under which the owner reads and writes the value.
    QString name;
    /// The shader uniform of a material's property.
    QString uniform;
    const PropertyType type;

protected:
    explicit Property(PropertyType type) : type(type) {}
};

template <typename T, PropertyType Type>
class ValueProperty : public Property
{
public:
    ValueProperty() : Property(Type) {}

    QVariant getValue() const override { return QVariant::fromValue(value); }
    void setValue(const QVariant& newValue) override { value = newValue.value<T>(); }

    T value{};
};

/// A number with the range of its slider. An empty range means that none was set.
template <typename T, PropertyType Type>
class NumberProperty : public ValueProperty<T, Type>
{
public:
    T minValue{};
    T maxValue{};
};

using BoolProperty = ValueProperty<bool, PropertyType::Bool>;
using IntProperty = NumberProperty<int, PropertyType::Int>;
using FloatProperty = NumberProperty<float, PropertyType::Float>;
using Vec3Property = ValueProperty<QVector3D, PropertyType::Vec3>;
using ColorProperty = ValueProperty<QColor, PropertyType::Color>;

/// The path of an image.
class TextureProperty : public ValueProperty<QString, PropertyType::Texture>
{
public:
    void setValue(const QVariant& newValue) override
    {
        ValueProperty::setValue(newValue);
        toggleValue = !value.isEmpty();
    }

    /// The bool uniform that tells the shader whether a texture is set.
    QString toggle;
    bool toggleValue = false;
};

/// The path of any file.
class FileProperty : public ValueProperty<QString, PropertyType::File>
{
public:
    /// The name filter for choosing one.
    QString filter;
};

template <typename P>
QSharedPointer<P> makeProperty(const QString& displayName, const QString& name,
                               const decltype(P::value)& value)
{
    auto property = QSharedPointer<P>::create();
    property->displayName = displayName;
    property->name = name;
    property->value = value;
    return property;
}

/// Hears of the edits that a user makes to properties.
class PropertyListener
{
public:
    virtual ~PropertyListener() = default;

    /// After every change, each step of a drag included.
    virtual void onPropertyChanged(Property* property) = 0;
    /// Before a drag; the property still holds the old value.
    virtual void onPropertyChangeStart(Property* property) = 0;
    /// After a drag; the property holds the final value.
    virtual void onPropertyChangeEnd(Property* property) = 0;
};

} // namespace ovra
