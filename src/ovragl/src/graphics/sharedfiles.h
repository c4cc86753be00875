#pragma once

#include "core/paths.h"
#include "graphics/gpucontext.h"

#include <QHash>

namespace ovra {

/// The objects that the current context has loaded from files. An object is found again for as
/// long as someone holds it and its file is unchanged.
template <typename T>
class SharedFiles
{
public:
    explicit SharedFiles(const QString& path)
        : loaded(GpuContext::current()->cache<Loaded>()), key(fileVersionKey(path))
    {}

    QSharedPointer<T> find() const { return loaded.value(key).toStrongRef(); }

    void share(const QSharedPointer<T>& object)
    {
        for (auto entry = loaded.begin(); entry != loaded.end();)
            entry = entry->isNull() ? loaded.erase(entry) : std::next(entry);
        loaded.insert(key, object);
    }

private:
    using Loaded = QHash<QString, QWeakPointer<T>>;

    Loaded& loaded;
    QString key;
};

} // namespace ovra
