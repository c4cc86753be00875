/*
 * Keeps property animations in an ordered map that owns them, so the pointers it hands out last
 * only until their entry is replaced or the collection is destroyed.
 */
#include "animation/extras/propertyanimcollection.h"

namespace ovra {

QSharedPointer<PropertyAnimCollection> PropertyAnimCollection::create()
{
    return QSharedPointer<PropertyAnimCollection>::create();
}

void PropertyAnimCollection::add(std::unique_ptr<PropertyAnim> propertyAnim)
{
    // The name is read before the move empties the pointer, so the argument must not be null. A
    // later setName doesn't move the entry to another key.
    const QString name = propertyAnim->getName();
    properties[name] = std::move(propertyAnim);
}

PropertyAnim* PropertyAnimCollection::get(const QString& name) const
{
    const auto entry = properties.find(name);
    return entry == properties.end() ? nullptr : entry->second.get();
}

FloatPropertyAnim* PropertyAnimCollection::getOrCreateFloat(const QString& name)
{
    if (!has(name)) {
        auto created = std::make_unique<FloatPropertyAnim>();
        created->setName(name);
        add(std::move(created));
    }
    return dynamic_cast<FloatPropertyAnim*>(get(name));
}

} // namespace ovra
