// The library file is damaged, locked or held by another editor.

#include "core/libraryhold.h"
#include "editorstate.h"
#include "storage/desktop/desktopsupport.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "widgets/desktop/dynamicgrid.h"
#include "widgets/desktop/projectmanager.h"

#include <QProgressDialog>
#include <QPushButton>

using namespace test;

namespace {

using Damage = std::function<QByteArray(QByteArray)>;

// Has to equal the page size of the library file, or the cuts and the zeroed page below miss the
// borders of its pages.
constexpr int pageSize = 4096;

// Needs an editor that was started on a library it can't use: the failure must already be on view
// before anything is tried.
void verifyNothingIsCreated(Editor& editor)
{
    QVERIFY(editor.find<QWidget>("libraryFailure")->isVisible());
    // Announced beforehand, because the message comes up while createWorld is still running.
    editor.answers.expectMessage();
    editor.createWorld("New");
    QVERIFY(!editor.scene() && !QFile::exists(worldFolder("New")));
}

} // namespace

// Lets QtTest carry the function in a data column.
Q_DECLARE_METATYPE(Damage)

class LibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, so each begins with a library that holds just "Old"; the numbers of
    // tiles and worlds below count on it. The editor is gone at the end, before a test touches the
    // file.
    void init()
    {
        forgetAllWorlds();
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Old");
        editor.saveWorld();
    }

    void aDamagedOneIsNeverReplaced_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("no database") << Damage([](QByteArray) { return noise(9000); });
        // Keeps the first page alone, whereas the next row ends even within SQLite's header of 100
        // bytes. The last row keeps the length of the file and its first page, so only the content
        // after that is wrong.
        QTest::newRow("cut short") << Damage([](QByteArray file) { return file.left(pageSize); });
        QTest::newRow("cut in its header") << Damage([](QByteArray file) { return file.left(40); });
        QTest::newRow("tables overwritten") << Damage(
            [](QByteArray file) { return file.left(pageSize) + noise(file.size() - pageSize); });
    }

    void aDamagedOneIsNeverReplaced()
    {
        QFETCH(Damage, damage);
        const QByteArray damaged = damage(readFile(libraryPath()));
        writeFile(libraryPath(), damaged);
        {
            // The editor is closed before the file is compared, so that anything it wrote on
            // closing would show up too.
            Editor editor(Editor::OnDesktop);
            verifyNothingIsCreated(editor);

            // A world that is only in memory stands for one that was open when it happened.
            editor->newScene();
            editor.answers.expectMessage();
            editor.saveWorld();
        }
        QVERIFY(readFile(libraryPath()) == damaged);
        QVERIFY(QFile::exists(worldFolder("Old")));
    }

    void aDamagedWorldTakesDownNoOther_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("in its scene") << "scene";
        QTest::newRow("in its picture") << "thumbnail";
    }

    void aDamagedWorldTakesDownNoOther()
    {
        QFETCH(QString, column);
        {
            Editor editor(Editor::OnDesktop);
            editor.createWorld("Damaged");
            editor.createWorld("Other");
        }
        // Large enough to fill pages of its own, which are then zeroed, one of them.
        constexpr char mark = 'M';
        // The scene is text that holds the marks within it, the picture is nothing but marks.
        // Either is far larger than a page, so SQLite spreads it over overflow pages.
        const QByteArray big =
            column == "scene" ? sceneNamed(QString(300'000, mark)) : QByteArray(300'000, mark);
        // The column's name can't be a bound value, so it is put into the statement; it comes from
        // the rows above. The temporary object is gone before the file is read.
        OtherProgram().run("UPDATE projects SET " + column + " = ? WHERE name = 'Damaged'", {big});
        QByteArray file = readFile(libraryPath());
        int zeroed = 0;
        for (int page = 0; page + pageSize <= file.size() && !zeroed; page += pageSize) {
            // An overflow page begins with four bytes that give the number of the next one; the
            // content follows.
            const QByteArray content = file.mid(page + 4, pageSize - 4);
            // More than 1365 marks, and nothing else but zeros, in 4092 bytes: this passes over
            // pages that hold table structure or other rows, whose loss would harm more than this
            // world.
            if (content.count(mark) > pageSize / 3
                && content.count(mark) + content.count('\0') == content.size()) {
                file.replace(page, pageSize, QByteArray(pageSize, 0));
                ++zeroed;
            }
        }
        // Fails if no page matched, as the rest would then be tested on a sound file.
        QCOMPARE(zeroed, 1);
        writeFile(libraryPath(), file);

        Editor editor(Editor::OnDesktop);
        // "Old", "Damaged" and "Other": the damaged world stays in the list, even when it is the
        // picture that can't be read.
        QCOMPARE(editor.find<DynamicGrid>()->tiles().size(), 3);
        editor.answers.expectMessage();
        editor.openWorld("Damaged");
        QVERIFY(!editor.scene());
        // Part of SQLite's own message for a damaged database, so the cause reaches the user.
        QVERIFY(editor.answers.messages.last().contains("malformed"));

        for (const char* world : {"Old", "Other"}) {
            editor.openWorld(world);
            QVERIFY(editor.scene());
            editor->addCube();
            editor.saveWorld();
            QVERIFY(!EditorState::hasUnsavedChanges());
        }
        editor.createWorld("New");
        editor.closeWorld();
        QCOMPARE(editor.find<DynamicGrid>()->tiles().size(), 4);
    }

    void aFirstStartInANewHomeWritesTheLog()
    {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The folder that the log goes into is missing, so starting the editor has to make it.
        QVERIFY(QDir(documents).removeRecursively());
        const Editor editor(Editor::OnDesktop);
        QVERIFY(QFileInfo(documents + "/tarnwick.log").size() > 0);
    }

    void aReadOnlyOneIsNamedAsTheCause()
    {
        Shelf elsewhere;
        const QString archive = elsewhere.path("world.zip");
        VERIFY_OK(elsewhere.store().exportArchive(elsewhere.addWorld("Imported").getProjectGuid(),
                                                  archive));
        const QFile::Permissions permissions = QFile::permissions(libraryPath());
        // Puts the permissions back even when a check fails and returns early; the next init() has
        // to write to the library.
        const auto restore =
            qScopeGuard([&] { QFile::setPermissions(libraryPath(), permissions); });
        QVERIFY(QFile::setPermissions(libraryPath(), QFile::ReadOwner));
        // Root may write whatever the permissions say. Declared after the guard, this ends before
        // the permissions are restored.
        const WithoutPrivileges asAUser;

        Editor editor(Editor::OnDesktop);
        editor.answers.expectMessage();
        editor.createWorld("New");
        editor.answers.expectMessage();
        editor.find<ProjectManager>()->importProjectFromFile(archive);
        QCOMPARE(editor.answers.messages.size(), 2);
        for (const QString& message : editor.answers.messages)
            QVERIFY2(message.contains("can't be written"), qPrintable(message));
        QVERIFY(!editor.scene() && !QFile::exists(worldFolder("New")));
        QCOMPARE(editor.find<DynamicGrid>()->tiles().size(), 1);
    }

    void aHeldOneIsWaitedForWithTheWindowAlive_data()
    {
        QTest::addColumn<bool>("stopWaiting");
        QTest::newRow("until it is free") << false;
        QTest::newRow("until the user stops waiting") << true;
    }

    void aHeldOneIsWaitedForWithTheWindowAlive()
    {
        QFETCH(bool, stopWaiting);
        constexpr int heldMs = 6000;
        Editor editor(Editor::OnDesktop);
        auto otherEditor = std::make_unique<ProjectDatabase>();
        otherEditor->openDatabase(libraryPath());
        // Declared after the database it holds, and so released before that is closed.
        auto held = std::make_unique<LibraryHold>(*otherEditor, HoldKind::Changing);
        VERIFY_OK(held->status());

        // Longer than any wait gave before; meanwhile the window goes on with its events.
        QElapsedTimer waited;
        waited.start();
        int ticks = 0;
        QTimer tick;
        // The ticks advance only while events are handled, so their number shows whether the
        // window stayed alive. The hold is released from here too, as createWorld below doesn't
        // return before the wait is over.
        connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            if (!stopWaiting && waited.elapsed() > heldMs)
                held.reset();
        });
        tick.start(100);
        QString said;
        editor.answers.expect<QProgressDialog>([&](QProgressDialog* dialog) {
            said = dialog->labelText();
            if (stopWaiting) {
                // Counted from when the dialog appears, so the whole wait is never shorter than
                // heldMs. With the dialog as its context, the click is dropped if the dialog goes
                // first.
                QTimer::singleShot(heldMs, dialog,
                                   [=] { dialog->findChild<QPushButton*>()->click(); });
            }
        });
        if (stopWaiting)
            editor.answers.expectMessage();
        editor.createWorld("New");
        tick.stop();

        QVERIFY2(waited.elapsed() >= heldMs, qPrintable(QString::number(waited.elapsed())));
        // Half of the 60 ticks that fit into 6000 ms, so 30, which leaves room for a slow machine.
        QVERIFY2(ticks >= heldMs / 100 / 2, qPrintable(QString::number(ticks)));
        QVERIFY2(said.contains("Another editor is busy"), qPrintable(said));
        if (stopWaiting) {
            QVERIFY2(editor.answers.messages.last().contains("another editor"),
                     qPrintable(editor.answers.messages.last()));
            QVERIFY(!editor.scene() && !QFile::exists(worldFolder("New")));
            // Once the library is free, the same editor must succeed without a restart, so both
            // rows end with "Old" and "New".
            held.reset();
            editor.createWorld("New");
        }
        QVERIFY(editor.scene());
        QCOMPARE(storedWorldCount(), 2);
    }

    void aLockedOneWorksOnceItIsFree()
    {
        OtherProgram owner;
        // An exclusive transaction in another connection, still open when the editor starts, makes
        // the library unusable for it.
        owner.run("BEGIN EXCLUSIVE");
        Editor editor(Editor::OnDesktop);
        verifyNothingIsCreated(editor);

        owner.run("ROLLBACK");
        // The editor that started with the failure is used on, so it has to open the library anew
        // by itself.
        editor.openWorld("Old");
        QVERIFY(editor.scene());
        editor.saveWorld();
    }
};

TARNWICK_TEST_MAIN(LibraryTest)
#include "library_test.moc"
