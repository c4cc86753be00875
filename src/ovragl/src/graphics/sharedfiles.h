#pragma once

#include "core/paths.h"
#include "graphics/gpucontext.h"

#include <QHash>

namespace ovra {

/// The objects that the current context has loaded from files. An object is found again for as
/// long as someone holds it and its file is unchanged. Those of the program's own files, such as
/// the sky and the primitives, are held for as long as the context lives, as nearly every world
/// uses them and would read them again each time it opens.
template <typename T>
class SharedFiles
{
public:
    explicit SharedFiles(const QString& path)
        : loaded(GpuContext::current()->cache<Loaded>()),
          kept(isProgramFile(path) ? &GpuContext::current()->cache<Kept>() : nullptr),
          key(fileVersionKey(path))
    {}

    QSharedPointer<T> find() const { return loaded.value(key).toStrongRef(); }

    void share(const QSharedPointer<T>& object)
    {
        for (auto entry = loaded.begin(); entry != loaded.end();)
            entry = entry->isNull() ? loaded.erase(entry) : std::next(entry);
        loaded.insert(key, object);
        if (kept)
            kept->insert(key, object);
    }

private:
    using Loaded = QHash<QString, QWeakPointer<T>>;
    using Kept = QHash<QString, QSharedPointer<T>>;

    Loaded& loaded;
    Kept* kept;
    QString key;
};

} // namespace ovra
