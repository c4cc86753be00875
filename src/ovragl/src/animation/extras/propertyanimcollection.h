#pragma once

#include "animation/propertyanim.h"

#include <QSharedPointer>

#include <map>

namespace ovra {

/// Property animations by name, without a clip around them.
class PropertyAnimCollection
{
public:
    static QSharedPointer<PropertyAnimCollection> create();

    bool has(const QString& name) const { return get(name) != nullptr; }
    /// Stores it under its name, destroying any it replaces.
    void add(std::unique_ptr<PropertyAnim> propertyAnim);
    /// Null when there is none.
    PropertyAnim* get(const QString& name) const;
    /// Adds a float animation when the name is new. Null when it belongs to another class.
    FloatPropertyAnim* getOrCreateFloat(const QString& name);

private:
    std::map<QString, std::unique_ptr<PropertyAnim>> properties;
};

} // namespace ovra
