/*
 * Takes a real editor through one session and records where its buttons, tabs, menu entries and
 * list items lie on the screen and what they look like. Landmarks::survey() passes one editor and
 * one set of marks through the survey functions, whose order matters because each leaves the
 * editor in the state the next one needs: desktop, open world, play mode, player. Areas are in
 * global screen coordinates, except for the samples, which are relative to their dialog. A text
 * that can't be found ends the program.
 */
#include "journey/landmarks.h"

#include "support/editor/editor.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/desktop/sampleworldsdialog.h"
#include "widgets/timeline/animationwidgetdata.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QCursor>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

QRect onScreen(const QWidget* widget)
{
    return {widget->mapToGlobal({}), widget->size()};
}

/// Lets the layouts follow what was just done. They pass a change upwards one level at a time.
void layOut()
{
    for (int level = 0; level < 10; ++level)
        QCoreApplication::processEvents();
}

Landmark mark(QWidget* widget, const QRect& part)
{
    // The picture is cut from the whole window, not from the widget, so whatever shows through
    // behind the widget is in it too. The part is first clipped to the widget: one starting at x
    // 90 and 30 wide keeps 10 pixels in a widget 100 wide.
    QWidget* window = widget->window();
    const QRect shown = part & widget->rect();
    return {shown.translated(widget->mapToGlobal({})),
            window->grab(shown.translated(widget->mapTo(window, {}))).toImage()};
}

Landmark mark(QWidget* widget)
{
    layOut();
    return mark(widget, widget->rect());
}

Landmark markItem(QListWidget* list, const QString& text)
{
    layOut();
    const QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    if (!item)
        qFatal("There is no item \"%s\"", qPrintable(text));
    // Item rectangles are relative to the viewport of the list, not to its frame.
    return mark(list->viewport(), list->visualItemRect(item));
}

/// In a menu or a menu bar.
template <typename Menu>
Landmark markEntry(Menu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return mark(menu, menu->actionGeometry(action));
    }
    qFatal("There is no menu entry \"%s\"", qPrintable(text));
}

Landmark markAndRaiseTab(const QWidget* window, const QString& text)
{
    layOut();
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
            if (bar->tabText(i) != text)
                continue;
            // Marked before the tab is raised, since a current tab looks different from one
            // waiting to be clicked.
            const Landmark tab = mark(bar, bar->tabRect(i));
            bar->setCurrentIndex(i);
            return tab;
        }
    }
    qFatal("There is no tab \"%s\"", qPrintable(text));
}

void surveyDesktop(test::Editor& editor, Landmarks& marks)
{
    marks.createWorld = mark(editor.find<QPushButton>("newProject"));
    marks.importWorld = mark(editor.find<QPushButton>("importWorld"));
    marks.createSample = mark(editor.find<QPushButton>("browseProjects"));

    // Only the window manager knows where a dialog goes, so these are measured from its corner.
    editor.answers.expect<SampleWorldsDialog>([&](SampleWorldsDialog* dialog) {
        auto* list = test::find<QListWidget>(dialog);
        for (int i = 0; i < list->count(); ++i) {
            Landmark sample = markItem(list, list->item(i)->text());
            // With the dialog at (400, 300), an item at (450, 380) is stored as (50, 80).
            sample.area.translate(-dialog->mapToGlobal({}));
            marks.samples[list->item(i)->text()] = sample;
        }
        dialog->reject();
    });
    test::click(editor.find<QPushButton>("browseProjects"));
}

void surveyFileMenu(const test::Editor& editor, Landmarks& marks)
{
    QMenuBar* bar = editor->menuBar();
    marks.fileMenu = markEntry(bar, "File");

    auto* menu = editor.find<QMenu>("menuFile_2");
    // The menu has to be open for its entries to be pictured. The bar's own entry was marked
    // before this, while it was not lit up.
    test::click(bar, bar->actionGeometry(menu->menuAction()).center());
    marks.exportEntry = markEntry(menu, "Export");
    marks.closeEntry = markEntry(menu, "Close");
    menu->close();
}

void surveyDocks(test::Editor& editor, Landmarks& marks)
{
    marks.cube = markItem(editor.find<QListWidget>("modelsSets"), "Cube");
    editor->addCube();
    marks.materialsTab = markAndRaiseTab(editor.window(), "Materials");
    marks.grass = markItem(editor.find<QListWidget>("materialPresets"), "Grass");

    marks.timelineTab = markAndRaiseTab(editor.window(), "Timeline");
    marks.insertKeyframe = mark(editor.find<QToolButton>("insertFrame"));
    // showMenu() doesn't return until the menu is closed, so the handler is set up first and has
    // to close the menu itself.
    editor.answers.expect<QMenu>([&](QMenu* menu) {
        marks.positionEntry = markEntry(menu, "position");
        menu->close();
    });
    editor.find<QToolButton>("insertFrame")->showMenu();

    const AnimationWidgetData range;
    const QRect ruler = onScreen(editor.find<QWidget>("timeline"));
    // How far along the ruler three seconds lie. For a range from 0 to 12 the share is 0.25, which
    // is 150 pixels into a ruler 600 wide.
    const double share = (3 - range.rangeStart) / (range.rangeEnd - range.rangeStart);
    marks.rulerAtThreeSeconds = {ruler.x() + int(ruler.width() * share), ruler.center().y()};
}

void surveyPlaying(const test::Editor& editor, Landmarks& marks)
{
    marks.editorView = onScreen(editor.view());
    marks.playScene = mark(editor.find<QPushButton>("playSceneButton"));
    editor->enterPlayMode();
    // The same button as before, marked again because it looks different while the scene plays.
    marks.stopScene = mark(editor.find<QPushButton>("playSceneButton"));

    editor.saveWorld();
    editor.closeWorld();
    ItemGridWidget* tile = editor.tile("Survey");
    // The pointer is parked in the corner of the screen, so the tile's buttons are brought up by a
    // call and not by hovering.
    tile->showControls();
    marks.playTile = mark(test::find<QPushButton>(tile, "playButton"));
    marks.firstTile = onScreen(test::find<QWidget>(tile, "image"));

    editor.openWorld("Survey", true);
    marks.pause =
        mark(test::find<QPushButton>(editor.find<QWidget>("playerControls"), "playButton"));
    marks.playerView = onScreen(editor.view());
}

} // namespace

Landmarks Landmarks::survey()
{
    // Whatever lay under the pointer would be remembered as lit up.
    QCursor::setPos(0, 0);

    Landmarks marks;
    test::Editor editor(test::Editor::OnDesktop);
    surveyDesktop(editor, marks);
    // surveyPlaying() finds the tile and reopens the world by this name, so the two must match.
    editor.createWorld("Survey");
    surveyFileMenu(editor, marks);
    surveyDocks(editor, marks);
    surveyPlaying(editor, marks);
    return marks;
}
