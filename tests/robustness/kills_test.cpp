// The program dies while it saves, exports or imports.

#include "core/workshop.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "support/testmain.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace test;

namespace {

QStringList hiddenFolders(const QString& parent)
{
    return QDir(parent).entryList({".*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class KillsTest : public QObject
{
    Q_OBJECT

private slots:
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
                                && shelf.store().importArchive(archive, [] { return true; });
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

        // What the killed ones left goes with the next export and import.
        VERIFY_OK(shelf.store().exportArchive(guid, archive));
        VERIFY_OK(shelf.store().importArchive(archive, [] { return true; }));
        QCOMPARE(hiddenFolders(shelf.home.path()) + hiddenFolders(shelf.projects()), QStringList());
    }

    void onlyAbandonedWorkIsSweptAway()
    {
        Shelf shelf;
        const ProjectRecord world = shelf.addWorld("World");
        const QString folder = world.getFilePath();
        const Workshop inUse(folder);
        const QString draft = writeFile(inUse.filePath("draft"), "in use");
        const QString mine = writeFile(folder + "/.tarnwick/notes", "mine");
        const QString leftOver = writeFile(folder + "/.tarnwick-work-abcdef/archive", "half");
        QVERIFY(QFile::link(folder + "/.tarnwick", folder + "/.tarnwick-work-linked"));

        VERIFY_OK(shelf.store().exportArchive(world.getProjectGuid(), folder + "/World.zip"));
        QVERIFY(QFile::exists(draft) && QFile::exists(mine) && !QFile::exists(leftOver));
        QVERIFY(!readFile(folder + "/World.zip").contains(".tarnwick-work-"));
    }
};

TARNWICK_TEST_MAIN(KillsTest)
#include "kills_test.moc"
