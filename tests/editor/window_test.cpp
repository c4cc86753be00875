// The main window's workspaces, menus, play controls and dialogs.

#include "appsettings.h"
#include "core/projectrecord.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/donatedialog.h"
#include "dialogs/licensedialog.h"
#include "dialogs/preferencesdialog.h"
#include "dialogs/screenshotwidget.h"
#include "editorstate.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/scene.h"
#include "support/editor/editor.h"
#include "support/files.h"
#include "widgets/values/colorpickerwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

using test::click;
using test::Editor;
using test::find;

namespace {

// Looks a push button up by its object name. The gizmo test hides this function behind a lambda of
// the same name that takes an action's name instead.
QPushButton* button(const Editor& editor, const QString& name)
{
    return editor.find<QPushButton>(name);
}

/// The titles of the docks that are switched on, sorted.
QStringList shownDocks(const Editor& editor)
{
    QStringList titles;
    for (const QDockWidget* dock : editor->findChildren<QDockWidget*>()) {
        // A dock lying behind another tab still counts as visible here, so the workspace test asks
        // for the visible region when it wants to know which tab is in front.
        if (dock->isVisible())
            titles.append(dock->windowTitle());
    }
    titles.sort();
    return titles;
}

// Has to stay in alphabetical order, because shownDocks() sorts its titles and the lists are
// compared entry by entry.
const QStringList ALL_DOCKS = {"Asset Browser", "Hierarchy", "Presets", "Properties", "Timeline"};

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test. Without it, an outline width or a dialog folder stored
    // by one test would replace the defaults that another one starts from.
    void init() { AppSettings::instance()->settings->clear(); }

    void startsOnTheDesktopWithNothingToActOn()
    {
        const Editor editor(Editor::OnDesktop);
        QCOMPARE(editor->windowTitle(), "Tarnwick 0.4a");
        QVERIFY(editor->isMaximized());
        // The viewport is hidden on the desktop but has its renderer already, so a world can be
        // loaded before the view is first shown.
        QVERIFY(!editor.view()->isVisible() && editor.view()->getRenderer());
        QVERIFY(!button(editor, "player_menu")->isEnabled());
        QVERIFY(!button(editor, "editor_menu")->isEnabled());

        // No world has been opened and no node is selected, so these calls have nothing to work
        // on. They must return quietly and push no undo command, which the count of 0 confirms.
        editor->addCube();
        editor->deleteNode();
        editor->duplicateNode();
        editor->renameNode();
        editor.trigger("actionEditUndo");
        QCOMPARE(editor.undoStack()->count(), 0);
        QCOMPARE(editor->windowTitle(), "Tarnwick - Untitled");
    }

    void leavesNothingBehind()
    {
        // Weak pointers don't keep their objects alive. They turn null when the last strong
        // reference goes, so a world or node still held from somewhere after the editor is gone
        // shows up below.
        QWeakPointer<ovra::Scene> world;
        QWeakPointer<ovra::SceneNode> deleted;
        {
            const Editor editor;
            editor->addCube();
            world = editor.scene();
            deleted = editor.selected();
            editor->deleteNode();
            // The editor is destroyed at the end of this block while in play mode and with a
            // changed world, so its teardown has to reset the playing and unsaved states itself.
            editor->enterPlayMode();
        }
        QVERIFY(!world && !deleted);
        // EditorState is static and outlives the window. Pointers left in it would dangle when the
        // next test starts its own editor.
        QVERIFY(!EditorState::mainWindow && !EditorState::sceneViewWidget);
        QVERIFY(!EditorState::isPlaying && !EditorState::hasUnsavedChanges());
    }

    void workspacesAndTheViewMenuShowTheirParts()
    {
        const Editor editor;
        const QWidget* toolbar = editor.find<QToolBar>("toolbar");
        const QWidget* playerBar = editor.find<QWidget>("playerControls");
        QCOMPARE(shownDocks(editor), ALL_DOCKS);
        QVERIFY(toolbar->isVisible() && !playerBar->isVisible() && !EditorState::isPlayMode);
        // Kept to check that a trip through the player and the worlds page gives the viewport
        // exactly the same size again.
        const QSize viewportSize = editor.view()->size();
        QVERIFY(viewportSize.width() > editor->width() / 2);
        QVERIFY(viewportSize.height() > editor->height() / 2);

        click(button(editor, "player_menu"));
        QCOMPARE(shownDocks(editor), QStringList());
        QVERIFY(!toolbar->isVisible() && playerBar->isVisible() && EditorState::isPlayMode);

        click(button(editor, "worlds_menu"));
        QVERIFY(!editor.view()->isVisible());
        click(button(editor, "editor_menu"));
        // The layout settles while events are processed, so the size is polled rather than
        // compared once.
        QTRY_COMPARE(editor.view()->size(), viewportSize);
        QVERIFY2(!editor.find<QDockWidget>("assetDock")->visibleRegion().isEmpty(),
                 "The asset browser is the tab in front");

        // Both docks are showing at this point, so triggering their actions switches them off.
        editor.trigger("actionOutliner");
        editor.trigger("actionAssets");
        QCOMPARE(shownDocks(editor), QStringList({"Presets", "Properties", "Timeline"}));
        editor.trigger("actionClose_All");
        QVERIFY(shownDocks(editor).isEmpty() && playerBar->isVisible());
        editor.trigger("actionRestore_All");
        QCOMPARE(shownDocks(editor), ALL_DOCKS);
    }

    void keysChooseTheGizmoAndSAlsoFliesBackwards()
    {
        const Editor editor;
        SceneViewWidget* view = editor.view();
        QToolBar* toolbar = editor.find<QToolBar>("toolbar");
        const auto button = [&](const QString& action) {
            return qobject_cast<QToolButton*>(
                toolbar->widgetForAction(editor.find<QAction>(action)));
        };
        // The checked button is the gizmo in use, from the start on.
        const auto checkedTool = [&] {
            // Gathers a list instead of returning the first match, so that no checked button, or
            // two at once, fails the comparison as well.
            QStringList checked;
            for (const char* action : {"actionTranslate", "actionRotate", "actionScale"}) {
                if (button(action)->isChecked())
                    checked.append(action);
            }
            return checked;
        };
        QCOMPARE(checkedTool(), QStringList{"actionTranslate"});
        const GizmoInstance* translation = view->getCurrentGizmo();

        // Clicks the tool and returns the gizmo that is then in use. The pointers serve as
        // identities in the checks that follow.
        const auto gizmoOf = [&](const QString& action) {
            click(button(action));
            return view->getCurrentGizmo();
        };
        const GizmoInstance* rotation = gizmoOf("actionRotate");
        QCOMPARE(checkedTool(), QStringList{"actionRotate"});
        const GizmoInstance* scale = gizmoOf("actionScale");
        // Going back to translation must give the very object seen at the start: the view switches
        // between lasting gizmos and doesn't build a new one for each click.
        QVERIFY(gizmoOf("actionTranslate") == translation && translation != rotation);

        // The order matters. Translation is in use beforehand, so each key in turn has to change
        // the gizmo, and ending on 't' leaves translation in use for the flying check below.
        const std::tuple<char, const GizmoInstance*, QString> keys[] = {
            {'r', rotation, "actionRotate"},
            {'s', scale, "actionScale"},
            {'t', translation, "actionTranslate"}};
        // The keys go to the window, and Qt hands them to the widget with the focus, so they are
        // tried from the tree and from the viewport. The viewport comes last and keeps the focus
        // for the flying check.
        for (QWidget* focus : {editor.find<QWidget>("sceneTree"), static_cast<QWidget*>(view)}) {
            focus->setFocus();
            for (const auto& [key, gizmo, action] : keys) {
                QTest::keyClick(editor->windowHandle(), key);
                QCOMPARE(view->getCurrentGizmo(), gizmo);
                QCOMPARE(checkedTool(), QStringList{action});
            }
        }

        const float start = view->editorCamera->pos.z();
        // Pressed without a release, unlike keyClick above, so the key stays down while frames
        // pass. Backwards is towards larger z here.
        QTest::keyPress(editor->windowHandle(), 's');
        QTRY_VERIFY_WITH_TIMEOUT(view->editorCamera->pos.z() > start + 1, test::PATIENCE_MS);
        QTest::keyRelease(editor->windowHandle(), 's');
        // Holding 's' to fly must not pick the scale gizmo as a tap does. This is checked after
        // the release, so neither end of the long press may switch the tool.
        QCOMPARE(view->getCurrentGizmo(), translation);
        QCOMPARE(checkedTool(), QStringList{"actionTranslate"});
    }

    void playsInTheEditor()
    {
        const Editor editor;
        QPushButton* play = button(editor, "playSceneButton");
        click(play);
        QCOMPARE(play->toolTip(), "Stop playing");
        QVERIFY(EditorState::isPlayMode);
        // The time moves on as frames are drawn, so the test waits for it instead of expecting a
        // value right after the click.
        QTRY_VERIFY(editor.view()->getAnimationTime() > 0);

        click(play);
        QCOMPARE(play->toolTip(), "Play scene");
        QVERIFY(!EditorState::isPlayMode);
        QCOMPARE(editor.view()->getAnimationTime(), 0);
    }

    void playsPausesAndStopsInThePlayer()
    {
        const Editor editor;
        const SceneViewWidget* view = editor.view();
        QPushButton* play = button(editor, "playButton");
        click(button(editor, "player_menu"));

        click(play);
        QCOMPARE(play->toolTip(), "Pause the scene");
        QTRY_VERIFY(view->getAnimationTime() > 0);

        click(play);
        const float pausedAt = view->getAnimationTime();
        // Draws another frame on purpose. Without it the time could stand still merely because
        // nothing was drawn, and the pause would not be proved.
        editor.drawFrame();
        QVERIFY(pausedAt > 0 && view->getAnimationTime() == pausedAt);
        QCOMPARE(play->toolTip(), "Play the scene");

        // Restarting sets the time back to 0 and also starts the paused scene again, so the time
        // is first exactly 0 and then grows.
        click(button(editor, "restartButton"));
        QCOMPARE(view->getAnimationTime(), 0);
        QTRY_VERIFY(view->getAnimationTime() > 0);

        click(button(editor, "stopButton"));
        // Stopping here ends the scene but stays in play mode, whereas the stop button in the
        // editor leaves play mode too.
        QVERIFY(!view->isScenePlaying() && EditorState::isPlayMode);
        QCOMPARE(view->getAnimationTime(), 0);

        // Leaves the player while the scene runs. The switch itself has to stop it and turn the
        // button back from pause to play.
        click(play);
        click(button(editor, "editor_menu"));
        QVERIFY(!view->isScenePlaying());
        QCOMPARE(play->toolTip(), "Play the scene");
    }

    void preferencesReachTheWorldAndTheNextStart()
    {
        const QString folder = QDir::home().filePath("Documents");
        {
            Editor editor;
            QCOMPARE(editor.scene()->outlineWidth, 6);
            QCOMPARE(editor.scene()->outlineColor, QColor("#3498db"));

            // The answers are lined up before the action opens the dialog. This one clicks the
            // browse button, which opens a file dialog of its own, and that takes the folder
            // expected next.
            editor.answers.expect<PreferencesDialog>([](PreferencesDialog* dialog) {
                // One step down takes the outline width from 6 to 5.
                QTest::keyClick(find<QDoubleSpinBox>(dialog), Qt::Key_Down);
                find<ColorPickerWidget>(dialog)->colorChanged(Qt::green);
                click(find<QToolButton>(dialog, "browseProject"));
                click(find<QPushButton>(dialog, "okButton"));
            });
            editor.answers.expectFileDialog(folder);
            editor.trigger("actionPreferences");
            QCOMPARE(editor.scene()->outlineWidth, 5);
            // Preferences belong to the program, so changing the look of the open world's outline
            // must not mark that world as edited.
            QVERIFY(!EditorState::hasUnsavedChanges());
        }

        // The first editor is gone by now, so these values can reach the new one just through the
        // stored settings.
        const Editor editor;
        QCOMPARE(editor.scene()->outlineWidth, 5);
        QCOMPARE(editor.scene()->outlineColor, QColor(Qt::green));
        QCOMPARE(AppSettings::instance()->projectsDirectory(), folder);
    }

    void aScreenshotIsSavedOrSaysThatItWasNot()
    {
        const QDir home = QDir::home();
        const QString notes = test::writeFile(home.filePath("notes.txt"), "keep me");

        Editor editor;
        editor.answers.expect<ScreenshotWidget>([](ScreenshotWidget* preview) {
            // Four saves from one preview, answered in the order of the file dialogs below: a PNG,
            // a JPEG, an existing text file and a path in /proc, where Linux lets no file be
            // created. The last two each bring a message.
            for (int i = 0; i < 4; ++i)
                click(find<QPushButton>(preview, "saveButton"));
            click(find<QPushButton>(preview, "closeButton"));
        });
        editor.answers.expectFileDialog(home.filePath("shot.png"));
        editor.answers.expectFileDialog(home.filePath("shot.jpg"));
        editor.answers.expectFileDialog(notes);
        editor.answers.expectMessage();
        editor.answers.expectFileDialog("/proc/shot.png");
        editor.answers.expectMessage();
        click(button(editor, "screenshotButton"));

        const QImage shot(home.filePath("shot.png"));
        QCOMPARE(shot.size(), QSize(1920, 1080));
        // Compares two pixels of the middle column, one 80 rows above the bottom edge and one 10
        // rows below the top.
        QVERIFY2(shot.pixel(960, 1000) != shot.pixel(960, 10), "It shows ground and sky");
        // The format is read from the file's content, so this shows that the chosen ending decided
        // how the picture was written.
        QCOMPARE(QImageReader::imageFormat(home.filePath("shot.jpg")), "jpeg");
        QCOMPARE(test::readFile(notes), "keep me");
        QCOMPARE(editor.answers.messages.filter("could not be saved").size(), 2);
    }

    void fileDialogsOpenWhereTheyWereLastUsed()
    {
        const QDir home = QDir::home();
        const QString documents = home.filePath("Documents");
        const QString elsewhere = home.filePath("Elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        const QString picture = elsewhere + "/picture.png";
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(picture));

        // Held by pointer so that the test can close this editor and start another halfway
        // through.
        auto editor = std::make_unique<Editor>(Editor::OnDesktop);
        editor->createWorld("Dialogs");
        const QString worldFolder = currentProject->getFilePath();
        struct Dialog
        {
            QString title;
            QString firstFolder;
            QString proposedName;
            QString answer;
            std::function<void(Editor&)> open;
        };
        const Dialog dialogs[] = {
            {"Choose export path", documents, "Dialogs_export.zip", elsewhere + "/world.zip",
             [](Editor& editor) { editor.trigger("actionExport"); }},
            {"Choose image path", documents, "screenshot.png", elsewhere + "/shot.png",
             [](Editor& editor) {
                 // offer() has already lined up the file dialog when this runs, but the preview
                 // appears before it, so its answer has to go to the front.
                 editor.answers.expectFirst<ScreenshotWidget>([](ScreenshotWidget* preview) {
                     click(find<QPushButton>(preview, "saveButton"));
                     click(find<QPushButton>(preview, "closeButton"));
                 });
                 click(button(editor, "screenshotButton"));
             }},
            {"Import Asset", worldFolder, "", picture,
             [](Editor& editor) { click(button(editor, "importBtn")); }},
            {"Import World", documents, "", picture,
             [](Editor& editor) {
                 editor.answers.expectMessage(); // It is no archive.
                 // The import button is on the worlds page. Afterwards the editor workspace is
                 // restored for whatever dialog is opened next.
                 editor->switchWorkspace(Workspace::Worlds);
                 click(button(editor, "importWorld"));
                 editor->switchWorkspace(Workspace::Editor);
             }},
        };

        // Opens the dialog, gives its answer and returns the folder and file name it proposed. The
        // handler runs while open() is working, so `offered` is filled in before it is returned.
        const auto offer = [&](const Dialog& dialog) {
            QString offered;
            editor->answers.expect<QFileDialog>([&](QFileDialog* fileDialog) {
                QCOMPARE(fileDialog->windowTitle(), dialog.title);
                offered = fileDialog->directory().absolutePath() + '/'
                          + find<QLineEdit>(fileDialog, "fileNameEdit")->text();
                // In the second round the exported archive and the screenshot already exist, and a
                // question about overwriting them would be one more dialog to answer.
                fileDialog->setOption(QFileDialog::DontConfirmOverwrite);
                find<QLineEdit>(fileDialog, "fileNameEdit")->setText(dialog.answer);
                // accept() is protected in QFileDialog but public in QDialog. As it is virtual,
                // the call through the base still runs the file dialog's own version.
                static_cast<QDialog*>(fileDialog)->accept();
            });
            dialog.open(*editor);
            return offered;
        };
        for (const Dialog& dialog : dialogs) {
            // Every earlier dialog was answered with a file in Elsewhere, yet the next one still
            // offers its own first folder. That shows that the folders are kept apart.
            QCOMPARE(offer(dialog), dialog.firstFolder + '/' + dialog.proposedName);
            QVERIFY(editor->answers.allGiven());
        }
        QVERIFY(QFileInfo::exists(elsewhere + "/world.zip")
                && QFileInfo::exists(elsewhere + "/shot.png"));

        // The folders are remembered for each dialog, also by the next start.
        editor.reset();
        // Removes the picture imported in the first round, so that importing it again doesn't meet
        // a copy of itself in the world.
        for (QDirIterator copies(worldFolder, {"picture.png"}, QDir::Files,
                                 QDirIterator::Subdirectories);
             copies.hasNext();)
            QFile::remove(copies.next());
        editor = std::make_unique<Editor>(Editor::OnDesktop);
        editor->openWorld("Dialogs");
        for (const Dialog& dialog : dialogs) {
            QCOMPARE(offer(dialog), elsewhere + '/' + dialog.proposedName);
            QVERIFY(editor->answers.allGiven());
        }
    }

    void theFirstWorldGetsTheDocksFirstSizes()
    {
        // From the desktop, as the user first goes into the editor, the viewport is hidden while
        // the docks are sized. The world stays in the library, which the tests below don't mind.
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Sizes");
        const QSize viewport = editor.view()->size();
        QVERIFY(viewport.width() > editor->width() / 2 && viewport.height() > editor->height() / 2);
        // With 1080 available rows a quarter is 270, and dock heights from 261 to 279 pass.
        const int quarter = editor->screen()->availableSize().height() / 4;
        QVERIFY(std::abs(editor.find<QDockWidget>("presetsDock")->height() - quarter) < 10);
    }

    void theHelpMenuShowsItsTexts()
    {
        Editor editor(Editor::OnDesktop);
        QString text;
        const auto read = [&](QDialog* dialog) {
            text = find<QTextBrowser>(dialog)->toPlainText();
            click(find<QPushButton>(dialog, "okButton"));
        };

        editor.answers.expect<AboutDialog>(read);
        editor.trigger("actionAbout");
        QVERIFY(text.contains("free software"));

        editor.answers.expect<LicenseDialog>(read);
        editor.trigger("actionLicense");
        // Both sides have their runs of white space reduced to single spaces, so line breaks and
        // indentation changed by the text browser don't count.
        QCOMPARE(text.simplified(), QString(test::readFile(":/texts/license.txt")).simplified());
    }

    void theReminderCanBeTickedOff()
    {
        DonateDialog dialog;
        dialog.show();
        // A check box reacts to clicks on its indicator and label, not on the empty space beside
        // them, so the click goes near the left edge and not to the centre.
        click(find<QCheckBox>(&dialog), {10, 10});
        QVERIFY(AppSettings::instance()->settings->value("ddialog_seen").toBool());
        QVERIFY(dialog.isVisible());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included below, after the
// class is defined.
TARNWICK_TEST_MAIN(WindowTest)
#include "window_test.moc"
