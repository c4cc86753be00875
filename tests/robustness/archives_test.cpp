// Archives that are damaged or hostile.

#include "robustness/ordeal.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "zip/zip.h"

#include <QtEndian>

using namespace test;

namespace {

/// Changes the archive of a world named "World".
using Sabotage = std::function<void(const QString& archive)>;

// Unpacks the archive, runs the statements on the world's database and packs that database again.
// A row can so spoil one column while the archive around it stays well formed.
Sabotage withRow(const QStringList& statements)
{
    // Captures by copy, because the function runs after the data function that built it has
    // returned; a reference to the statements would dangle by then.
    return [=](const QString& archive) {
        const QTemporaryDir folder;
        ZipArchive::extract(archive, folder.path());
        OtherConnection(folder.filePath("World.db"), statements);
        // The new archive holds the database alone, so the world's other files are gone from it.
        // The connection above is a temporary that ends with its own statement, before the file is
        // packed.
        ZipArchive::create(archive, {folder.filePath("World.db")});
    };
}

// Leaves the exported entries in place, so that a row differs from a good archive by a single
// entry.
Sabotage withEntry(const QString& name)
{
    return [=](const QString& archive) { appendEntry(archive, name, "evil"); };
}

// The change gets the whole archive in memory and may alter its length as well as its content.
Sabotage withBytes(const std::function<void(QByteArray&)>& change)
{
    return [=](const QString& archive) {
        QByteArray bytes = readFile(archive);
        change(bytes);
        writeFile(archive, bytes);
    };
}

/// Where the sizes lie in an entry's local header. In the directory they lie two bytes further on.
enum SizeField { compressedSize = 18, uncompressedSize = 22 };

/// Adds a megabyte of zeros, for which both headers claim that size.
Sabotage withClaim(SizeField field, quint32 size)
{
    return [=](const QString& archive) {
        appendEntry(archive, "bomb", QByteArray(1 << 20, 0));
        QByteArray bytes = readFile(archive);
        // The last header of each kind belongs to the entry just appended. In the local header the
        // sizes lie at 18 and 22, in the directory's at 20 and 24. Both headers get the same
        // claim, or they would contradict each other and the archive could be refused for that
        // instead.
        qToLittleEndian(size, bytes.data() + bytes.lastIndexOf("PK\3\4") + field);
        qToLittleEndian(size, bytes.data() + bytes.lastIndexOf("PK\1\2") + field + 2);
        writeFile(archive, bytes);
    };
}

} // namespace

// Lets QTest keep such a function in a data column. It has to stand outside the unnamed namespace,
// because the macro specializes a template of Qt's.
Q_DECLARE_METATYPE(Sabotage)

class ArchivesTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each data row, so memory is checked for every kind of damage and not
    // once at the end.
    void cleanup() { verifyModestMemory(); }

    void badArchiveLeavesNothingBehind_data()
    {
        QTest::addColumn<Sabotage>("sabotage");
        // The lambda is wrapped because a value must have exactly the type of its column, and a
        // bare lambda has a type of its own.
        QTest::newRow("missing") << Sabotage([](const QString& path) { QFile::remove(path); });
        QTest::newRow("no entries")
            << Sabotage([](const QString& path) { ZipArchive::create(path, {}); });
        // A zip archive ends with a record that leads to its directory, 22 bytes long if it has no
        // comment. Cutting 30 bytes takes all of that and a little of the directory.
        QTest::newRow("cut short") << withBytes([](QByteArray& bytes) { bytes.chop(30); });
        QTest::newRow("bad checksum") << withBytes([](QByteArray& bytes) {
            // Flips one bit in the content of the noise file that the test puts into the world.
            // The search works because noise gives the same bytes at each call and the archive
            // holds them unchanged.
            bytes.data()[bytes.indexOf(noise(50'000).mid(100, 16))] ^= 1;
        });
        // The entry really unpacks to 1,048,576 bytes.
        QTest::newRow("claims less than it holds") << withClaim(uncompressedSize, 10);
        // This is 4,026,531,840 bytes, which still fits the header's 32 bits.
        QTest::newRow("claims gigabytes") << withClaim(uncompressedSize, 0xF0000000);
        QTest::newRow("entries overlap") << withClaim(compressedSize, 40'000);
        // The name has 40,004 characters, which fits the 65,535 bytes that a zip header allows, so
        // the depth of the folders is what is tested.
        QTest::newRow("folders without end") << withEntry(QString("a/").repeated(20'000) + "evil");
        // The first step up only cancels Textures; the other three lead out of the world's folder.
        QTest::newRow("climbs out") << withEntry("Textures/../../../../evil");
        QTest::newRow("climbs with backslashes") << withEntry("..\\evil");
        QTest::newRow("absolute") << withEntry("/tmp/evil");
        // No slash gives this one away: on Windows it means a file in the current folder of drive
        // C.
        QTest::newRow("drive") << withEntry("C:evil");
        QTest::newRow("file as folder") << withEntry("Textures/note.txt/evil");
        // The archive then has two entries of this name, and the second one is no database.
        QTest::newRow("copy is no database") << withEntry("World.db");
        QTest::newRow("no row") << withRow({"DELETE FROM projects"});
        QTest::newRow("name climbs out") << withRow({"UPDATE projects SET name = '../evil'"});
        QTest::newRow("name of a workshop")
            << withRow({"UPDATE projects SET name = '.tarnwick-work-abcdef'"});
        QTest::newRow("no name") << withRow({"UPDATE projects SET name = NULL"});
        QTest::newRow("no identifier") << withRow({"UPDATE projects SET guid = ''"});
        QTest::newRow("damaged scene") << withRow({"UPDATE projects SET scene = x'00'"});
        // These zeros are really stored in the file, unlike those of the computed column below.
        QTest::newRow("enormous row")
            << withRow({"UPDATE projects SET thumbnail = zeroblob(170000000)"});
        // The recursive part counts up without end and no number is below 0, so reading from the
        // view gives no row and does not return. The table is renamed first to free its name for
        // the view.
        QTest::newRow("endless view") << withRow(
            {"ALTER TABLE projects RENAME TO t",
             "CREATE VIEW projects AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
             "FROM n) SELECT t.* FROM t, n WHERE i < 0"});
        // SQLite does not store a generated column of this kind. The file stays small, and 900 MB
        // come into being when the column is read.
        QTest::newRow("computed column")
            << withRow({"ALTER TABLE projects DROP COLUMN thumbnail",
                        "ALTER TABLE projects ADD COLUMN thumbnail AS (zeroblob(900000000))"});
    }

    void badArchiveLeavesNothingBehind()
    {
        QFETCH(Sabotage, sabotage);
        Shelf here, there;
        const ProjectRecord world = here.addWorld("World");
        // Gives the archive an entry whose bytes the row with the bad checksum can find again.
        writeFile(world.getFilePath() + "/noise", noise(50'000));
        const QString archive = here.path("world.zip");
        VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), archive));
        sabotage(archive);

        // Where the world is new, and where it would be replaced, which must not even be asked.
        for (Shelf* shelf : {&there, &here}) {
            // Taken after the sabotage, because the archive lies in the first shelf's home and its
            // damage must not count as a change made by the import.
            const auto before = snapshot(shelf->home.path());
            const auto result = shelf->store().importArchive(archive, {});
            QVERIFY(!result);
            QVERIFY(!result.failure().message.isEmpty());
            QCOMPARE(snapshot(shelf->home.path()), before);
        }
    }

    void refusalsSayWhy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link") << "link"
                                << "holds links";
        QTest::newRow("world in a folder") << "folder"
                                           << "must be at the archive's top";
        // Three different kinds of damage have to end in this one message, which names the file to
        // the user.
        const QString damaged = "The world's file in the archive, \"World.db\", is damaged";
        QTest::newRow("world's file is no database") << "noise" << damaged;
        QTest::newRow("world's file cut short") << "cut" << damaged;
        QTest::newRow("world's file holds no world") << "empty" << damaged;
    }

    void refusalsSayWhy()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        Shelf here, there;
        const QString archive = here.path("world.zip");
        const ProjectRecord world = here.addWorld("World");
        if (change == "link") {
            VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), archive));
            QVERIFY(QFile::link("/etc", here.path("link")));
            // With this option zip stores the link itself; without it, zip would follow the link
            // and pack what it points to.
            QVERIFY(run("zip", {"--symlinks", archive, "link"}, here.home.path()));
        } else if (change != "folder") {
            VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), archive));
            const QTemporaryDir folder;
            ZipArchive::extract(archive, folder.path());
            const QString copy = folder.filePath("World.db");
            // Without its table the file is still a sound database, so opening it succeeds and
            // only the search for a world can fail.
            if (change == "empty")
                OtherConnection(copy, {"DROP TABLE projects"});
            else
                writeFile(copy, change == "noise" ? noise(9000) : readFile(copy).left(4096));
            ZipArchive::create(archive, {copy});
        } else {
            // Unpacked one folder down and zipped from above, the same files get names that begin
            // with World/. The export has another name, so that the last zip starts a new archive.
            VERIFY_OK(here.store().exportArchive(world.getProjectGuid(), here.path("top.zip")));
            QDir().mkpath(here.path("unpacked/World"));
            QVERIFY(run("unzip", {"-q", here.path("top.zip")}, here.path("unpacked/World")));
            QVERIFY(run("zip", {"-qr", archive, "World"}, here.path("unpacked")));
        }

        const auto before = snapshot(there.home.path());
        const auto result = there.store().importArchive(archive, {});
        QVERIFY(!result);
        QVERIFY2(result.failure().message.contains(reason), qPrintable(result.failure().message));
        QCOMPARE(snapshot(there.home.path()), before);
    }

    void flippedBytesGiveTheWorldOrNothing()
    {
        Shelf here;
        const QString guid = here.addWorld("World").getProjectGuid();
        const QString archive = here.path("world.zip");
        VERIFY_OK(here.store().exportArchive(guid, archive));
        const QByteArray sound = readFile(archive);

        // The fixed seed gives the same 200 damaged archives in each run, so a failure can be
        // repeated.
        QRandomGenerator random(1);
        for (int round = 0; round < 200; ++round) {
            writeFile(archive, withFlippedBits(sound, 1, random));
            // A new shelf for each round, or a world let in by an earlier round would still be
            // there.
            Shelf there;
            const auto before = snapshot(there.home.path());
            // Some flips do no harm, so success is allowed, but then the scene must be exactly the
            // one exported. A refusal must leave no trace.
            if (there.store().importArchive(archive, {}))
                QCOMPARE(there.sceneOf(guid), sceneNamed("World"));
            else
                QCOMPARE(snapshot(there.home.path()), before);
        }
    }
};

TARNWICK_TEST_MAIN(ArchivesTest)
#include "archives_test.moc"
