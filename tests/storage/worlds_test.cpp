// The library, and the worlds' names and folders.

#include "core/worldarchive.h"
#include "io/binaryjson.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "support/testmain.h"

#include <unistd.h>

using namespace test;

// Each test of the library or the folders builds its own Shelf, so no world passes from one to the
// next. Where an operation must fail, many tests compare a snapshot from before with one from
// after, because a refusal that leaves half a change on the disk would be as bad as none.
class WorldsTest : public QObject
{
    Q_OBJECT

private slots:
    void libraryListsTheLatestSaveFirst()
    {
        Shelf shelf;
        const ProjectRecord first = shelf.addWorld("First");
        // The quote would end a string in SQL if the name were pasted into the statement. The two
        // tiles counted below show that it was stored as a mere value.
        shelf.addWorld("Robert'); DROP TABLE projects;--");
        QVERIFY(QFileInfo(first.getFilePath() + "/Materials").isDir());
        // 32 hexadecimal digits and 4 hyphens, so the GUID comes without braces.
        QCOMPARE(first.getProjectGuid().size(), 36);

        // Both rows get the same old date, so the save that follows decides the order without
        // waiting for the clock to move on. The connection is a temporary that closes at the end
        // of this statement and leaves no lock behind.
        OtherConnection(shelf.libraryPath(), {"UPDATE projects SET last_written = '2001-01-01'"});
        VERIFY_OK(shelf.library.updateSceneGlobal(first.getProjectGuid(), "scene", "picture"));
        const QVector<ProjectTileData> tiles = *shelf.library.fetchProjects();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0].name, "First");
        QCOMPARE(tiles[0].thumbnail, "picture");
    }

    // The picture is looked up by the file name alone, and a name that isn't in the cache gives an
    // empty picture.
    void modelPicturesAreCachedByName()
    {
        Shelf shelf;
        QVERIFY(!shelf.library.hasCachedThumbnail("a.obj"));
        shelf.library.insertThumbnailGlobal("ZEDURI", "a.obj", "picture");
        QVERIFY(shelf.library.hasCachedThumbnail("a.obj"));
        QCOMPARE(shelf.library.fetchCachedThumbnail("a.obj"), "picture");
        QVERIFY(shelf.library.fetchCachedThumbnail("b.obj").isEmpty());
    }

    void saveThatMissesItsRowFails()
    {
        Shelf shelf;
        const QString guid = shelf.addWorld("World").getProjectGuid();
        // For SQL an UPDATE that matches no row is no error, so the library has to notice this
        // case by itself.
        QVERIFY(!shelf.library.updateSceneGlobal("no such world", "new", {}));
        {
            // The limit is 1 MiB and the scene is 2 MiB of noise, which can't be compressed to fit
            // below it.
            const FileSizeLimit fullDisk(1 << 20);
            QVERIFY(!shelf.library.updateSceneGlobal(guid, noise(2 << 20), {}));
        }
        {
            // The SELECT inside an open transaction keeps a shared lock on the file, which stops
            // the other connection from completing its write.
            const OtherConnection reader(shelf.libraryPath(), {"BEGIN", "SELECT * FROM projects"});
            QVERIFY(!shelf.library.updateSceneGlobal(guid, "new", {}));
        }
        // After three failures the old scene is still there. The save that follows also shows that
        // none of them has left a transaction open.
        QCOMPARE(shelf.sceneOf(guid), sceneNamed("World"));
        VERIFY_OK(shelf.library.updateSceneGlobal(guid, "new", {}));
        QCOMPARE(shelf.sceneOf(guid), "new");
    }

    void lockedLibraryLeavesAllFoldersAloneAndWorksAfterwards()
    {
        Shelf shelf;
        const QString guid = shelf.addWorld("World").getProjectGuid();
        const auto before = snapshot(shelf.projects());
        {
            // This lock keeps others from writing but not from reading. Rename and remove can
            // therefore still find the world, and must fail before they touch its folder.
            const OtherConnection writer(shelf.libraryPath(), {"BEGIN IMMEDIATE"});
            QVERIFY(!shelf.store().rename(guid, "Other"));
            QVERIFY(!shelf.store().remove(guid));
        }
        {
            // This lock shuts out readers too, and the library is even opened while it is held.
            const OtherConnection lock(shelf.libraryPath(), {"BEGIN EXCLUSIVE"});
            shelf.library.openDatabase(shelf.libraryPath());
            QVERIFY(!shelf.store().create("Other", sceneNamed("Other"), yes));
        }
        QCOMPARE(snapshot(shelf.projects()), before);
        // The library isn't opened again after the lock is gone: the connection made under the
        // lock has to work by itself.
        QCOMPARE(shelf.names(), QStringList{"World"});
    }

    // The path is relative to the shelf's home, so "." is the home folder, which holds the library
    // file. "blamed" tells whether the message must put the failure down to the library.
    void aLibraryThatCantBeWrittenIsNamed_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<bool>("blamed");
        QTest::newRow("its file") << "library.db" << true;
        QTest::newRow("its folder") << "." << true;
        QTest::newRow("the projects folder, not the library") << "projects" << false;
    }

    void aLibraryThatCantBeWrittenIsNamed()
    {
        QFETCH(QString, readOnly);
        QFETCH(bool, blamed);
        Shelf here, there;
        // The archive is kept in the other shelf, because making it here would need a folder that
        // is about to become read-only.
        const QString archive = here.path("world.zip");
        VERIFY_OK(here.store().exportArchive(here.addWorld("Imported").getProjectGuid(), archive));
        there.addWorld("World");
        const auto before = snapshot(there.home.path());

        const QString path = there.path(readOnly);
        const QFile::Permissions permissions = QFile::permissions(path);
        // This guard is made before the privileges are lowered and so runs after they are back. It
        // also runs before the shelves go, whose temporary folders couldn't be removed while they
        // are read-only.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(path, permissions); });
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        // Without this, a test run as the superuser would write to the read-only files all the
        // same and nothing would fail.
        const WithoutPrivileges asAUser;
        // As at a start, where the file is found read-only.
        there.library.openDatabase(there.libraryPath());

        const auto created = there.store().create("New", sceneNamed("New"), yes);
        const auto imported = there.store().importArchive(archive, {});
        for (const Failure& failure : {created.failure(), imported.failure()}) {
            const QString& message = failure.message;
            // The comparison with "blamed" works both ways: the message must name the library's
            // file when that is the cause, and must not when the projects folder is.
            QVERIFY2(message.contains(there.libraryPath() + "\" can't be written") == blamed,
                     qPrintable(message));
            QVERIFY2(message.contains("library") == blamed, qPrintable(message));
        }
        QVERIFY(!created && !imported);
        // Neither a half-made world folder nor an unpacked part of the archive may be left behind.
        QCOMPARE(snapshot(there.home.path()), before);
        QCOMPARE(there.names(), QStringList{"World"});
    }

    // The folder is read-only in both rows; the flag adds the library file itself.
    void aLibraryThatCantBeWrittenNorHoldIsStillRead_data()
    {
        QTest::addColumn<bool>("fileReadOnly");
        QTest::newRow("in a read-only folder") << false;
        QTest::newRow("read-only itself, in a read-only folder") << true;
    }

    void aLibraryThatCantBeWrittenNorHoldIsStillRead()
    {
        QFETCH(bool, fileReadOnly);
        Shelf here, there;
        const QString archive = here.path("world.zip");
        VERIFY_OK(here.store().exportArchive(here.addWorld("Imported").getProjectGuid(), archive));
        const QString guid = there.addWorld("World").getProjectGuid();
        // As a library made before the lock, or one that another user keeps.
        QVERIFY(QFile::remove(there.libraryPath() + "-lock"));
        // The snapshot is taken after the lock file has been removed, so the comparison at the end
        // would also show one that was made anew.
        const auto before = snapshot(there.home.path());

        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(there.home.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(there.libraryPath(), QFile::ReadOwner | QFile::WriteOwner);
        });
        if (fileReadOnly)
            QVERIFY(QFile::setPermissions(there.libraryPath(), QFile::ReadOwner));
        // Without write permission on the folder no file can be added beside the library, neither
        // a lock file nor a journal of SQLite's.
        QVERIFY(QFile::setPermissions(there.home.path(), QFile::ReadOwner | QFile::ExeOwner));
        const WithoutPrivileges asAUser;
        there.library.openDatabase(there.libraryPath());

        const Result<StoredWorld> opened = there.store().load(guid);
        VERIFY_OK(opened);
        QCOMPARE(opened->record.getProjectName(), QString("World"));
        // The archive goes to the other shelf, since only the reading side of an export may be put
        // to the test here.
        const QString exported = here.path("exported.zip");
        VERIFY_OK(there.store().exportArchive(guid, exported));
        // Unpacking shows that the export was complete: the scene from the library's row and the
        // file from the world's folder.
        const Result<ProjectRow> row = unpackWorldArchive(exported, here.path("unpacked"));
        VERIFY_OK(row);
        QCOMPARE(row->scene, sceneNamed("World"));
        QCOMPARE(readFile(here.path("unpacked/Textures/note.txt")), "World");

        const QString cantBeWritten = there.libraryPath() + "\" can't be written";
        const auto created = there.store().create("New", sceneNamed("New"), yes);
        const auto renamed = there.store().rename(guid, "Renamed");
        const Status removed = there.store().remove(guid);
        const auto imported = there.store().importArchive(archive, yes);
        // All four operations that change the library must give the same reason, whichever step
        // they fail at.
        for (const Failure& failure :
             {created.failure(), renamed.failure(), removed.failure(), imported.failure()})
            QVERIFY2(failure.message.contains(cantBeWritten), qPrintable(failure.message));
        QVERIFY(!created && !renamed && !removed && !imported);
        QCOMPARE(snapshot(there.home.path()), before);
    }

    void aLockFileThatCantBeOpenedIsNamed()
    {
        Shelf shelf;
        const QString guid = shelf.addWorld("World").getProjectGuid();
        const QString lock = shelf.libraryPath() + "-lock";
        // Left by another user, who alone may read it.
        const bool asRoot = ::geteuid() == 0;
        // Only the superuser can give a file away, so then the lock file gets another owner, who
        // alone may read it. An ordinary user stays the owner, and the file loses all its
        // permissions instead. Either way this thread can't open it.
        if (asRoot)
            QCOMPARE(::chown(QFile::encodeName(lock), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(lock, asRoot ? QFile::ReadOwner : QFile::Permissions()));
        const WithoutPrivileges asAUser;
        shelf.library.openDatabase(shelf.libraryPath());

        // Even reading is refused here, unlike with a lock file that is missing and can't be made:
        // one that exists may be held by somebody.
        const Result<StoredWorld> opened = shelf.store().load(guid);
        const auto created = shelf.store().create("New", sceneNamed("New"), yes);
        for (const Failure& failure : {opened.failure(), created.failure()}) {
            QVERIFY2(failure.message.contains("lock file \"" + lock + "\" can't be opened"),
                     qPrintable(failure.message));
            // The library itself is writable, so blaming it would send the user to the wrong file.
            QVERIFY2(!failure.message.contains("can't be written"), qPrintable(failure.message));
        }
        QVERIFY(!opened && !created);
        QCOMPARE(shelf.names(), QStringList{"World"});
    }

    void damagedRowIsNeitherOpenedNorExported()
    {
        Shelf shelf;
        const QString guid = shelf.addWorld("World").getProjectGuid();
        // Without its last four bytes the scene can no longer be decoded, while the row itself is
        // still found.
        VERIFY_OK(shelf.library.updateSceneGlobal(guid, sceneNamed("World").chopped(4), {}));
        QVERIFY(!shelf.store().load(guid));
        // An export would only carry the damage into the archive, so it is refused like opening.
        QVERIFY(!shelf.store().exportArchive(guid, shelf.path("out.zip")));
        QVERIFY(!shelf.store().load("no such world"));
    }

    void folderThatCannotBeMadeLeavesNoRow()
    {
        Shelf shelf;
        // A plain file stands where the world's folder should go, so the folder can't be made.
        const QString obstacle = writeFile(shelf.projects() + "/World", "a file");
        QVERIFY(!shelf.store().create("World", sceneNamed("World"), yes));
        // A row without a folder would be a world that the library lists but can't open.
        QVERIFY(shelf.names().isEmpty());
        QCOMPARE(readFile(obstacle), "a file");
    }

    void badNamesTouchNoFolder_data()
    {
        QTest::addColumn<QString>("name");
        // The names with "Good" lead to the folder of the world made in the test, and "../outside"
        // leads from the projects folder to the file beside it. The quotes keep the row of the
        // empty name readable.
        for (const char* name : {"", ".", "..", "../outside", "Good/Textures", "a\\b", "Good/"})
            QTest::addRow("'%s'", name) << name;
        // Functions that take C strings would stop at the null and see just "Good", which is
        // another world's folder.
        QTest::newRow("cut by a null") << "Good" + QString(QChar(0)) + "x";
    }

    void badNamesTouchNoFolder()
    {
        QFETCH(QString, name);
        Shelf shelf;
        const QString good = shelf.addWorld("Good").getProjectGuid();
        // This file lies where the name "../outside" would lead, so it would be lost if a delete
        // followed the name.
        const QString outside = writeFile(shelf.path("outside/file"), "mine");
        const auto before = snapshot(shelf.projects());

        QVERIFY(!shelf.store().create(name, sceneNamed("x"), yes));
        QVERIFY(!shelf.store().rename(good, name));

        // A row that already has such a name can be deleted, or mended by renaming it.
        const QString doomed = *shelf.library.insertSceneGlobal(name, sceneNamed("x"));
        // The row was put in through the library, since the store refuses to create such a name.
        // The store must not open it either.
        QVERIFY(!shelf.store().load(doomed));
        // Only the row may go. The folder that the name points to isn't the world's own.
        VERIFY_OK(shelf.store().remove(doomed));
        const QString mended = *shelf.library.insertSceneGlobal(name, sceneNamed("x"));
        // Renaming gives the row a proper name, after which it opens like any other world.
        VERIFY_OK(shelf.store().rename(mended, "Mended"));
        VERIFY_OK(shelf.store().load(mended));
        // The mended world goes again, so that the names and the snapshot below can be compared
        // with those at the start.
        VERIFY_OK(shelf.store().remove(mended));

        QCOMPARE(shelf.names(), QStringList{"Good"});
        QCOMPARE(snapshot(shelf.projects()), before);
        QCOMPARE(readFile(outside), "mine");
    }

    void renameMovesTheFolderButNeverOntoAnother()
    {
        Shelf shelf;
        ProjectRecord open = shelf.addWorld("Open");
        const QString guid = shelf.addWorld("Old").getProjectGuid();
        // This folder has no row in the library, so the rename has to look at the disk as well as
        // at the names it knows.
        QDir().mkpath(shelf.projects() + "/Stray");
        QVERIFY(!shelf.store(&open).rename(guid, "Open"));
        QVERIFY(!shelf.store(&open).rename(guid, "Stray"));
        // Common file systems allow 255 bytes for a name, so a folder with 300 characters can't be
        // made.
        QVERIFY(!shelf.store(&open).rename(guid, QString(300, 'x')));

        const Result<ProjectRecord> renamed = shelf.store(&open).rename(guid, ":Ny værden 2.0");
        VERIFY_OK(renamed);
        QCOMPARE(renamed->getProjectName(), ":Ny værden 2.0");
        QCOMPARE(readFile(shelf.projects() + "/:Ny værden 2.0/Textures/note.txt"), "Old");
        QVERIFY(!QFileInfo::exists(shelf.projects() + "/Old"));
        // The open record belongs to another world, and a rename may update it only when the GUID
        // is the same.
        QCOMPARE(open.getProjectName(), "Open");

        // With the folder gone there is nothing to move, so the rename fails and the library keeps
        // the name it had.
        QDir(renamed->getFilePath()).removeRecursively();
        QVERIFY(!shelf.store().rename(guid, "Lost"));
        QCOMPARE(shelf.names(), QStringList({":Ny værden 2.0", "Open"}));
    }

    // Three rows share one folder. As long as another row needs it, deleting leaves it alone and
    // renaming has to copy it; only the last world takes it along.
    void sharedFolderStaysForTheOtherWorld()
    {
        Shelf shelf;
        const QString first = shelf.addWorld("Twin").getProjectGuid();
        const QString second = shelf.addWorld("Twin").getProjectGuid();
        const QString third = shelf.addWorld("Twin").getProjectGuid();
        const auto files = snapshot(shelf.projects() + "/Twin");

        VERIFY_OK(shelf.store().remove(first));
        VERIFY_OK(shelf.store().rename(second, "Single"));
        // The third world still uses this folder, so its files must be there in full next to the
        // renamed copy.
        QCOMPARE(snapshot(shelf.projects() + "/Twin"), files);
        QCOMPARE(snapshot(shelf.projects() + "/Single"), files);

        VERIFY_OK(shelf.store().remove(third));
        QVERIFY(!QFileInfo::exists(shelf.projects() + "/Twin"));
    }

    // Five operations, each with a library that knows the worlds' folders and with one that has
    // yet to learn them, make ten rows.
    void aWorldKeepsItsFolderWhenTheSettingMoves_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("earlierLibrary");
        for (const char* operation : {"delete", "rename", "export", "open", "replacing import"}) {
            QTest::addRow("%s", operation) << operation << false;
            QTest::addRow("%s, in a library of an earlier version", operation) << operation << true;
        }
    }

    void aWorldKeepsItsFolderWhenTheSettingMoves()
    {
        QFETCH(QString, operation);
        QFETCH(bool, earlierLibrary);
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString guid = world.getProjectGuid();
        const QString archive = shelf.path("world.zip");
        // The archive is made before "mine.obj" is added and so doesn't hold it. The replacing
        // import below depends on this.
        VERIFY_OK(shelf.store().exportArchive(guid, archive));
        writeFile(world.getFilePath() + "/Models/mine.obj", "mine");
        if (earlierLibrary) {
            // It knew no folders, and learns them where the setting points at the next start.
            OtherConnection(shelf.libraryPath(), {"DROP TABLE world_folders"});
            // The second argument tells the library where the worlds lie that it has no folder
            // for. It is still the old projects folder here, as the setting moves only afterwards.
            shelf.library.openDatabase(shelf.libraryPath(), shelf.projects());
        }

        // Another folder is chosen, which happens to hold a folder of the same name.
        const QString moved = shelf.path("moved");
        writeFile(moved + "/World/Textures/note.txt", "not a world's");
        const auto unrelated = snapshot(moved + "/World");
        const auto files = snapshot(world.getFilePath());
        // A second store on the same library, with the new folder as its setting. The world must
        // still be found in the old one.
        WorldStore store(shelf.library, moved);

        if (operation == "delete") {
            VERIFY_OK(store.remove(guid));
            QVERIFY(!QFileInfo::exists(world.getFilePath()));
        } else if (operation == "rename") {
            VERIFY_OK(store.rename(guid, "Renamed"));
            // The renamed folder stays beside its old place and isn't carried over to the new
            // setting.
            QCOMPARE(snapshot(shelf.projects() + "/Renamed"), files);
            QCOMPARE(store.locate(guid)->getFilePath(), shelf.projects() + "/Renamed");
        } else if (operation == "export") {
            const QString again = shelf.path("again.zip");
            VERIFY_OK(store.exportArchive(guid, again));
            // The archive is unpacked with another program, so the check doesn't rest on this
            // code's own reader.
            QVERIFY(run("unzip", {"-q", again, "-d", shelf.path("unpacked")}));
            QCOMPARE(readFile(shelf.path("unpacked/Models/mine.obj")), "mine");
        } else if (operation == "open") {
            const Result<StoredWorld> loaded = store.load(guid);
            VERIFY_OK(loaded);
            QCOMPARE(loaded->record.getFilePath(), world.getFilePath());
        } else {
            VERIFY_OK(store.importArchive(archive, [] { return true; }));
            // "mine.obj" isn't in the archive, yet it must still be there: a replacing import
            // doesn't clear out the user's other files.
            QCOMPARE(snapshot(world.getFilePath()), files);
        }
        QCOMPARE(snapshot(moved + "/World"), unrelated);

        // New and imported worlds go where the setting points now.
        const auto created = store.create("New", sceneNamed("New"), yes);
        VERIFY_OK(created);
        QCOMPARE((*created)->getFilePath(), moved + "/New");
        // The row has to go so that the import below is a new world and not a replacement. After
        // "delete" it is gone already, so the outcome is ignored.
        static_cast<void>(shelf.library.deleteProject(guid));
        VERIFY_OK(store.importArchive(archive, [] { return true; }));
        // The folder "World" is taken here by files that belong to no world, so the imported one
        // gets a number.
        QCOMPARE(store.locate(guid)->getFilePath(), moved + "/World (2)");
        QCOMPARE(snapshot(moved + "/World"), unrelated);
    }

    void aMissingFolderIsNotExported()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        QVERIFY(QDir(world.getFilePath()).removeRecursively());
        // A folder of the same name lies under the new setting. It must not be exported in place
        // of the one that is missing.
        writeFile(shelf.path("moved/World/note.txt"), "not a world's");

        const Status exported = WorldStore(shelf.library, shelf.path("moved"))
                                    .exportArchive(world.getProjectGuid(), shelf.path("out.zip"));
        QVERIFY(!exported);
        QVERIFY(exported.failure().message.contains("can't be found"));
        // The failure must not leave an empty or partial archive behind either.
        QVERIFY(!QFile::exists(shelf.path("out.zip")));
    }

    void filesThatAnArchiveWouldLackAreNamedFirst()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString folder = world.getFilePath();
        const QString outside = writeFile(shelf.path("elsewhere/rock.obj"), "rock");
        writeFile(folder + "/Models/inside.obj", "inside");
        // The first path goes up two levels from the world's folder to the shelf's home, and so
        // means the file in "outside". The resource is built into the program and the colour is no
        // path, so neither may be named.
        const QJsonObject material{{"name", "stone"},
                                   {"diffuseTexture", "../../elsewhere/rock.obj"},
                                   {"normalTexture", ":/textures/builtin.png"},
                                   {"color", "#ff8800"}};
        const QJsonArray nodes{
            QJsonObject{{"type", "mesh"}, {"mesh", "Models/inside.obj"}, {"material", material}},
            QJsonObject{{"type", "mesh"}, {"name", "Cube"}, {"mesh", "Models/missing.obj"}},
            QJsonObject{{"type", "mesh"}, {"mesh", outside}}};
        const QJsonObject scene{{"rootNode", QJsonObject{{"children", nodes}}}};
        VERIFY_OK(shelf.library.updateSceneGlobal(world.getProjectGuid(),
                                                  *BinaryJson::encode({{"scene", scene}}), {}));

        // The refusal comes first, because an archive left by the other round would hide whether
        // none was written. Saying no is the user's choice and no failure, so the export reports
        // success both times.
        for (const bool goOn : {false, true}) {
            QStringList named;
            VERIFY_OK(shelf.store().exportArchive(world.getProjectGuid(), shelf.path("out.zip"),
                                                  [&](const QStringList& leftOut) {
                                                      named = leftOut;
                                                      return goOn;
                                                  }));
            // The file outside is used by a texture and by the third mesh, but is named once.
            // "Models/inside.obj" exists in the folder and isn't named.
            QCOMPARE(named, QStringList({outside, folder + "/Models/missing.obj"}));
            QCOMPARE(QFile::exists(shelf.path("out.zip")), goOn);
        }
    }

    void deletingNeverFollowsALink()
    {
        Shelf shelf;
        const QString precious = writeFile(shelf.path("outside/file"), "mine");
        const ProjectRecord holder = shelf.addWorld("Holder");
        QVERIFY(QFile::link(shelf.path("outside"), holder.getFilePath() + "/link"));
        // The link is there before the world is made, so the folder of "Linked" is itself a link
        // to the outside. In "Holder" the link lies within a real folder.
        QVERIFY(QFile::link(shelf.path("outside"), shelf.projects() + "/Linked"));
        const ProjectRecord linked = shelf.addWorld("Linked");

        VERIFY_OK(shelf.store().remove(holder.getProjectGuid()));
        VERIFY_OK(shelf.store().remove(linked.getProjectGuid()));
        // The snapshot lists system entries too, so a link that was left behind would show up.
        QVERIFY(snapshot(shelf.projects()).isEmpty());
        // Removing a link must take the link alone; following it would have deleted this file.
        QCOMPARE(readFile(precious), "mine");
    }
};

TARNWICK_TEST_MAIN(WorldsTest)
#include "worlds_test.moc"
