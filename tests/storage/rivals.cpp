/*
 * Maps operation names to functions that act on a store and report an Outcome, and supplies the
 * archives they use and the checks made on the library afterwards. The content of a world's files
 * is derived from its scene's name, so filesOf serves both to fill a folder and to tell whether
 * folder and scene belong together. prepareRivals sets the starting state, the functions from
 * rivalOperation change or read it, and libraryState and findFault then look at rows and folders.
 */
#include "storage/rivals.h"

#include "core/workshop.h"
#include "core/worldarchive.h"
#include "io/scenedocument.h"
#include "support/files.h"

namespace test {

namespace {

// sceneNameOf can only recognize names in this list. A scene with another name comes out as
// "unknown", and findFault then expects its files to hold "unknown" too.
const QStringList sceneNames = {"Old", "First", "Second", "Other", "Created"};

/// The files that every world here has, with the content that its scene's name gives them.
QMap<QString, QByteArray> filesOf(const QString& sceneName)
{
    return {{"/Textures/note.txt", sceneName.toUtf8()},
            {"/Models/model.obj", sceneName.toUtf8() + " model"}};
}

void fill(const QString& folder, const QString& sceneName)
{
    const QMap<QString, QByteArray> files = filesOf(sceneName);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeFile(folder + file.key(), file.value());
}

QString folderOf(Shelf& shelf, const QString& guid)
{
    // A failed lookup turns into an empty path, which is no directory, so findFault reports such a
    // world as one without a folder.
    const Result<QString> folder = shelf.library.getProjectFolder(guid);
    return folder ? *folder : QString();
}

QString sceneNameOf(const QByteArray& scene)
{
    for (const QString& name : sceneNames) {
        if (scene == sceneNamed(name))
            return name;
    }
    return "unknown";
}

/// The scene's name, and whether the folder's files go with it.
QString worldIn(const QString& sceneName, const QString& folder)
{
    // The note tells whose files are there: the scene "First" beside a note that holds "Second"
    // gives "First with the files of Second". When both files match, the result is just "First".
    const QString note = readFile(folder + "/Textures/note.txt");
    return sceneName
           + (readFile(folder + "/Models/model.obj") == sceneName + " model" && note == sceneName
                  ? QString()
                  : " with the files of " + note);
}

QString sceneNameIn(const QJsonObject& document)
{
    return document["scene"]["rootNode"]["children"][0]["name"].toString();
}

/// Makes the world in a library of its own, and gives its guid.
QString exportWorld(const QStringList& sceneNamesInTurn, const QStringList& archives)
{
    Shelf source;
    const ProjectRecord world = source.addWorld("World");
    // Each turn overwrites the same world and then exports it, so the archives share a guid but
    // differ in content. sceneNamesInTurn needs at least as many entries as archives.
    for (int turn = 0; turn < archives.size(); ++turn) {
        fill(world.getFilePath(), sceneNamesInTurn[turn]);
        if (!source.library.updateSceneGlobal(world.getProjectGuid(),
                                              sceneNamed(sceneNamesInTurn[turn]), {})
            || !source.store().exportArchive(world.getProjectGuid(), archives[turn]))
            qFatal("The archive could not be made");
    }
    return world.getProjectGuid();
}

Outcome outcomeOf(const Result<std::optional<ProjectRecord>>& result, int asked)
{
    if (!result)
        return {false, {}, asked, result.failure().message};
    // A success without a record gives ok with an empty folder, which sets it apart from both a
    // failure and an import that made or replaced a world.
    return {true, result->has_value() ? (*result)->getProjectName() : QString(), asked, {}};
}

Outcome outcomeOf(const Result<ProjectRecord>& result)
{
    if (!result)
        return {false, {}, 0, result.failure().message};
    return {true, result->getProjectName(), 0, {}};
}

Outcome outcomeOf(const Status& status)
{
    return {bool(status), {}, 0, status.failure().message};
}

Operation importing(QString RivalArchives::*archive, bool replace)
{
    // Copying the member pointer and the answer lets the operation outlive this call. Which file
    // it means is settled when it runs, on the RivalArchives passed to it.
    return [=](WorldStore& store, const RivalArchives& archives) {
        int asked = 0;
        const auto result = store.importArchive(archives.*archive, [&] {
            ++asked;
            return replace;
        });
        return outcomeOf(result, asked);
    };
}

} // namespace

RivalArchives::RivalArchives()
{
    // The paths are ready here because members are initialized in the order of their declaration,
    // folder first. One call makes both archives, since only then do they share a guid.
    guid = exportWorld({"First", "Second"}, {first, second});
    otherGuid = exportWorld({"Other"}, {other});
}

Operation rivalOperation(const QString& name)
{
    if (name == "replace with the first")
        return importing(&RivalArchives::first, true);
    if (name == "replace with the second")
        return importing(&RivalArchives::second, true);
    if (name == "import the first, declining to replace")
        return importing(&RivalArchives::first, false);
    if (name == "import the other")
        return importing(&RivalArchives::other, true);
    if (name == "rename") {
        return [](WorldStore& store, const RivalArchives& archives) {
            return outcomeOf(store.rename(archives.guid, "Renamed"));
        };
    }
    if (name == "delete") {
        return [](WorldStore& store, const RivalArchives& archives) {
            return outcomeOf(store.remove(archives.guid));
        };
    }
    if (name == "open") {
        return [](WorldStore& store, const RivalArchives& archives) {
            const Result<StoredWorld> world = store.load(archives.guid);
            if (!world)
                return Outcome{false, {}, 0, world.failure().message};
            // The files are read after the load has returned, so a folder that was exchanged in
            // between shows up in the text.
            return Outcome{
                true, worldIn(sceneNameIn(world->document), world->record.getFilePath()), 0, {}};
        };
    }
    if (name == "export") {
        return [](WorldStore& store, const RivalArchives& archives) {
            const QTemporaryDir folder;
            const QString archive = folder.filePath("world.zip");
            if (const Status exported = store.exportArchive(archives.guid, archive); !exported)
                return outcomeOf(exported);
            // The archive is unpacked again to compare the scene in its row with the files beside
            // it. An export that mixed two states of the world shows in the text, even though it
            // succeeded.
            const Result<ProjectRow> row = unpackWorldArchive(archive, folder.filePath("world"));
            if (!row)
                return Outcome{false, {}, 0, "The archive can't be read: " + row.failure().message};
            return Outcome{
                true,
                worldIn(sceneNameIn(*decodeSceneDocument(row->scene)), folder.filePath("world")),
                0,
                {}};
        };
    }
    if (name == "create") {
        return [](WorldStore& store, const RivalArchives&) {
            int asked = 0;
            const auto result = store.create("World", sceneNamed("Created"), [&] {
                ++asked;
                return true;
            });
            return outcomeOf(result, asked);
        };
    }
    qFatal("There is no operation named %s", qPrintable(name));
}

void prepareRivals(Shelf& shelf, const RivalArchives& archives, bool withWorld)
{
    if (!withWorld)
        return;
    const auto imported = shelf.store().importArchive(archives.first, yes);
    if (!imported || !imported->has_value())
        qFatal("The world could not be imported");
    // The import leaves the content of "First". Files and scene both become "Old", so that a later
    // import of the first archive makes a visible difference, while findFault still sees a
    // matching pair.
    fill((*imported)->getFilePath(), "Old");
    if (!shelf.library.updateSceneGlobal(archives.guid, sceneNamed("Old"), {}))
        qFatal("The world could not be saved");
}

LibraryState libraryState(Shelf& shelf)
{
    LibraryState state;
    if (const auto tiles = shelf.library.fetchProjects()) {
        for (const ProjectTileData& tile : *tiles) {
            const QString folder = folderOf(shelf, tile.guid);
            // The folder is given relative to the projects folder, so libraries in different
            // places can compare equal.
            state.rows.append(QString("%1, with the scene %2, in %3")
                                  .arg(tile.name, sceneNameOf(shelf.sceneOf(tile.guid)),
                                       QDir(shelf.projects()).relativeFilePath(folder)));
        }
    }
    // Rows are compared as a list; sorting keeps the order of fetching out of it.
    state.rows.sort();
    state.files = snapshot(shelf.projects());
    return state;
}

QString describe(const LibraryState& state)
{
    QStringList lines = state.rows;
    for (auto file = state.files.cbegin(); file != state.files.cend(); ++file)
        lines.append(QString("  %1: %2").arg(file.key(), QString(file.value())));
    return lines.join('\n');
}

QString findFault(Shelf& shelf)
{
    const auto tiles = shelf.library.fetchProjects();
    if (!tiles)
        return tiles.failure().message;
    QStringList faults;
    QSet<QString> folders;
    for (const ProjectTileData& tile : *tiles) {
        const QString folder = folderOf(shelf, tile.guid);
        // Recorded before the check below, so that a plain file in the place of a folder is
        // reported once and not again as an entry without a world.
        folders.insert(folder);
        if (!QFileInfo(folder).isDir()) {
            faults.append(QString("the world \"%1\" has no folder \"%2\"").arg(tile.name, folder));
            continue;
        }
        // A created world has none of these files, but may share the folder of one that has.
        const QString sceneName = sceneNameOf(shelf.sceneOf(tile.guid));
        if (sceneName == "Created")
            continue;
        const QMap<QString, QByteArray> files = filesOf(sceneName);
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            if (readFile(folder + file.key()) != file.value()) {
                faults.append(
                    QString("the world \"%1\" has the scene \"%2\", but its file %3 holds "
                            "\"%4\"")
                        .arg(tile.name, sceneName, file.key(),
                             QString(readFile(folder + file.key()))));
            }
        }
    }

    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : QDir(shelf.projects()).entryList(everything)) {
        // Paths are compared as text, so the library must give a folder as exactly this: the
        // projects folder, a slash and the entry's name.
        if (!Workshop::isWorkshopName(entry) && !folders.contains(shelf.projects() + '/' + entry))
            faults.append(QString("the folder \"%1\" has no world").arg(entry));
    }
    const auto pending = shelf.library.pendingFolderChanges();
    if (!pending || !pending->isEmpty())
        faults.append("a change of a folder was left half done");
    return faults.join("; ");
}

} // namespace test
