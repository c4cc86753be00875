// Two editors change the same world of one library at one moment: the second comes in at each step
// of the first, with a connection of its own, on a thread of its own.

#include "storage/rivals.h"
#include "support/testmain.h"

#include <condition_variable>
#include <mutex>
#include <thread>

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
};

TARNWICK_TEST_MAIN(EditorsTest)
#include "editors_test.moc"
