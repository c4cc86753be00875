// The program dies in the middle of changing the worlds: before each change of a file, in turn.

#include "constants.h"
#include "core/files.h"
#include "core/folderchange.h"
#include "core/workshop.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "support/testmain.h"

#include <csignal>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace test;

namespace {

using Work = std::function<bool(ProjectDatabase& library, WorldStore store)>;

/// Whether the system call, with those arguments, changes what is on the disk.
bool changesFiles(const user_regs_struct& call)
{
    // The first argument is a file descriptor only in the write calls, so this is asked for those
    // alone. Descriptors 0 to 2 carry the test's output, which must not count as a change.
    const auto isStandardStream = [&] { return call.rdi <= 2; };
    // On x86-64, orig_rax keeps the number of the call, while rax is reused for its result.
    switch (call.orig_rax) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
        return !isStandardStream();
    // Opening counts only when it may create or empty a file; what is written through the
    // descriptor later counts by itself. The flags are the second argument here but the third of
    // openat, which takes a folder's descriptor first.
    case SYS_open:
        return call.rsi & (O_CREAT | O_TRUNC);
    case SYS_openat:
        return call.rdx & (O_CREAT | O_TRUNC);
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_rmdir:
    case SYS_symlink:
    case SYS_symlinkat:
    case SYS_truncate:
    case SYS_ftruncate:
    case SYS_fallocate:
    case SYS_copy_file_range:
    case SYS_sendfile:
        return true;
    default:
        return false;
    }
}

/// Runs the work in a child process, with a library and a store of its own, and kills it just
/// before its change of a file number `killAt`, counted from 1. Gives how many changes it made
/// when it ended by itself, or 0 when it was killed. The work's outcome must be a success.
int runAndKill(Shelf& shelf, int killAt, const Work& work)
{
    const pid_t child = fork();
    if (child == 0) {
        // Whatever the child leaves in the temporary folder goes with the shelf.
        qputenv("TMPDIR", shelf.home.path().toUtf8());
        // The parent becomes the tracer, and the stop below holds the child until the parent has
        // set its options. As the library is opened only afterwards, the changes made by opening
        // it are counted too.
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        ProjectDatabase library;
        library.openDatabase(shelf.libraryPath());
        // _exit runs no destructors, so the child's copies of the parent's objects, the shelf
        // among them, clean nothing up while the parent still needs it.
        _exit(work(library, {library, shelf.projects()}) ? 0 : 1);
    }

    int status = 0;
    // This takes the child's SIGSTOP; options can only be set on a tracee that is stopped.
    waitpid(child, &status, 0);
    // TRACESYSGOOD adds 0x80 to the signal of a stop at a system call, which tells it from a real
    // SIGTRAP. EXITKILL ends the child if the test dies first, as it does in qFatal.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int changes = 0;
    // A system call stops the child twice, on its way in and on its way out. Only the way in is
    // looked at, so that a call is counted once and the kill comes before the kernel carries it
    // out.
    bool entering = true;
    int signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        waitpid(child, &status, 0);
        signal = 0;
        if (WIFEXITED(status)) {
            if (WEXITSTATUS(status) != 0)
                qFatal("The work failed without being killed");
            // Reached when killAt is larger than the number of changes. Work with 12 changes gives
            // 0 for killAt 1 to 12, and 12 for killAt 13.
            return changes;
        }
        if (WIFSIGNALED(status))
            qFatal("The work died by itself");
        // A stop for an ordinary signal is not half of a system call, so `entering` stays as it
        // is, and the signal is handed on when the child resumes. Swallowing it would change how
        // the work runs.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        if (entering) {
            user_regs_struct call;
            ptrace(PTRACE_GETREGS, child, nullptr, &call);
            // The count goes up only for calls that change files. With killAt 3, two changes are
            // carried out and the child dies on entering the third.
            if (changesFiles(call) && ++changes == killAt) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return 0;
            }
        }
        entering = !entering;
    }
}

/// A world's row and files, without the work that a killed program left in hidden folders.
struct WorldState
{
    QStringList names;
    /// In the order of the names.
    QByteArrayList scenes;
    // Keyed by the path below the folder of the worlds, such as "World/Models/a.obj". A folder has
    // an entry of its own with an empty value, so a missing empty folder is noticed as well.
    QMap<QString, QByteArray> files;

    bool operator==(const WorldState& other) const
    {
        return names == other.names && scenes == other.scenes && files == other.files;
    }
};

WorldState stateOf(Shelf& shelf)
{
    QMap<QString, QByteArray> files = snapshot(shelf.projects());
    // keys() gives a copy of the list, so entries can be removed from the map during the loop.
    for (const QString& path : files.keys()) {
        // Only the first part of the path is looked at: a working folder beside the worlds is
        // ignored, but one left inside a world's folder still makes the states differ.
        if (Workshop::isWorkshopName(path.section('/', 0, 0)))
            files.remove(path);
    }
    // The map sorts the scenes by name, whatever order the library lists the worlds in. If the
    // read fails there are no scenes, which matches no state that has a world.
    QMap<QString, QByteArray> scenes;
    if (const auto tiles = shelf.library.fetchProjects()) {
        for (const ProjectTileData& tile : *tiles)
            scenes.insert(tile.name, shelf.sceneOf(tile.guid));
    }
    return {shelf.names(), scenes.values(), files};
}

QMap<QString, QByteArray> inFolder(const QString& folder, const QMap<QString, QByteArray>& files)
{
    // The folder itself gets an entry too: for "World", the file "kept" gives "World" and
    // "World/kept".
    QMap<QString, QByteArray> result{{folder, {}}};
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        result.insert(folder + '/' + file.key(), file.value());
    return result;
}

QStringList hiddenFolders(const QString& parent)
{
    return QDir(parent).entryList({".*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

/// The world as it was made, and as an archive holds it with other files and another scene.
struct Worlds
{
    QByteArray oldScene = sceneNamed("Old");
    QByteArray newScene = sceneNamed(QString(50'000, 'n'));
    // A null value stands for a folder. "kept" is only here and "Models/b.obj" only in the new
    // files, while two files are in both with different contents, so a mixture of old and new can
    // be recognised.
    QMap<QString, QByteArray> oldFiles{{"Models", {}},
                                       {"Models/a.obj", "old model"},
                                       {"Textures", {}},
                                       {"Textures/note.txt", "old note"},
                                       {"kept", noise(30'000)}};
    QMap<QString, QByteArray> newFiles{{"Models", {}},
                                       {"Models/a.obj", "new model"},
                                       {"Models/b.obj", noise(20'000)},
                                       {"Textures", {}},
                                       {"Textures/note.txt", "new note"}};

    void fill(const QString& folder, const QMap<QString, QByteArray>& files) const
    {
        // Starts from nothing, so that folders made with the world, or files that came from the
        // archive, don't stay beside the given ones. In the order of the map, a folder comes
        // before what is in it.
        removeFolder(folder);
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            // Null, not empty: an empty value that isn't null would still be written as a file.
            if (file.value().isNull())
                QDir().mkpath(folder + '/' + file.key());
            else
                writeFile(folder + '/' + file.key(), file.value());
        }
    }

    /// Makes the archive, and gives the guid of its world.
    QString makeArchive(const QString& archive) const
    {
        Shelf source;
        const ProjectRecord world = source.addWorld("World");
        fill(world.getFilePath(), newFiles);
        // The export comes last, because it has to find both the new scene and the new files in
        // place.
        if (!source.library.updateSceneGlobal(world.getProjectGuid(), newScene, {})
            || !source.store().exportArchive(world.getProjectGuid(), archive))
            qFatal("The archive could not be made");
        return world.getProjectGuid();
    }

    /// The archive's world, imported, and then given the old scene and files.
    void addOldWorld(Shelf& shelf, const QString& archive) const
    {
        // The world is imported rather than created so that it has the archive's guid. Importing
        // the same archive again then replaces it, and one guid serves for the operations on every
        // shelf.
        const auto imported = shelf.store().importArchive(archive, [] { return true; });
        VERIFY_OK(imported);
        fill((*imported)->getFilePath(), oldFiles);
        VERIFY_OK(shelf.library.updateSceneGlobal((*imported)->getProjectGuid(), oldScene, {}));
    }
};

} // namespace

// Kills each operation at every one of its changes in turn and accepts only the state before it or
// the state after it. The archive and its guid are made once and shared; the shelves are new each
// time.
class KillsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir sources;
    Worlds worlds;
    QString archive;
    QString guid;

private slots:
    void initTestCase()
    {
        archive = sources.filePath("world.zip");
        guid = worlds.makeArchive(archive);
    }

    void everyWorldIsWholeAfterAKill_data()
    {
        QTest::addColumn<QString>("operation");
        // The names are also the keys of the expected states and choose the branch in the work. A
        // new one needs both, as a name without a branch is taken for an import.
        for (const char* operation :
             {"create", "save", "export", "new import", "replacing import", "rename", "delete"})
            QTest::newRow(operation) << operation;
    }

    void everyWorldIsWholeAfterAKill()
    {
        QFETCH(QString, operation);
        const QByteArray otherScene = sceneNamed("Saved");
        // A replacing import puts the archive's files over the old ones: the shared files become
        // new, "Models/b.obj" is added and "kept" stays.
        auto merged = worlds.oldFiles;
        for (auto file = worlds.newFiles.cbegin(); file != worlds.newFiles.cend(); ++file)
            merged.insert(file.key(), file.value());

        // How the world stands before and after the operation, and what the operation is.
        const WorldState none{{}, {}, {}};
        const WorldState old{{"World"}, {worlds.oldScene}, inFolder("World", worlds.oldFiles)};
        QMap<QString, QByteArray> skeleton;
        for (const QString& subfolder : Constants::PROJECT_FOLDERS)
            skeleton.insert(subfolder, {});
        const QMap<QString, WorldState> after{
            {"create", {{"World"}, {otherScene}, inFolder("World", skeleton)}},
            {"save", {{"World"}, {otherScene}, old.files}},
            {"export", old},
            {"new import", {{"World"}, {worlds.newScene}, inFolder("World", worlds.newFiles)}},
            {"replacing import", {{"World"}, {worlds.newScene}, inFolder("World", merged)}},
            {"rename", {{"Renamed"}, {worlds.oldScene}, inFolder("Renamed", worlds.oldFiles)}},
            {"delete", none},
        };
        const QByteArray oldArchive = readFile(archive);
        QString exported;
        // Captures by reference, since the path of the exported file changes with each shelf. The
        // child sees the value it had at the fork.
        const Work work = [&](ProjectDatabase& library, WorldStore store) {
            if (operation == "create")
                return bool(store.create("World", otherScene, yes));
            if (operation == "save")
                return bool(library.updateSceneGlobal(guid, otherScene, {}));
            if (operation == "export")
                return bool(store.exportArchive(guid, exported));
            if (operation == "rename")
                return bool(store.rename(guid, "Renamed"));
            if (operation == "delete")
                return bool(store.remove(guid));
            // Both imports end here; they differ only in whether the shelf already holds the
            // world.
            return bool(store.importArchive(archive, [] { return true; }));
        };

        const bool isNew = operation == "create" || operation == "new import";
        const WorldState before = isNew ? none : old;
        // Has no upper limit: the round in which the work ends by itself before reaching killAt is
        // the last.
        for (int killAt = 1;; ++killAt) {
            Shelf shelf;
            if (!isNew)
                worlds.addOldWorld(shelf, archive);
            // An earlier archive already lies where the export goes, so a kill must leave that one
            // or a complete new one.
            exported = writeFile(shelf.path("exported.zip"), oldArchive);
            QCOMPARE(stateOf(shelf), before);

            const int changes = runAndKill(shelf, killAt, work);

            // What the next start does first.
            shelf.library.openDatabase(shelf.libraryPath(), shelf.projects());
            // The state is judged only after this, as a kill can fall between the change of the
            // folder and that of the row.
            VERIFY_OK(recoverFolderChanges(shelf.library));
            const WorldState state = stateOf(shelf);
            QVERIFY2(state == before || state == after[operation],
                     qPrintable(QString("killed before change %1").arg(killAt)));
            QVERIFY(readFile(exported) == oldArchive || run("unzip", {"-tq", exported}));

            // Nothing that was left over stands in the way of the next time.
            if (state == before) {
                QVERIFY(work(shelf.library, shelf.store()));
                QCOMPARE(stateOf(shelf), after[operation]);
            }
            // Only work that ended by itself gives a count, and then the state before it is no
            // longer good enough.
            if (changes > 0) {
                QCOMPARE(state, after[operation]);
                // At least two rounds must have ended in a kill; otherwise the tracer has hardly
                // seen a change and the test shows nothing.
                QVERIFY(killAt > 2);
                // What the killed ones left goes with the next export or import.
                QCOMPARE(hiddenFolders(shelf.home.path()) + hiddenFolders(shelf.projects()),
                         QStringList());
                break;
            }
        }
    }

    void aKilledEditorHoldsNothing()
    {
        Shelf shelf;
        worlds.addOldWorld(shelf, archive);
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = fork();
        if (child == 0) {
            ProjectDatabase library;
            library.openDatabase(shelf.libraryPath());
            WorldStore store(library, shelf.projects());
            store.onStep = [&](WorldStore::Step step) {
                // The import stops here for good, after the folder was exchanged and before the
                // row is written, which is where folder and library disagree.
                if (step == WorldStore::Step::BeforeRow) {
                    static_cast<void>(::write(ready[1], "!", 1));
                    ::pause();
                }
            };
            static_cast<void>(store.importArchive(archive, yes));
            _exit(1);
        }
        // It holds the library, and has put the archive's folder in the world's place.
        char held;
        // Blocks until the child has reached that step, so the kill can't come too early.
        QCOMPARE(::read(ready[0], &held, 1), 1);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        // The lock file outlives its owner; its mere presence must not keep the next editor out.
        QVERIFY(QFile::exists(shelf.libraryPath() + "-lock"));

        QElapsedTimer waited;
        waited.start();
        // No recovery is called for here, so the rename itself has to deal with the abandoned
        // import. The old scene and files under the new name show that the import was undone.
        VERIFY_OK(shelf.store().rename(guid, "Renamed"));
        QVERIFY(waited.elapsed() < 3000);
        const WorldState renamed{
            {"Renamed"}, {worlds.oldScene}, inFolder("Renamed", worlds.oldFiles)};
        QCOMPARE(stateOf(shelf), renamed);
    }

    void onlyAbandonedWorkIsSweptAway()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString folder = world.getFilePath();
        // Lives until the end of the test, so its folder counts as in use during the export.
        const Workshop inUse(folder);
        const QString draft = writeFile(inUse.filePath("draft"), "in use");
        const QString mine = writeFile(folder + "/.tarnwick/notes", "mine");
        const QString leftOver = writeFile(folder + "/.tarnwick-work-abcdef/archive", "half");
        // A link named like abandoned work leads to the user's own folder. Clearing it away by
        // following it would delete "notes".
        QVERIFY(QFile::link(folder + "/.tarnwick", folder + "/.tarnwick-work-linked"));

        VERIFY_OK(shelf.store().exportArchive(world.getProjectGuid(), folder + "/World.zip"));
        QVERIFY(QFile::exists(draft) && QFile::exists(mine) && !QFile::exists(leftOver));
        // A zip file stores the names of its entries uncompressed, so searching its bytes finds
        // any working folder that was packed.
        QVERIFY(!readFile(folder + "/World.zip").contains(".tarnwick-work-"));
    }
};

TARNWICK_TEST_MAIN(KillsTest)
#include "kills_test.moc"
