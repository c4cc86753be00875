// Many editors change the same world of one library at one moment, each in a process of its own,
// and now and then one of them is killed.

#include "core/libraryhold.h"
#include "storage/rivals.h"
#include "support/files.h"
#include "support/testmain.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace test;
using Step = WorldStore::Step;

namespace {

// A row names two operations, so six processes race in each round.
constexpr int editorsOfEach = 3;
constexpr int rounds = 12;
/// Each step of an operation is slowed by up to that, so that they come between each other often.
constexpr int slowestStepMicroseconds = 3000;

// What became of one editor, put together by the parent from the report that the editor's process
// left behind.
struct Told
{
    // Later checks look at how this text begins, so "replace" covers the replacing from either
    // archive.
    QString operation;
    /// Empty for an editor that was killed.
    std::optional<Outcome> outcome;
};

/// Starts every editor, lets them all go at once, kills one of them if asked, and gives what each
/// told its user.
QVector<Told> race(Shelf& shelf, const RivalArchives& archives, const QStringList& operations,
                   QRandomGenerator& random, bool killOne)
{
    // Serves as the starting signal. Nothing is ever written to it: the children wait in a read
    // that ends when the last writing end is closed, which frees them all at once. Each child must
    // therefore close its own copy of that end first.
    int go[2];
    if (::pipe(go) != 0)
        qFatal("No pipe");
    QVector<pid_t> editors;
    for (int index = 0; index < operations.size(); ++index) {
        // Drawn in the parent, because a draw in a child would change only the child's copy of the
        // generator, and all children would get the same number.
        const quint32 seed = random.generate();
        // The child leaves through _exit, so it does not run the destructors of the objects it
        // shares with the test, such as the shelf that the parent goes on using.
        const pid_t child = fork();
        if (child == 0) {
            ::close(go[1]);
            char nothing;
            static_cast<void>(::read(go[0], &nothing, 1));

            // Opened after the fork, as each process needs a connection of its own; SQLite's must
            // not be carried over into a child.
            ProjectDatabase library;
            library.openDatabase(shelf.libraryPath());
            WorldStore store(library, shelf.projects());
            QRandomGenerator steps(seed);
            store.onStep = [&](Step step) {
                // An editor that waits for another is not slowed further; all other steps take up
                // to 3 milliseconds more.
                if (step != Step::Waiting)
                    ::usleep(steps.bounded(slowestStepMicroseconds));
            };
            const Outcome outcome = rivalOperation(operations[index])(store, archives);

            // Renamed into place, so that a kill leaves no outcome half written.
            const QString told = shelf.path(QString("told-%1").arg(index));
            // One line each for success, folder and number of questions. The message comes last
            // because it may have line breaks itself.
            writeFile(told + ".draft", QString("%1\n%2\n%3\n%4")
                                           .arg(outcome.ok)
                                           .arg(outcome.folder)
                                           .arg(outcome.asked)
                                           .arg(outcome.message)
                                           .toUtf8());
            ::rename(QFile::encodeName(told + ".draft"), QFile::encodeName(told));
            ::_exit(0);
        }
        editors.append(child);
    }
    ::close(go[0]);
    ::close(go[1]);

    if (killOne) {
        ::usleep(random.bounded(40'000));
        ::kill(editors[random.bounded(editors.size())], SIGKILL);
    }
    // All reports are read after the last process has ended. The one killed may have finished
    // before the signal; its process number is still reserved until this wait, so the signal can
    // hit no other process.
    for (const pid_t editor : editors)
        ::waitpid(editor, nullptr, 0);

    QVector<Told> told;
    for (int index = 0; index < operations.size(); ++index) {
        const QString path = shelf.path(QString("told-%1").arg(index));
        const QStringList lines = QString(readFile(path)).split('\n');
        // Report and draft are both removed, so that they do not lie in the shelf when its state
        // is examined.
        QFile::remove(path);
        QFile::remove(path + ".draft");
        // A finished report has at least four lines. With fewer, the editor left none in place and
        // counts as killed.
        if (lines.size() < 4) {
            told.append({operations[index], {}});
            continue;
        }
        // Puts a message of several lines together again: a report of five lines has a message of
        // two.
        told.append({operations[index], Outcome{lines[0] == "1", lines[1], lines[2].toInt(),
                                                lines.mid(3).join('\n')}});
    }
    return told;
}

/// What an editor that said OK did, and that no other undid. One that was killed may have done its
/// work, or not.
QString findUndone(Shelf& shelf, const RivalArchives& archives, const QVector<Told>& told)
{
    // Counts the editors that said OK, or those that were killed. One that ran to its end and
    // failed is in neither number, since it claims to have changed nothing.
    const auto count = [&](const QString& prefix, bool ok) {
        return int(std::count_if(told.cbegin(), told.cend(), [&](const Told& editor) {
            return editor.operation.startsWith(prefix)
                   && (ok ? editor.outcome && editor.outcome->ok : !editor.outcome);
        }));
    };
    const auto succeeded = [&](const QString& prefix) { return count(prefix, true); };
    const auto killed = [&](const QString& prefix) { return count(prefix, false); };
    const bool present = *shelf.library.hasProject(archives.guid);
    const QString name = present ? *shelf.library.getProjectName(archives.guid) : QString();
    const QByteArray scene = shelf.sceneOf(archives.guid);
    QStringList faults;

    // A delete excuses a missing world, even a killed one, which may have got that far. Without
    // any, a rename or replace that said OK means the world must be there.
    if (succeeded("delete") + killed("delete") == 0
        && succeeded("rename") + succeeded("replace") > 0 && !present)
        faults.append("the world is gone, though nobody deleted it");
    // A replace may come after the rename, but it has to keep the new name.
    if (succeeded("rename") > 0 && present && name != "Renamed")
        faults.append(QString("the world was renamed, but is named \"%1\"").arg(name));
    // Which of two archives won is left open, as the order is up to chance; only the scene from
    // before the race is ruled out.
    if (succeeded("replace") > 0 && present && scene == sceneNamed("Old"))
        faults.append("the world was replaced, but has its old scene");
    if (succeeded("import the other") > 0 && !*shelf.library.hasProject(archives.otherGuid))
        faults.append("the other world was imported, but is gone");

    // Every create that said OK has its row, and only one made the folder without asking.
    int created = 0;
    const auto tiles = shelf.library.fetchProjects();
    for (const ProjectTileData& tile : *tiles)
        created += shelf.sceneOf(tile.guid) == sceneNamed("Created");
    // If five creates said OK and one was killed, five or six worlds are right. Fewer means that
    // one was lost, more that one was made twice or by an editor that reported failure.
    if (created < succeeded("create") || created > succeeded("create") + killed("create"))
        faults.append(QString("%1 creates said OK, and %2 worlds were made")
                          .arg(succeeded("create"))
                          .arg(created));
    const auto unasked = std::count_if(told.cbegin(), told.cend(), [](const Told& editor) {
        return editor.operation == "create" && editor.outcome && editor.outcome->ok
               && editor.outcome->asked == 0;
    });
    // The first to come finds the folder free and all others must ask. None at all is fine too,
    // because the first may be the one that was killed.
    if (unasked > 1)
        faults.append(QString("%1 creates kept the folder without asking").arg(unasked));

    for (const Told& editor : told) {
        if (editor.outcome && editor.outcome->folder.contains(" with the files of "))
            faults.append(editor.operation + " found " + editor.outcome->folder);
    }
    // Empty if nothing is wrong, which is what the caller tests for.
    return faults.join("; ");
}

// Gives one line for each editor, to be shown with a failed check, since the order of events
// cannot be seen otherwise.
QString describe(const QVector<Told>& told)
{
    QStringList lines;
    for (const Told& editor : told) {
        lines.append(editor.operation + ": "
                     + (!editor.outcome      ? QString("killed")
                        : editor.outcome->ok ? "OK " + editor.outcome->folder
                                             : "failed, " + editor.outcome->message));
    }
    return lines.join('\n');
}

} // namespace

// Each round prepares a library, lets six editors race on it, and then judges the result twice:
// whether the library is whole in itself, and whether it agrees with what the editors told their
// users.
class EditorsTest : public QObject
{
    Q_OBJECT

    RivalArchives archives;

private slots:
    void everyRoundEndsWhole_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Whether the world is in the library when the race begins. If not, a replace has nothing
        // to replace and acts as a plain import.
        QTest::addColumn<bool>("withWorld");
        const QString replace = "replace with the first";
        const QString importOther = "import the other";
        QTest::newRow("replaces from two archives") << replace << "replace with the second" << true;
        QTest::newRow("renames and replaces") << "rename" << replace << true;
        QTest::newRow("deletes and replaces") << "delete" << replace << true;
        QTest::newRow("creates and imports of its name") << "create" << importOther << false;
        // The same operation twice, so all six editors do the same thing.
        QTest::newRow("creates") << "create"
                                 << "create" << false;
        QTest::newRow("imports of one archive") << replace << replace << false;
        QTest::newRow("imports, some declining to replace")
            << replace << "import the first, declining to replace" << false;
        QTest::newRow("deletes and imports of its name") << "delete" << importOther << true;
        QTest::newRow("renames and imports of its name") << "rename" << importOther << true;
        QTest::newRow("replaces and exports") << replace << "export" << true;
        QTest::newRow("renames and opens") << "rename"
                                           << "open" << true;
    }

    void everyRoundEndsWhole()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, withWorld);
        // The two operations alternate, so neither kind is always started first.
        QStringList operations;
        for (int editor = 0; editor < editorsOfEach; ++editor)
            operations << first << second;

        QRandomGenerator random(qHash(QTest::currentDataTag()));
        for (int round = 0; round < rounds; ++round) {
            // New for each round, so that nothing left by one round can hide or cause a fault in
            // the next.
            Shelf shelf;
            prepareRivals(shelf, archives, withWorld);
            // Rounds 1, 3, 5 and so on lose an editor; in the others all six must give an outcome
            // by themselves.
            const bool killOne = round % 2 == 1;
            const QVector<Told> told = race(shelf, archives, operations, random, killOne);

            // What the next editor finds, once it has undone what a killed one left.
            const LibraryHold next(shelf.library, HoldKind::Changing);
            VERIFY_OK(next.status());
            const QString where = QString("in round %1\n%2\n%3")
                                      .arg(round)
                                      .arg(describe(told))
                                      .arg(describe(libraryState(shelf)));
            const QString fault = findFault(shelf);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + '\n' + where));
            const QString undone = findUndone(shelf, archives, told);
            QVERIFY2(undone.isEmpty(), qPrintable(undone + '\n' + where));

            // Those that failed did so as they would have alone: the world was deleted first.
            for (const Told& editor : told) {
                // This is the one failure allowed. An editor that gave up because another was at
                // work, for example, would have another message and fail the round.
                QVERIFY2(!editor.outcome || editor.outcome->ok
                             || editor.outcome->message
                                    == "The world is not in the project library.",
                         qPrintable(where));
            }
        }
    }
};

TARNWICK_TEST_MAIN(EditorsTest)
#include "editors_test.moc"
