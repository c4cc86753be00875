#pragma once

#include "core/projectdatabase.h"
#include "core/worldstore.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/resource.h>

/// Fails the test with the Failure's own message.
#define VERIFY_OK(outcome)                                                                         \
    do {                                                                                           \
        const auto& checked = (outcome);                                                           \
        QVERIFY2(checked, qPrintable(checked.failure().message));                                  \
    } while (false)

namespace test {

/// One user's library and projects folder, in a temporary folder.
struct Shelf
{
    Shelf() { library.openDatabase(libraryPath()); }

    QString path(const QString& relative) const { return home.filePath(relative); }
    QString libraryPath() const { return path("library.db"); }
    QString projects() const { return path("projects"); }
    WorldStore store(ProjectRecord* openWorld = nullptr)
    {
        return {library, projects(), openWorld};
    }

    /// A world with sceneNamed(name) and the file "Textures/note.txt", which holds its name.
    ProjectRecord addWorld(const QString& name);
    /// The names in the library, sorted.
    QStringList names();
    QByteArray sceneOf(const QString& guid);

    QTemporaryDir home;
    ProjectDatabase library;
};

/// The user's answer to every question.
inline bool yes()
{
    return true;
}

/// A small stored scene that is told from others by the name of its one node.
QByteArray sceneNamed(const QString& name);

/// Everything below a folder, hidden things too: the content by relative path.
QMap<QString, QByteArray> snapshot(const QString& folder);

/// Bytes that don't compress.
QByteArray noise(int size);

/// Another program's connection to an SQLite file, which has run these statements.
class OtherConnection
{
public:
    OtherConnection(const QString& path, const QStringList& statements);
    ~OtherConnection();

private:
    QString name;
};

/// While it lives, no file can grow beyond that size, as if the disk were full.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit previous;
};

/// While it lives, this thread meets the files' permissions as any user does, even when it runs
/// as the superuser, who would otherwise write to read-only files and folders.
class WithoutPrivileges
{
public:
    WithoutPrivileges();
    ~WithoutPrivileges();
    Q_DISABLE_COPY_MOVE(WithoutPrivileges)

private:
    __user_cap_data_struct previous[_LINUX_CAPABILITY_U32S_3] = {};
};

/// Adds a file to a zip archive, whatever its name.
void appendEntry(const QString& archive, const QString& name, const QByteArray& content);

/// Runs a program in a folder and returns whether it succeeded.
bool run(const QString& program, const QStringList& arguments, const QString& folder = {});

} // namespace test
