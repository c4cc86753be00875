#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSharedPointer>

#include <functional>

/// What a scene document said about files that weren't there when it was read. The world opens
/// without them, and the writer puts these values back wherever nothing has taken their place. So
/// a save while a file is away, say on a drive that isn't plugged in, doesn't forget it.
class MissingFiles
{
public:
    /// Notes a value of the owner's object in the document. The owner isn't kept alive.
    template <typename Owner>
    void remember(const QSharedPointer<Owner>& owner, const QString& key, const QJsonValue& value)
    {
        Entry& entry = entries[owner.data()];
        if (!entry.isAlive || !entry.isAlive())
            entry = {[weak = owner.toWeakRef()] { return !weak.isNull(); }, {}};
        entry.values.insert(key, value);
    }

    /// All that was noted for the owner, by key.
    QJsonObject valuesOf(const void* owner) const
    {
        const auto entry = entries.constFind(owner);
        return entry != entries.cend() && entry->isAlive() ? entry->values : QJsonObject();
    }

private:
    struct Entry
    {
        /// Once the owner is gone, another object may have its address.
        std::function<bool()> isAlive;
        QJsonObject values;
    };

    QHash<const void*, Entry> entries;
};
