// Worlds travel in archives, which may be damaged or hostile.

#include "storage/shelf.h"
#include "support/files.h"
#include "support/testmain.h"
#include "zip/zip.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace test;

namespace {

bool yes()
{
    return true;
}

QStringList entryNames(const QString& archive)
{
    QStringList names;
    for (const auto& entry : ZipArchive::list(archive).value_or(QVector<ZipArchive::EntryInfo>()))
        names.append(entry.name);
    return names;
}

void appendEntry(const QString& archive, const QString& name, const QByteArray& content)
{
    ZipArchive::HandlePtr zip = ZipArchive::open(archive, 0, 'a');
    QCOMPARE(ZipArchive::openEntry(zip.get(), name), 0);
    QCOMPARE(ZipArchive::writeEntry(zip.get(), content.constData(), content.size()), 0);
    QCOMPARE(ZipArchive::close(std::move(zip)), 0);
}

/// Changes the archive of a world named "World".
using Sabotage = std::function<void(const QString& archive)>;

Sabotage withRow(const QStringList& statements)
{
    return [=](const QString& archive) {
        const QTemporaryDir folder;
        ZipArchive::extract(archive, folder.path());
        OtherConnection(folder.filePath("World.db"), statements);
        ZipArchive::create(archive, {folder.filePath("World.db")});
    };
}

Sabotage withEntry(const QString& name)
{
    return [=](const QString& archive) { appendEntry(archive, name, "evil"); };
}

Sabotage withBytes(const std::function<void(QByteArray&)>& change)
{
    return [=](const QString& archive) {
        QByteArray bytes = readFile(archive);
        change(bytes);
        writeFile(archive, bytes);
    };
}

} // namespace

Q_DECLARE_METATYPE(Sabotage)

class ArchivesTest : public QObject
{
    Q_OBJECT

private slots:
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
        writeFile(world.getFilePath() + "/Models/größe.bin", noise(200'000));
        writeFile(world.getFilePath() + "/.hidden", {});
        writeFile(world.getFilePath() + "/Thumbs.db", "not a world");
        const QString ours = here.path("ours.zip");
        VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), ours));
        QVERIFY(entryNames(ours).contains("Shaders/"));
        QVERIFY(entryNames(ours).last().endsWith(name + ".db"));

        QVERIFY(run("unzip", {"-t", ours}));
        QVERIFY(run("unzip", {ours, "-d", here.path("unpacked")}));
        QVERIFY(run("zip", {"-r", here.path("theirs.zip"), "."}, here.path("unpacked")));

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
        VERIFY_OK(here.library.exportProjectDb(guid, open.getFilePath() + "/World.db"));
        VERIFY_OK(here.library.updateSceneGlobal(guid, sceneNamed("Newer"), {}));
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
        const auto before = snapshot(shelf.path("out"));

        QVERIFY(!shelf.store().exportArchive(ProjectRecord::create().getProjectGuid(), archive));
        QVERIFY(!shelf.store().exportArchive(world.getProjectGuid(), shelf.path("no/folder.zip")));

        writeFile(world.getFilePath() + "/big", noise(2 << 20));
        {
            const FileSizeLimit fullDisk(1 << 20);
            const Status status = shelf.store().exportArchive(world.getProjectGuid(), archive);
            QVERIFY(status.failure().message.contains("could not be written"));
        }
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
        for (const char* file : {"/A/new", "/Z/new"})
            writeFile(world.getFilePath() + file, "archived");
        VERIFY_OK(shelf.store().exportArchive(guid, archive));

        const QString folder = shelf.store().rename(guid, "Renamed")->getFilePath();
        VERIFY_OK(shelf.library.updateSceneGlobal(guid, sceneNamed("Edited"), {}));
        writeFile(folder + "/Textures/note.txt", "edited");
        writeFile(folder + "/mine", "kept");
        QDir(folder + "/A").removeRecursively();
        QDir(folder + "/Z").removeRecursively();
        QDir().mkpath(shelf.path("outside"));
        QVERIFY(QFile::link(shelf.path("outside"), folder + "/Z"));
        const auto before = snapshot(shelf.projects());

        const auto declined = shelf.store().importArchive(archive, [] { return false; });
        VERIFY_OK(declined);
        QVERIFY(!declined->has_value());
        // The link stands in the way of the last folder.
        QVERIFY(!shelf.store().importArchive(archive, yes));
        QVERIFY(snapshot(shelf.path("outside")).isEmpty());
        QCOMPARE(snapshot(shelf.projects()), before);
        QCOMPARE(shelf.sceneOf(guid), sceneNamed("Edited"));

        QFile::remove(folder + "/Z");
        const auto replaced = shelf.store().importArchive(archive, yes);
        VERIFY_OK(replaced);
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
        QDir().mkpath(there.projects() + "/World (2)");
        {
            const auto before = snapshot(there.projects());
            const OtherConnection writer(there.libraryPath(), {"BEGIN IMMEDIATE"});
            QVERIFY(!there.store().importArchive(here.path("world.zip"), {}));
            QCOMPARE(snapshot(there.projects()), before);
        }
        VERIFY_OK(there.store().importArchive(here.path("world.zip"), {}));
        QCOMPARE(there.names(), QStringList({"World", "World (3)"}));
        QCOMPARE(readFile(there.projects() + "/World (3)/Textures/note.txt"), "World");
        QCOMPARE(readFile(note), "theirs");
    }

    void badArchiveLeavesNothingBehind_data()
    {
        QTest::addColumn<Sabotage>("sabotage");
        QTest::newRow("missing") << Sabotage([](const QString& path) { QFile::remove(path); });
        QTest::newRow("no entries")
            << Sabotage([](const QString& path) { ZipArchive::create(path, {}); });
        QTest::newRow("cut short") << withBytes([](QByteArray& bytes) { bytes.chop(30); });
        QTest::newRow("bad checksum") << withBytes([](QByteArray& bytes) {
            bytes.data()[bytes.indexOf(noise(50'000).mid(100, 16))] ^= 1;
        });
        QTest::newRow("climbs out") << withEntry("Textures/../../../../evil");
        QTest::newRow("climbs with backslashes") << withEntry("..\\evil");
        QTest::newRow("absolute") << withEntry("/tmp/evil");
        QTest::newRow("drive") << withEntry("C:evil");
        QTest::newRow("file as folder") << withEntry("Textures/note.txt/evil");
        QTest::newRow("copy is no database") << withEntry("World.db");
        QTest::newRow("no row") << withRow({"DELETE FROM projects"});
        QTest::newRow("name climbs out") << withRow({"UPDATE projects SET name = '../evil'"});
        QTest::newRow("no name") << withRow({"UPDATE projects SET name = NULL"});
        QTest::newRow("no identifier") << withRow({"UPDATE projects SET guid = ''"});
        QTest::newRow("damaged scene") << withRow({"UPDATE projects SET scene = x'00'"});
        QTest::newRow("endless view") << withRow(
            {"ALTER TABLE projects RENAME TO t",
             "CREATE VIEW projects AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
             "FROM n) SELECT t.* FROM t, n WHERE i < 0"});
        QTest::newRow("computed column")
            << withRow({"ALTER TABLE projects DROP COLUMN thumbnail",
                        "ALTER TABLE projects ADD COLUMN thumbnail AS (zeroblob(900000000))"});
    }

    void badArchiveLeavesNothingBehind()
    {
        QFETCH(Sabotage, sabotage);
        Shelf here, there;
        const ProjectRecord world = here.addWorld("World");
        writeFile(world.getFilePath() + "/noise", noise(50'000));
        const QString archive = here.path("world.zip");
        VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), archive));
        sabotage(archive);

        // Where the world is new, and where it would be replaced, which must not even be asked.
        for (Shelf* shelf : {&there, &here}) {
            const auto before = snapshot(shelf->home.path());
            const auto result = shelf->store().importArchive(archive, {});
            QVERIFY(!result);
            QVERIFY(!result.failure().message.isEmpty());
            QCOMPARE(snapshot(shelf->home.path()), before);
        }
    }

    void linksArriveAsPlainFiles()
    {
        Shelf here, there;
        const QString archive = here.path("world.zip");
        VERIFY_OK(here.store().exportArchive(here.addWorld("World").getProjectGuid(), archive));
        QVERIFY(QFile::link("/etc", here.path("link")));
        QVERIFY(run("zip", {"--symlinks", archive, "link"}, here.home.path()));

        VERIFY_OK(there.store().importArchive(archive, {}));
        const QFileInfo link(there.projects() + "/World/link");
        QVERIFY(link.isFile() && !link.isSymLink());
    }

    void killAtAnyMomentLeavesAWholeWorld()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString guid = world.getProjectGuid();
        const QString archive = shelf.path("world.zip");
        const QByteArray scenes[] = {sceneNamed(QString(300'000, 'a')),
                                     sceneNamed(QString(400'000, 'b'))};
        writeFile(world.getFilePath() + "/noise", noise(100'000));
        VERIFY_OK(shelf.library.updateSceneGlobal(guid, scenes[0], {}));
        VERIFY_OK(shelf.store().exportArchive(guid, archive));

        QRandomGenerator random(1);
        for (int round = 0; round < 25; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Whatever the child leaves in the temporary folder goes with the shelf.
                qputenv("TMPDIR", shelf.home.path().toUtf8());
                shelf.library.openDatabase(shelf.libraryPath());
                for (int i = 1; shelf.library.updateSceneGlobal(guid, scenes[i % 2], {})
                                && shelf.store().exportArchive(guid, archive)
                                && shelf.store().importArchive(archive, yes);
                     ++i) {
                }
                _exit(1);
            }
            QThread::usleep(random.bounded(120'000));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            QVERIFY(WIFSIGNALED(status));

            shelf.library.openDatabase(shelf.libraryPath());
            QVERIFY(shelf.sceneOf(guid) == scenes[0] || shelf.sceneOf(guid) == scenes[1]);
            QVERIFY(readFile(world.getFilePath() + "/noise") == noise(100'000));
            QVERIFY(run("unzip", {"-t", archive}));
        }
    }

    void zipEntriesAreWrittenAppendedAndFound()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath("a.zip");
        QVERIFY(!ZipArchive::open(path, 11, 'w'));
        QVERIFY(!ZipArchive::open(path, 6, 'x'));
        QVERIFY(!ZipArchive::open(path, 6, 'a'));
        QCOMPARE(ZipArchive::openEntry(nullptr, "a"), -1);

        QCOMPARE(ZipArchive::close(ZipArchive::open(path, 10, 'w')), 0);
        QCOMPARE(ZipArchive::extract(path, folder.filePath("none")), 0);
        appendEntry(path, "Folder/", {});
        appendEntry(path, "Folder/Stored.txt", QByteArray(1000, 'x'));
        QCOMPARE(ZipArchive::list(path)->last().compressedSize, 1000u);

        const ZipArchive::HandlePtr zip = ZipArchive::open(path, -1, 'r');
        QByteArray content;
        QCOMPARE(ZipArchive::openEntry(zip.get(), "missing"), -1);
        QCOMPARE(ZipArchive::openEntry(zip.get(), "folder/"), 0);
        QCOMPARE(ZipArchive::readEntry(zip.get(), content), -1);
        QCOMPARE(ZipArchive::openEntry(zip.get(), "folder/stored.TXT"), 0);
        QCOMPARE(ZipArchive::readEntry(zip.get(), content), 0);
        QCOMPARE(content, QByteArray(1000, 'x'));

        QStringList heard;
        const auto listen = [&](const QString& file) { return heard.append(file), 0; };
        QCOMPARE(ZipArchive::extract(path, folder.filePath("out/"), listen), 0);
        QCOMPARE(heard, QStringList({folder.filePath("out/Folder/"),
                                     folder.filePath("out/Folder/Stored.txt")}));

        QCOMPARE(ZipArchive::create(folder.filePath("b.zip"), {heard.last()}), 0);
        QCOMPARE(entryNames(folder.filePath("b.zip")), QStringList{"Stored.txt"});
        appendEntry(path, "../x", "evil");
        QCOMPARE(ZipArchive::extract(path, folder.filePath("out")), -1);
        QVERIFY(!QFileInfo::exists(folder.filePath("x")));
    }
};

TARNWICK_TEST_MAIN(ArchivesTest)
#include "archives_test.moc"
