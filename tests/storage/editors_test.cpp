// Two editors change the same world of one library at one moment: the second comes in at each step
// of the first, with a connection of its own, on a thread of its own.

#include "core/libraryhold.h"
#include "core/workshop.h"
#include "core/worldarchive.h"
#include "storage/rivals.h"
#include "support/files.h"
#include "support/testmain.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace test;
using Step = WorldStore::Step;

namespace {

/// The other editor. It runs on a thread, so that it can wait for the library while this one's
/// operation goes on.
class OtherEditor
{
public:
    OtherEditor(const Shelf& shelf, Operation operation, const RivalArchives& archives)
        : libraryPath(shelf.libraryPath()), projects(shelf.projects()),
          operation(std::move(operation)), archives(archives)
    {}
    ~OtherEditor()
    {
        if (thread.joinable())
            thread.join();
    }
    Q_DISABLE_COPY_MOVE(OtherEditor)

    bool hasStarted() const { return thread.joinable(); }

    /// Returns once the operation waits for the library, or has ended.
    void start()
    {
        thread = std::thread([this] {
            {
                ProjectDatabase library;
                library.openDatabase(libraryPath);
                WorldStore store(library, projects);
                store.onStep = [this](Step step) {
                    if (step == Step::Waiting)
                        report(State::Waiting);
                };
                outcome = operation(store, archives);
            }
            report(State::Ended);
        });
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return state != State::Running; });
    }

    Outcome finish()
    {
        if (!hasStarted())
            start();
        thread.join();
        return outcome;
    }

private:
    enum class State { Running, Waiting, Ended };

    void report(State reached)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        state = reached;
        changed.notify_all();
    }

    QString libraryPath;
    QString projects;
    Operation operation;
    const RivalArchives& archives;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Running;
    Outcome outcome;
};

/// What the two operations told their users, in the order in which they were started, and what
/// they left.
struct Ending
{
    Outcome first;
    Outcome second;
    LibraryState state;
};

/// The two operations one after the other, as each would run alone.
Ending inTurn(const RivalArchives& archives, bool withWorld, const QString& first,
              const QString& second)
{
    Shelf shelf;
    prepareRivals(shelf, archives, withWorld);
    WorldStore store = shelf.store();
    const Outcome firstOutcome = rivalOperation(first)(store, archives);
    const Outcome secondOutcome = rivalOperation(second)(store, archives);
    return {firstOutcome, secondOutcome, libraryState(shelf)};
}

QString describe(const Ending& ending)
{
    return QString("first %1 (%2), then %3 (%4)\n%5")
        .arg(ending.first.ok ? "succeeded" : "failed", ending.first.message,
             ending.second.ok ? "succeeded" : "failed", ending.second.message,
             describe(ending.state));
}

} // namespace

Q_DECLARE_METATYPE(Step)

class EditorsTest : public QObject
{
    Q_OBJECT

    RivalArchives archives;

private slots:
    void eachMeetsTheOutcomeOfTheOther_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("withWorld");
        QTest::addColumn<Step>("landsAt");

        const QString replace = "replace with the first";
        const QString importOther = "import the other";
        const struct
        {
            QString first;
            QString second;
            bool withWorld;
        } pairs[] = {
            // Those that went wrong.
            {replace, "replace with the second", true},
            {replace, "rename", true},
            {"rename", replace, true},
            {replace, "delete", true},
            {"delete", replace, true},
            {importOther, "create", false},
            {"create", importOther, false},
            {"create", "create", false},
            // Those that kept rows and folders whole before.
            {replace, replace, false},
            {replace, "import the first, declining to replace", false},
            {"import the first, declining to replace", replace, false},
            {importOther, "delete", true},
            {"delete", importOther, true},
            {importOther, "rename", true},
            {"rename", importOther, true},
            // Those that read a world's row and folder.
            {replace, "open", true},
            {"rename", "open", true},
            {replace, "export", true},
            {"rename", "export", true},
            {"delete", "export", true},
        };
        for (const auto& pair : pairs) {
            for (const auto& [step, stepName] : {std::pair(Step::BeforeMove, "before its move"),
                                                 std::pair(Step::BeforeRow, "before its row")}) {
                QTest::addRow("%s; %s comes in %s", qPrintable(pair.first), qPrintable(pair.second),
                              stepName)
                    << pair.first << pair.second << pair.withWorld << step;
            }
        }
        // An export holds only while it takes the world, and changes come in as it writes.
        for (const QString& change : {replace, QString("rename"), QString("delete")}) {
            QTest::addRow("export; %s comes in as it writes", qPrintable(change))
                << "export" << change << true << Step::Writing;
        }
    }

    void eachMeetsTheOutcomeOfTheOther()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, withWorld);
        QFETCH(Step, landsAt);
        Shelf shelf;
        prepareRivals(shelf, archives, withWorld);

        OtherEditor other(shelf, rivalOperation(second), archives);
        WorldStore store = shelf.store();
        store.onStep = [&](Step step) {
            if (step == landsAt && !other.hasStarted())
                other.start();
        };
        const Outcome firstOutcome = rivalOperation(first)(store, archives);
        QVERIFY(other.hasStarted());
        const Outcome secondOutcome = other.finish();
        const Ending ending{firstOutcome, secondOutcome, libraryState(shelf)};

        // Every row has its folder, every folder its row, and no world has the files of another.
        const QString fault = findFault(shelf);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + '\n' + describe(ending)));

        // The second found the outcome of the first, and went on, asked or refused as it would
        // alone. Neither lost what the other had done.
        const Ending firstFirst = inTurn(archives, withWorld, first, second);
        Ending secondFirst = inTurn(archives, withWorld, second, first);
        std::swap(secondFirst.first, secondFirst.second);
        const auto same = [&](const Ending& sequence) {
            return ending.first == sequence.first && ending.second == sequence.second
                   && ending.state == sequence.state;
        };
        QVERIFY2(same(firstFirst) || same(secondFirst),
                 qPrintable(describe(ending) + "\n\nwhere one after the other gives\n"
                            + describe(firstFirst)));
    }

    void aLargeExportKeepsOnlyChangesWaiting_data()
    {
        QTest::addColumn<bool>("linksAllowed");
        QTest::newRow("with second links to its files") << true;
        QTest::newRow("where none can be made beside it") << false;
    }

    void aLargeExportKeepsOnlyChangesWaiting()
    {
        QFETCH(bool, linksAllowed);
        constexpr int partBytes = 100 << 20;
        constexpr qint64 atOnceMs = 1000;
        Shelf shelf;
        const QString anotherArchive = shelf.path("another.zip");
        VERIFY_OK(shelf.store().exportArchive(shelf.addWorld("Another").getProjectGuid(),
                                              anotherArchive));
        VERIFY_OK(shelf.store().remove(shelf.library.fetchProjects()->first().guid));
        const QString other = shelf.addWorld("Other").getProjectGuid();

        // A world of a few hundred MB, which takes seconds to pack. Where no link can be made
        // beside its folder, it lies outside the projects folder, in one that the exporter can't
        // write.
        const ProjectRecord large = shelf.addWorld("Large");
        const QString guid = large.getProjectGuid();
        QString folder = large.getFilePath();
        if (!linksAllowed) {
            folder = shelf.path("read-only/Large");
            QVERIFY(QDir().mkpath(shelf.path("read-only")));
            QVERIFY(QDir().rename(large.getFilePath(), folder));
            VERIFY_OK(shelf.library.setProjectFolder(guid, folder));
        }
        QMap<QString, QByteArray> files = snapshot(folder);
        for (int part = 0; part < 3; ++part) {
            const QString name = QString("Models/part%1.bin").arg(part);
            files[name] = noise(partBytes);
            writeFile(folder + '/' + name, files[name]);
        }
        if (!linksAllowed)
            QVERIFY(
                QFile::setPermissions(shelf.path("read-only"), QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(shelf.path("read-only"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        // The other editor, in a process of its own, says when it begins to write.
        const QString archive = shelf.path("large.zip");
        int writing[2];
        QCOMPARE(::pipe(writing), 0);
        const pid_t exporter = fork();
        if (exporter == 0) {
            std::optional<WithoutPrivileges> asAUser;
            if (!linksAllowed)
                asAUser.emplace();
            ProjectDatabase library;
            library.openDatabase(shelf.libraryPath());
            WorldStore store(library, shelf.projects());
            store.onStep = [&](Step step) {
                if (step == Step::Writing)
                    static_cast<void>(::write(writing[1], "w", 1));
            };
            ::_exit(store.exportArchive(guid, archive) ? 0 : 1);
        }
        ::close(writing[1]);
        char nothing;
        QCOMPARE(::read(writing[0], &nothing, 1), 1);
        ::close(writing[0]);
        const auto exporting = [&] { return ::waitpid(exporter, nullptr, WNOHANG) == 0; };

        // Readers, and an editor that starts, don't wait.
        WorldStore store = shelf.store();
        store.waitingForOthers.keepWaiting = [] {
            QThread::msleep(10);
            return true;
        };
        QElapsedTimer clock;
        clock.start();
        const Result<StoredWorld> opened = store.load(guid);
        VERIFY_OK(opened);
        QCOMPARE(opened->record.getFilePath(), folder);
        VERIFY_OK(store.load(other));
        {
            ProjectDatabase starting;
            starting.openDatabase(shelf.libraryPath());
            const LibraryHold startUp(starting, HoldKind::Reading, {{}, [] { return false; }, {}});
            VERIFY_OK(startUp.status());
        }
        QVERIFY2(clock.elapsed() < atOnceMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(exporting());

        // Changes go on at once where the export has its world in links, else once it is written;
        // either way they end as they would alone.
        clock.restart();
        VERIFY_OK(store.create("New", sceneNamed("New"), yes));
        VERIFY_OK(store.rename(other, "Renamed"));
        const auto imported = store.importArchive(anotherArchive, yes);
        VERIFY_OK(imported);
        QVERIFY(imported->has_value());
        if (linksAllowed) {
            VERIFY_OK(store.rename(guid, "Large, renamed"));
            VERIFY_OK(store.remove(guid));
            QVERIFY2(clock.elapsed() < atOnceMs, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(exporting());
        } else {
            QVERIFY(QFile::exists(archive));
        }

        int status = -1;
        QCOMPARE(::waitpid(exporter, &status, 0), exporter);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QVector<ProjectTileData> worlds = *shelf.library.fetchProjects();
        for (const ProjectTileData& world : worlds)
            QVERIFY(QFileInfo(*shelf.library.getProjectFolder(world.guid)).isDir());
        QVERIFY(shelf.library.pendingFolderChanges()->isEmpty());
        QCOMPARE(shelf.names(), linksAllowed ? QStringList({"Another", "New", "Renamed"})
                                             : QStringList({"Another", "Large", "New", "Renamed"}));

        // The archive holds the world as it was when the export began.
        const QString unpacked = shelf.path("unpacked");
        const Result<ProjectRow> row = unpackWorldArchive(archive, unpacked);
        VERIFY_OK(row);
        QCOMPARE(row->name, QString("Large"));
        QCOMPARE(row->scene, sceneNamed("Large"));
        QVERIFY(snapshot(unpacked) == files);
        // Nothing of the export is left beside the worlds.
        const auto hidden = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        for (const QString& entry : QDir(shelf.projects()).entryList(hidden))
            QVERIFY2(!Workshop::isWorkshopName(entry), qPrintable(entry));
    }
};

TARNWICK_TEST_MAIN(EditorsTest)
#include "editors_test.moc"
