/*
 * Drives the whole editor through its widgets to test the page that shows the worlds as tiles:
 * layout, search, opening, naming, deleting, importing and closing. The library, the projects
 * folder and the settings lie on disk and are shared by the tests, so the worlds are forgotten
 * before each one, and a setting or row that matters at the start is written before the Editor is
 * made. An answer to a dialog is registered before the click that raises it, because the dialog
 * comes up during that click. Where the window reacts later, the checks poll instead of looking
 * once.
 */
#include "core/worldstore.h"
#include "dialogs/donatedialog.h"
#include "editorstate.h"
#include "startup.h"
#include "storage/desktop/desktopsupport.h"
#include "support/files.h"
#include "widgets/desktop/dynamicgrid.h"
#include "widgets/desktop/newprojectdialog.h"
#include "widgets/desktop/progressdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

using namespace test;

namespace {

/// Rows without a scene, of which the last was saved most recently.
void addRows(const QStringList& names)
{
    ProjectDatabase().openDatabase(libraryPath());
    OtherProgram other;
    for (int i = 0; i < names.size(); ++i) {
        // SQLite's datetime() reads a plain number as a Julian day, so each row is dated one day
        // after the one before it. The index serves as guid, which keeps the rows distinct.
        other.run("INSERT INTO projects (name, guid, last_written) VALUES (?, ?, datetime(?))",
                  {names[i], QString::number(i), 2460000 + i});
    }
}

/// In reading order.
QStringList shownNames(const Editor& editor)
{
    // Lets pending layout and filtering take effect before the positions are read.
    QCoreApplication::processEvents();
    // The key is the row first and then the column, so the map sorts the names line by line from
    // left to right. Hidden tiles keep a position too and have to be left out.
    QMap<std::pair<int, int>, QString> names;
    for (const ItemGridWidget* tile : editor.find<DynamicGrid>()->tiles()) {
        if (tile->isVisible())
            names.insert({tile->y(), tile->x()}, tile->name());
    }
    return names.values();
}

/// Whether the tiles fill the grid's width without leaving it or touching each other.
bool tilesFit(const DynamicGrid* grid)
{
    QRegion covered;
    for (const ItemGridWidget* tile : grid->tiles()) {
        // The region holds the tiles seen so far, so a single test compares a tile with all of
        // them.
        if (covered.intersects(tile->geometry()))
            return false;
        covered += tile->geometry();
    }
    const QRect bounds = covered.boundingRect();
    const int room = grid->viewport()->width();
    // QRect's right edge is the last pixel inside, hence the strict comparison. What stays free
    // must be less than another tile plus 32 pixels: with tiles of 276, up to 307 may be empty.
    // There has to be at least one tile.
    return bounds.left() >= 0 && bounds.right() < room
           && room - bounds.width() < grid->tiles().first()->width() + 32;
}

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so that the counts of stored worlds start from
    // nothing.
    void init() { forgetAllWorlds(); }

    void tilesFitAtEverySize()
    {
        QStringList names;
        for (int i = 0; i < 40; ++i)
            names.append(QString("World %1").arg(i));
        addRows(names);
        // A size that doesn't exist has to fall back to the normal one, 276 wide. It is set before
        // the editor starts, and the settings outlive the editor.
        AppSettings::instance()->settings->setValue("tileSize", "No such size");
        {
            const Editor editor(Editor::OnDesktop);
            const auto* grid = editor.find<DynamicGrid>();
            QCOMPARE(grid->tiles().first()->width(), 276);

            const std::pair<QString, int> widths[] = {
                {"Small", 184}, {"Huge", 460}, {"Normal", 276}, {"Large", 368}};
            for (const auto& [size, width] : widths) {
                editor.find<QComboBox>("tilePreview")->setCurrentText(size);
                QCOMPARE(grid->tiles().first()->width(), width);
                // The tiles take their new width at once, but may be arranged only later by the
                // event loop.
                QTRY_VERIFY(tilesFit(grid));
            }
            editor->showNormal();
            // Waits for the grid to shrink first; otherwise the next check could pass on the old,
            // wide arrangement.
            QTRY_VERIFY_WITH_TIMEOUT(grid->width() < 1800, PATIENCE_MS);
            QTRY_VERIFY(tilesFit(grid));
        }
        // The first editor is gone by now. The new one must start with Large, the size chosen last
        // in the loop.
        QCOMPARE(Editor(Editor::OnDesktop).tile("World 0")->width(), 368);
    }

    void searchingOutlastsOtherChanges()
    {
        addRows({"Old Forest", "Desert", "FORT", "Harbour"});
        const Editor editor(Editor::OnDesktop);
        // Most recently saved first, so the reverse of the order in which the rows were added.
        const QStringList all = {"Harbour", "FORT", "Desert", "Old Forest"};
        const QStringList found = {"FORT", "Old Forest"};
        QCOMPARE(shownNames(editor), all);

        auto* search = find<QLineEdit>(editor.find<QWidget>("desktopControls"));
        // Typed key by key, as a user would. The text matches anywhere in the name and in any
        // case: FORT at its start, Old Forest in the middle.
        QTest::keyClicks(search, "fOr");
        QTRY_COMPARE(shownNames(editor), found);
        // Neither a change of size nor a return to the page may bring the other tiles back while
        // the search text stands.
        editor.find<QComboBox>("tilePreview")->setCurrentText("Small");
        click(editor.find<QPushButton>("worlds_menu"));
        QTRY_COMPARE(shownNames(editor), found);

        search->clear();
        QTRY_COMPARE(shownNames(editor), all);
    }

    void theOpenWorldsTileOffersOnlyClose()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("First");
        // Creating a world also opens it, so Second is the open one and First is closed.
        editor.createWorld("Second");
        click(editor.find<QPushButton>("worlds_menu"));

        // Sends the event straight to the tile, so the result doesn't depend on where the real
        // pointer is, and returns the buttons that are visible after it.
        const auto offered = [&](const QString& world, QEvent::Type crossing) {
            QEvent event(crossing);
            QCoreApplication::sendEvent(editor.tile(world), &event);
            QStringList names;
            for (const QPushButton* button : editor.tile(world)->findChildren<QPushButton*>()) {
                if (button->isVisible())
                    names.append(button->objectName());
            }
            return names;
        };
        QCOMPARE(offered("First", QEvent::Enter), QStringList({"playButton", "editButton"}));
        QCOMPARE(offered("First", QEvent::Leave), QStringList());
        QCOMPARE(offered("Second", QEvent::Enter), QStringList("closeButton"));
        QCOMPARE(find<QLabel>(editor.tile("Second"), "name")->text(), "Second [ Open ]");

        click(editor.find<QPushButton>("editor_menu"));
        QVERIFY(editor.find<QAction>("actionClose")->isEnabled());

        click(editor.find<QPushButton>("worlds_menu"));
        // A double click on a tile opens the world for editing, not for playing, and replaces the
        // open one.
        QTest::mouseDClick(editor.tile("First"), Qt::LeftButton, {}, {8, 8});
        QCOMPARE(editor->windowTitle(), "Tarnwick - First");
        QVERIFY(!EditorState::isPlayMode);
    }

    void badNamesAreRefused()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Taken");
        editor.createWorld("Mine");

        // Nothing at all, the parent folder, and a path that leads out of the projects folder.
        // Taken is missing here and appears in the second list, because creating a world in a used
        // folder raises a question, while renaming to such a name is refused.
        for (const char* name : {"", "..", "../Elsewhere"}) {
            editor.answers.expectMessage();
            editor.createWorld(name);
        }
        for (const char* name : {"", "..", "../Elsewhere", "Taken"}) {
            editor.answers.expectMessage();
            renameWorld(editor, "Mine", name);
        }
        // Counted after all the refusals: no world was added, and the open one still has its
        // folder and its scene.
        QCOMPARE(storedWorldCount(), 2);
        QCOMPARE(currentProject->getFilePath(), worldFolder("Mine"));
        QVERIFY(editor.scene() && !QFile::exists(worldFolder("../Elsewhere")));

        chooseFromTile(editor, "Mine", "Rename");
        // The pointer becomes null when the dialog is deleted. Cancelling must not leave a hidden
        // dialog attached to the tile; the deletion may wait for the event loop.
        const QPointer<QDialog> dialog = find<RenameProjectDialog>(editor.tile("Mine"));
        click(find<QPushButton>(dialog, "cancel"));
        QTRY_VERIFY(dialog.isNull());
    }

    void aFolderInUseKeepsItsFiles()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Twin");
        const QString file = writeFile(worldFolder("Twin") + "/Models/notes.txt", "mine");

        // With No, nothing is created. With Yes, a second world is added that shares the folder
        // with the first, and the files in it stay.
        editor.answers.expectMessage(QMessageBox::No);
        editor.createWorld("Twin");
        QCOMPARE(storedWorldCount(), 1);
        editor.answers.expectMessage(QMessageBox::Yes);
        editor.createWorld("Twin");
        QCOMPARE(storedWorldCount(), 2);

        editor.answers.expectMessage(QMessageBox::Yes);
        // The folder still belongs to the other world, so deleting this one removes its row but
        // none of the files.
        chooseFromTile(editor, "Twin", "Delete");
        QCOMPARE(storedWorldCount(), 1);
        QCOMPARE(readFile(file), "mine");
    }

    void aFolderThatAnotherEditorMadeMeanwhileIsAskedAbout()
    {
        Editor editor(Editor::OnDesktop);
        // A second connection to the same library, with a store on the same projects folder,
        // stands in for another running editor.
        ProjectDatabase otherEditor;
        otherEditor.openDatabase(libraryPath());
        WorldStore otherStore(otherEditor, AppSettings::instance()->projectsDirectory());

        for (const auto& [name, answer] :
             {std::pair("Declined", QMessageBox::No), std::pair("Kept", QMessageBox::Yes)}) {
            // Needed for the second round, since the page of worlds may no longer be the one
            // shown.
            editor->switchWorkspace(Workspace::Worlds);
            // The other editor makes the world once this one's dialog has found the name free.
            editor.answers.expectFirst<NewProjectDialog>([&](NewProjectDialog* dialog) {
                find<QLineEdit>(dialog, "projectName")->setText(name);
                click(find<QPushButton>(dialog, "createProject"));
                QVERIFY(otherStore.create(name, {}, {}));
            });
            editor.answers.expectMessage(answer);
            click(editor.find<QPushButton>("newProject"));
            QCOMPARE(editor.answers.messages.last(), "Project already Exists! Overwrite?");
        }
        // The other editor made Declined and Kept, and this one added its own Kept after the Yes:
        // 2 + 1 = 3.
        QCOMPARE(storedWorldCount(), 3);
        QCOMPARE(editor->windowTitle(), "Tarnwick - Kept");
        QCOMPARE(currentProject->getFilePath(), worldFolder("Kept"));
    }

    void aSampleIsImportedLikeAnyArchive()
    {
        Editor editor(Editor::OnDesktop);
        const QString archive = QDir::homePath() + "/sample.zip";
        editor.createWorld("Sample");
        editor.answers.expectFileDialog(archive);
        editor.trigger("actionExport");
        // Once the world is deleted, the import finds nothing to replace and has no reason to ask.
        editor.answers.expectMessage(QMessageBox::Yes);
        chooseFromTile(editor, "Sample", "Delete");

        editor.answers.expect<QDialog>([&](QDialog* dialog) {
            auto* list = find<QListWidget>(dialog, "sampleList");
            // Points the second entry of the list at the archive exported above, so the test takes
            // the usual way through the dialog without needing a real sample.
            list->item(1)->setData(Qt::UserRole, archive);
            const QPoint spot = list->visualItemRect(list->item(1)).center();
            click(list->viewport(), spot);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, spot);
        });
        click(editor.find<QPushButton>("browseProjects"));
        QVERIFY(EditorState::isSceneOpen);
        QCOMPARE(editor->windowTitle(), "Tarnwick - Sample");
    }

    void theProgressDialogCannotBeDismissed()
    {
        ProgressDialog dialog;
        dialog.show();
        // Escape and close() reach the dialog by different ways, a key press and a close event,
        // and both have to be ignored. It goes away when the test destroys it.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());
    }

    void closingTheWindowShowsTheReminder()
    {
        // Without this setting the reminder counts as not yet seen, so closing the window brings
        // it up.
        AppSettings::instance()->settings->remove("ddialog_seen");
        Editor editor(Editor::OnDesktop);
        editor.answers.expect<DonateDialog>([](DonateDialog* dialog) { dialog->reject(); });
        // close() returns true only if the window accepted it, so the reminder must not keep the
        // window open.
        QVERIFY(editor->close());
    }

    void closingOrQuittingAsTheWindowComesUpEndsTheProgram_data()
    {
        QTest::addColumn<bool>("quits");
        QTest::newRow("closed") << false;
        QTest::newRow("quit") << true;
    }

    void closingOrQuittingAsTheWindowComesUpEndsTheProgram()
    {
        QFETCH(bool, quits);
        Editor editor(Editor::OnDesktop);
        // Taken while the window comes up, before the program's event loop runs.
        if (quits)
            editor.trigger("actionExit");
        else
            QVERIFY(editor->close());

        // A loop left waiting for a window that is gone ends here, as a failure.
        QTimer forgotten;
        // Ends the loop with 1, so that a program that would hang fails the comparison below
        // instead of blocking the run. The timer can fire only once the loop runs; if the loop
        // ends in time, it goes away with the test.
        connect(&forgotten, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        forgotten.start(PATIENCE_MS);
        QCOMPARE(runUntilClosed(*editor.window()), EXIT_SUCCESS);
    }
};

TARNWICK_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"
