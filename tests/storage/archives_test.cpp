// Worlds travel in archives.

#include "storage/shelf.h"
#include "support/files.h"
#include "support/testmain.h"
#include "zip/zip.h"

using namespace test;

namespace {

// An archive that can't be listed gives an empty list, so a comparison fails plainly there. The
// names keep the order of the archive, which the check of the last entry needs.
QStringList entryNames(const QString& archive)
{
    QStringList names;
    for (const auto& entry : ZipArchive::list(archive).value_or(QVector<ZipArchive::EntryInfo>()))
        names.append(entry.name);
    return names;
}

} // namespace

// Nothing is kept in the class. A slot builds its own Shelf or temporary folder, so the slots can
// run alone or in any order.
class ArchivesTest : public QObject
{
    Q_OBJECT

private slots:
    // The name becomes the name of the world and, with .db added, of an entry in the archive. The
    // rows hold what could be misread on the way: a dot that looks like a suffix, non-Latin
    // letters, a colon after one letter, and the signs %, # and ?.
    void otherToolsReadOursAndWeTheirs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dots, spaces and letters") << "Мой мир v1.2";
        QTest::newRow("like a drive") << "A: the beginning";
        QTest::newRow("like an address") << "100% #1?";
    }

    void otherToolsReadOursAndWeTheirs()
    {
        QFETCH(QString, name);
        Shelf here;
        const ProjectRecord world = here.addWorld(name);
        // A name outside ASCII, which has to come back unchanged from our own code and from the
        // other tools.
        writeFile(world.getFilePath() + "/Models/größe.bin", noise(200'000));
        // Empty as well as hidden; the snapshots at the end differ if either quality makes an
        // export or import drop it.
        writeFile(world.getFilePath() + "/.hidden", {});
        // This also ends in .db, so an import can't take just any such file for the world's own
        // database.
        writeFile(world.getFilePath() + "/Thumbs.db", "not a world");
        const QString ours = here.path("ours.zip");
        VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), ours));
        // The trailing slash marks an entry for the folder itself, so a folder doesn't depend on
        // the files in it to be recreated.
        QVERIFY(entryNames(ours).contains("Shaders/"));
        QVERIFY(entryNames(ours).last().endsWith(name + ".db"));

        QVERIFY(run("unzip", {"-t", ours}));
        QVERIFY(run("unzip", {ours, "-d", here.path("unpacked")}));
        // Run inside the unpacked folder, so that the entries are relative to it. The order of the
        // entries is now zip's choice, and the import must not count on the database being last.
        QVERIFY(run("zip", {"-r", here.path("theirs.zip"), "."}, here.path("unpacked")));

        // A fresh shelf for each archive, so the world is new there and no question about
        // replacing it has to be passed. Finding the scene under the old guid shows that the
        // import keeps the guid.
        for (const QString& archive : {ours, here.path("theirs.zip")}) {
            Shelf there;
            VERIFY_OK(there.store().importArchive(archive, {}));
            QCOMPARE(there.names(), QStringList{name});
            QCOMPARE(there.sceneOf(world.getProjectGuid()), sceneNamed(name));
            QCOMPARE(snapshot(there.projects()), snapshot(here.projects()));
        }
    }

    void exportTakesTheRealFolderAndTheCurrentScene()
    {
        Shelf here;
        ProjectRecord open = here.addWorld("World");
        const QString guid = open.getProjectGuid();
        // Leaves a database with the old scene in the folder. It has to be written before the
        // scene changes below, or it would hold the newer scene too and the test could not tell
        // which one was exported.
        VERIFY_OK(here.library.exportProjectDb(guid, open.getFilePath() + "/World.db"));
        VERIFY_OK(here.library.updateSceneGlobal(guid, sceneNamed("Newer"), {}));
        // Taken before World.zip exists. The second export finds the first one's archive in the
        // folder, and if it packed that file, the imported folder would differ from this snapshot.
        const auto files = snapshot(here.projects());

        // Twice into the world's own folder, after the projects folder has been set elsewhere.
        const WorldStore store(here.library, here.path("elsewhere"), &open);
        const QString archive = open.getFilePath() + "/World.zip";
        VERIFY_OK(store.exportArchive(guid, archive));
        VERIFY_OK(store.exportArchive(guid, archive));

        Shelf there;
        VERIFY_OK(there.store().importArchive(archive, {}));
        QCOMPARE(there.sceneOf(guid), sceneNamed("Newer"));
        QCOMPARE(snapshot(there.projects()), files);
    }

    void failedExportLeavesTheOldArchive()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString archive = writeFile(shelf.path("out/world.zip"), "the old archive");
        // Covers the whole folder and not just the archive, so a half-written file left beside it
        // is noticed too.
        const auto before = snapshot(shelf.path("out"));

        // The new record was never added to the library, so its guid is unknown there.
        QVERIFY(!shelf.store().exportArchive(ProjectRecord::create().getProjectGuid(), archive));
        QVERIFY(!shelf.store().exportArchive(world.getProjectGuid(), shelf.path("no/folder.zip")));

        // 2 MiB against the limit of 1 MiB below: the export can't fit unless the noise shrinks to
        // half its size.
        writeFile(world.getFilePath() + "/big", noise(2 << 20));
        {
            // Confined to this block, because the later steps should fail for their own reasons
            // and not for want of space.
            const FileSizeLimit fullDisk(1 << 20);
            const Status status = shelf.store().exportArchive(world.getProjectGuid(), archive);
            QVERIFY(status.failure().message.contains("could not be written"));
        }
        // A link whose target doesn't exist can be listed but not read. The export has to fail and
        // name the file, rather than leave it out in silence.
        QVERIFY(QFile::link("nowhere", world.getFilePath() + "/Models/gone.obj"));
        const Status status = shelf.store().exportArchive(world.getProjectGuid(), archive);
        QVERIFY(status.failure().message.contains("Models/gone.obj"));
        QCOMPARE(snapshot(shelf.path("out")), before);
    }

    void replacingIsAskedFirstAndIsAllOrNothing()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString guid = world.getProjectGuid();
        const QString archive = shelf.path("world.zip");
        // One folder sorts before the others and one after them, so an import that fails at Z has
        // already dealt with A and has something to undo.
        for (const char* file : {"/A/new", "/Z/new"})
            writeFile(world.getFilePath() + file, "archived");
        VERIFY_OK(shelf.store().exportArchive(guid, archive));

        // The folder is taken from the record that rename returns, as the path in the older record
        // no longer holds.
        const QString folder = shelf.store().rename(guid, "Renamed")->getFilePath();
        VERIFY_OK(shelf.library.updateSceneGlobal(guid, sceneNamed("Edited"), {}));
        writeFile(folder + "/Textures/note.txt", "edited");
        writeFile(folder + "/mine", "kept");
        QDir(folder + "/A").removeRecursively();
        QDir(folder + "/Z").removeRecursively();
        QDir().mkpath(shelf.path("outside"));
        // Z is now a link that leads out of the world. Writing Z/new through it would put a file
        // into the outside folder, which is checked to stay empty.
        QVERIFY(QFile::link(shelf.path("outside"), folder + "/Z"));
        const auto before = snapshot(shelf.projects());

        // Declining is a success without a value, which sets it apart from a failure (no success)
        // and from an import (a success with a record).
        const auto declined = shelf.store().importArchive(archive, [] { return false; });
        VERIFY_OK(declined);
        QVERIFY(!declined->has_value());
        // The link stands in the way of the last folder.
        QVERIFY(!shelf.store().importArchive(archive, yes));
        QVERIFY(snapshot(shelf.path("outside")).isEmpty());
        // A was missing before the import, so it must be missing again after the failure.
        QCOMPARE(snapshot(shelf.projects()), before);
        QCOMPARE(shelf.sceneOf(guid), sceneNamed("Edited"));

        // Removes the link itself, not the folder it points to.
        QFile::remove(folder + "/Z");
        const auto replaced = shelf.store().importArchive(archive, yes);
        VERIFY_OK(replaced);
        // The world keeps the folder and name it has in the library, although the archive calls it
        // World; the scene and the archived files go back to their old state. Files that the
        // archive doesn't know, such as mine, stay.
        QCOMPARE(replaced->value().getFilePath(), folder);
        QCOMPARE(shelf.names(), QStringList{"Renamed"});
        QCOMPARE(shelf.sceneOf(guid), sceneNamed("World"));
        QCOMPARE(readFile(folder + "/Textures/note.txt"), "World");
        QCOMPARE(readFile(folder + "/Z/new"), "archived");
        QCOMPARE(readFile(folder + "/mine"), "kept");
    }

    void anotherWorldOfTheSameNameGetsAFreeOne()
    {
        Shelf here, there;
        const QString guid = here.addWorld("World").getProjectGuid();
        VERIFY_OK(here.store().exportArchive(guid, here.path("world.zip")));
        const QString note = there.addWorld("World").getFilePath() + "/Textures/note.txt";
        writeFile(note, "theirs");
        // A folder that no world in the library owns. Its name counts as taken all the same, so
        // the import has to go on from World (2) to World (3).
        QDir().mkpath(there.projects() + "/World (2)");
        {
            const auto before = snapshot(there.projects());
            // BEGIN IMMEDIATE takes SQLite's write lock, so the import can't add its row while
            // this connection is open. No unpacked folder may remain from the attempt. The lock
            // has to be gone before the import that should succeed, hence the block.
            const OtherConnection writer(there.libraryPath(), {"BEGIN IMMEDIATE"});
            QVERIFY(!there.store().importArchive(here.path("world.zip"), {}));
            QCOMPARE(snapshot(there.projects()), before);
        }
        VERIFY_OK(there.store().importArchive(here.path("world.zip"), {}));
        QCOMPARE(there.names(), QStringList({"World", "World (3)"}));
        QCOMPARE(readFile(there.projects() + "/World (3)/Textures/note.txt"), "World");
        QCOMPARE(readFile(note), "theirs");
    }

    void zipEntriesAreWrittenAppendedAndFound()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath("a.zip");
        // Level 11 is refused while 10 is accepted below. Appending needs an archive that exists,
        // and at this point there is none.
        QVERIFY(!ZipArchive::open(path, 11, 'w'));
        QVERIFY(!ZipArchive::open(path, 6, 'x'));
        QVERIFY(!ZipArchive::open(path, 6, 'a'));
        QCOMPARE(ZipArchive::openEntry(nullptr, "a"), -1);

        // Opening and closing without an entry still leaves a valid archive, and extracting it
        // succeeds with nothing to do.
        QCOMPARE(ZipArchive::close(ZipArchive::open(path, 10, 'w')), 0);
        QCOMPARE(ZipArchive::extract(path, folder.filePath("none")), 0);
        appendEntry(path, "Folder/", {});
        appendEntry(path, "Folder/Stored.txt", QByteArray(1000, 'x'));
        // A thousand equal bytes would deflate to a handful, so this size shows that the entry was
        // stored without compression.
        QCOMPARE(ZipArchive::list(path)->last().compressedSize, 1000u);

        const ZipArchive::HandlePtr zip = ZipArchive::open(path, -1, 'r');
        QByteArray content;
        QCOMPARE(ZipArchive::openEntry(zip.get(), "missing"), -1);
        // Names are matched without regard to case. A folder's entry can be opened, but there is
        // no content to read from it.
        QCOMPARE(ZipArchive::openEntry(zip.get(), "folder/"), 0);
        QCOMPARE(ZipArchive::readEntry(zip.get(), content), -1);
        QCOMPARE(ZipArchive::openEntry(zip.get(), "folder/stored.TXT"), 0);
        QCOMPARE(ZipArchive::readEntry(zip.get(), content), 0);
        QCOMPARE(content, QByteArray(1000, 'x'));

        QStringList heard;
        // The comma makes the lambda return 0 after the append, which itself returns nothing.
        const auto listen = [&](const QString& file) { return heard.append(file), 0; };
        QCOMPARE(ZipArchive::extract(path, folder.filePath("out/"), listen), 0);
        // Folders are reported as well as files, in the archive's order, and the slash at the end
        // of the target isn't doubled.
        QCOMPARE(heard, QStringList({folder.filePath("out/Folder/"),
                                     folder.filePath("out/Folder/Stored.txt")}));

        // A file is stored under its bare name, without the folders that lead to it.
        QCOMPARE(ZipArchive::create(folder.filePath("b.zip"), {heard.last()}), 0);
        QCOMPARE(entryNames(folder.filePath("b.zip")), QStringList{"Stored.txt"});
        // Seen from the target folder out, this name leads to x beside it. The extraction has to
        // report -1 and write nothing there.
        appendEntry(path, "../x", "evil");
        QCOMPARE(ZipArchive::extract(path, folder.filePath("out")), -1);
        QVERIFY(!QFileInfo::exists(folder.filePath("x")));
    }
};

TARNWICK_TEST_MAIN(ArchivesTest)
#include "archives_test.moc"
