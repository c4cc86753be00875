#pragma once

// Editors that share one library and change the same world at one moment: what they do, and what
// must be true of the library afterwards.

#include "storage/shelf.h"

namespace test {

/// Archives of a world named "World", two of the same world and one of another that has its name.
/// Each holds its own scene and its own content in the same files, so that a folder of one archive
/// with a row of the other shows.
struct RivalArchives
{
    RivalArchives();

    QTemporaryDir folder;
    QString first = folder.filePath("first.zip");
    QString second = folder.filePath("second.zip");
    QString other = folder.filePath("other.zip");
    /// Of the world in the first two.
    QString guid;
    QString otherGuid;
};

/// What an operation told its user.
struct Outcome
{
    bool ok = false;
    /// The last component of the folder of the world that it made or changed; empty for none.
    /// For what reads a world: the name of its scene, and the files if they aren't that scene's.
    QString folder;
    /// How many questions it asked. Each is answered as the operation's name says.
    int asked = 0;
    /// Not compared.
    QString message;

    bool operator==(const Outcome& other) const
    {
        return ok == other.ok && folder == other.folder && asked == other.asked;
    }
};

using Operation = std::function<Outcome(WorldStore& store, const RivalArchives& archives)>;

/// The operations by name: "replace with the first", "replace with the second", "import the first,
/// declining to replace", "import the other", "rename", "delete", "create", and two that read the
/// world: "open" and "export".
Operation rivalOperation(const QString& name);

/// Either an empty library, or one with the archives' world, as it was before it was changed: the
/// scene "Old" and the same files with other content.
void prepareRivals(Shelf& shelf, const RivalArchives& archives, bool withWorld);

/// The rows, each with its scene's name and its folder, and all files.
struct LibraryState
{
    QStringList rows;
    QMap<QString, QByteArray> files;

    bool operator==(const LibraryState& other) const
    {
        return rows == other.rows && files == other.files;
    }
};
LibraryState libraryState(Shelf& shelf);
QString describe(const LibraryState& state);

/// What is wrong with the library, or nothing: a row without its folder, a folder without its row,
/// a folder with files of another archive than its row's scene, or a change left half done.
/// Hidden work folders of killed editors are left for the next one to sweep away.
QString findFault(Shelf& shelf);

} // namespace test
