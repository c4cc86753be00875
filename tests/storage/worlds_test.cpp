// The library, and the worlds' names and folders.

#include "storage/shelf.h"
#include "support/files.h"
#include "support/testmain.h"

using namespace test;

class WorldsTest : public QObject
{
    Q_OBJECT

private slots:
    void libraryListsTheLatestSaveFirst()
    {
        Shelf shelf;
        const ProjectRecord first = shelf.addWorld("First");
        shelf.addWorld("Robert'); DROP TABLE projects;--");
        QVERIFY(QFileInfo(first.getFilePath() + "/Materials").isDir());
        QCOMPARE(first.getProjectGuid().size(), 36);

        OtherConnection(shelf.libraryPath(), {"UPDATE projects SET last_written = '2001-01-01'"});
        VERIFY_OK(shelf.library.updateSceneGlobal(first.getProjectGuid(), "scene", "picture"));
        const QVector<ProjectTileData> tiles = *shelf.library.fetchProjects();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0].name, "First");
        QCOMPARE(tiles[0].thumbnail, "picture");
    }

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
        QVERIFY(!shelf.library.updateSceneGlobal("no such world", "new", {}));
        {
            const FileSizeLimit fullDisk(1 << 20);
            QVERIFY(!shelf.library.updateSceneGlobal(guid, noise(2 << 20), {}));
        }
        {
            const OtherConnection reader(shelf.libraryPath(), {"BEGIN", "SELECT * FROM projects"});
            QVERIFY(!shelf.library.updateSceneGlobal(guid, "new", {}));
        }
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
            const OtherConnection writer(shelf.libraryPath(), {"BEGIN IMMEDIATE"});
            QVERIFY(!shelf.store().rename(guid, "Other"));
            QVERIFY(!shelf.store().remove(guid));
        }
        {
            const OtherConnection lock(shelf.libraryPath(), {"BEGIN EXCLUSIVE"});
            shelf.library.openDatabase(shelf.libraryPath());
            QVERIFY(!shelf.store().create("Other", sceneNamed("Other")));
        }
        QCOMPARE(snapshot(shelf.projects()), before);
        QCOMPARE(shelf.names(), QStringList{"World"});
    }

    void damagedRowIsNeitherOpenedNorExported()
    {
        Shelf shelf;
        const QString guid = shelf.addWorld("World").getProjectGuid();
        VERIFY_OK(shelf.library.updateSceneGlobal(guid, sceneNamed("World").chopped(4), {}));
        QVERIFY(!shelf.store().load(guid));
        QVERIFY(!shelf.store().exportArchive(guid, shelf.path("out.zip")));
        QVERIFY(!shelf.store().load("no such world"));
    }

    void folderThatCannotBeMadeLeavesNoRow()
    {
        Shelf shelf;
        const QString obstacle = writeFile(shelf.projects() + "/World", "a file");
        QVERIFY(!shelf.store().create("World", sceneNamed("World")));
        QVERIFY(shelf.names().isEmpty());
        QCOMPARE(readFile(obstacle), "a file");
    }

    void badNamesTouchNoFolder_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"", ".", "..", "../outside", "Good/Textures", "a\\b", "Good/"})
            QTest::addRow("'%s'", name) << name;
        QTest::newRow("cut by a null") << "Good" + QString(QChar(0)) + "x";
    }

    void badNamesTouchNoFolder()
    {
        QFETCH(QString, name);
        Shelf shelf;
        const QString good = shelf.addWorld("Good").getProjectGuid();
        const QString outside = writeFile(shelf.path("outside/file"), "mine");
        const auto before = snapshot(shelf.projects());

        QVERIFY(!shelf.store().create(name, sceneNamed("x")));
        QVERIFY(!shelf.store().rename(good, name));

        // A row that already has such a name can be deleted, or mended by renaming it.
        const QString doomed = *shelf.library.insertSceneGlobal(name, sceneNamed("x"));
        QVERIFY(!shelf.store().load(doomed));
        VERIFY_OK(shelf.store().remove(doomed));
        const QString mended = *shelf.library.insertSceneGlobal(name, sceneNamed("x"));
        VERIFY_OK(shelf.store().rename(mended, "Mended"));
        VERIFY_OK(shelf.store().load(mended));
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
        QDir().mkpath(shelf.projects() + "/Stray");
        QVERIFY(!shelf.store(&open).rename(guid, "Open"));
        QVERIFY(!shelf.store(&open).rename(guid, "Stray"));
        QVERIFY(!shelf.store(&open).rename(guid, QString(300, 'x')));

        const Result<ProjectRecord> renamed = shelf.store(&open).rename(guid, ":Ny værden 2.0");
        VERIFY_OK(renamed);
        QCOMPARE(renamed->getProjectName(), ":Ny værden 2.0");
        QCOMPARE(readFile(shelf.projects() + "/:Ny værden 2.0/Textures/note.txt"), "Old");
        QVERIFY(!QFileInfo::exists(shelf.projects() + "/Old"));
        QCOMPARE(open.getProjectName(), "Open");

        QDir(renamed->getFilePath()).removeRecursively();
        QVERIFY(!shelf.store().rename(guid, "Lost"));
        QCOMPARE(shelf.names(), QStringList({":Ny værden 2.0", "Open"}));
    }

    void sharedFolderStaysForTheOtherWorld()
    {
        Shelf shelf;
        const QString first = shelf.addWorld("Twin").getProjectGuid();
        const QString second = shelf.addWorld("Twin").getProjectGuid();
        const QString third = shelf.addWorld("Twin").getProjectGuid();
        const auto files = snapshot(shelf.projects() + "/Twin");

        VERIFY_OK(shelf.store().remove(first));
        VERIFY_OK(shelf.store().rename(second, "Single"));
        QCOMPARE(snapshot(shelf.projects() + "/Twin"), files);
        QCOMPARE(snapshot(shelf.projects() + "/Single"), files);

        VERIFY_OK(shelf.store().remove(third));
        QVERIFY(!QFileInfo::exists(shelf.projects() + "/Twin"));
    }

    void deletingNeverFollowsALink()
    {
        Shelf shelf;
        const QString precious = writeFile(shelf.path("outside/file"), "mine");
        const ProjectRecord holder = shelf.addWorld("Holder");
        QVERIFY(QFile::link(shelf.path("outside"), holder.getFilePath() + "/link"));
        QVERIFY(QFile::link(shelf.path("outside"), shelf.projects() + "/Linked"));
        const ProjectRecord linked = shelf.addWorld("Linked");

        VERIFY_OK(shelf.store().remove(holder.getProjectGuid()));
        VERIFY_OK(shelf.store().remove(linked.getProjectGuid()));
        QVERIFY(snapshot(shelf.projects()).isEmpty());
        QCOMPARE(readFile(precious), "mine");
    }
};

TARNWICK_TEST_MAIN(WorldsTest)
#include "worlds_test.moc"
