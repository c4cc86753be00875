/*
 * Fills the desktop with tiles and turns the requests of tiles and buttons into dialogs, calls on
 * the lifecycle and signals. Opening follows one path from a tile, an archive or a sample:
 * confirmClose first, then openWorld, where prepareToOpen must succeed before loadProjectAssets
 * reads the models and emits fileToOpen. That order matters, as the loading works on
 * currentProject. Samples are imported like any other archive. Renaming and deleting go through
 * the lifecycle first, and the tile follows only on success.
 */
#include "widgets/desktop/projectmanager.h"
#include "ui_projectmanager.h"

#include "appsettings.h"
#include "core/projectdatabase.h"
#include "core/projectrecord.h"
#include "dialogs/failurereport.h"
#include "stylesheet.h"
#include "widgets/desktop/dynamicgrid.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/desktop/newprojectdialog.h"
#include "widgets/desktop/progressdialog.h"
#include "widgets/desktop/sampleworldsdialog.h"
#include "worldlifecycle.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QListWidgetItem>
#include <QMessageBox>

namespace {

// Typing restarts this wait, so the grid is searched once the user pauses.
constexpr int SEARCH_DELAY_MS = 100;

} // namespace

ProjectManager::ProjectManager(ProjectDatabase& library, WorldLifecycle& lifecycle, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ProjectManager>()), library(library),
      lifecycle(lifecycle), grid(new DynamicGrid)
{
    setStyleSheet(loadStyleSheet(":/styles/desktop.qss"));
    // Without this attribute a plain QWidget subclass doesn't paint the background that its style
    // sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    ui->setupUi(this);
    ui->containerLayout->addWidget(grid);

    // Restored before the signal is connected, so that this doesn't run changePreviewSize and
    // write the setting back.
    ui->tilePreview->setCurrentText(
        AppSettings::instance()->settings->value("tileSize", "Normal").toString());
    connect(ui->tilePreview, &QComboBox::currentTextChanged, this,
            &ProjectManager::changePreviewSize);

    searchTimer.setSingleShot(true);
    searchTimer.setInterval(SEARCH_DELAY_MS);
    connect(ui->lineEdit, &QLineEdit::textChanged, &searchTimer, qOverload<>(&QTimer::start));
    connect(&searchTimer, &QTimer::timeout, this, &ProjectManager::searchProjects);

    connect(ui->newProject, &QPushButton::clicked, this, &ProjectManager::newProject);
    // clicked carries a bool, which can't be the slot's path. The lambda drops it, and the empty
    // default makes the slot ask for a file.
    connect(ui->importWorld, &QPushButton::clicked, this, [this] { importProjectFromFile(); });
    connect(ui->browseProjects, &QPushButton::clicked, this, &ProjectManager::openSampleBrowser);
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
ProjectManager::~ProjectManager() = default;

// The tiles

void ProjectManager::populateDesktop(bool reset)
{
    if (reset)
        grid->clearTiles();

    const Result<QVector<ProjectTileData>> worlds = library.fetchProjects();
    if (!worlds) {
        // "No worlds yet" would tell the user that their work is gone.
        ui->libraryFailure->setText(worlds.failure().message);
        ui->stackedWidget->setCurrentWidget(ui->failurePage);
        return;
    }

    for (int index = 0; index < worlds->size(); ++index)
        connectTile(grid->addToGridView(worlds->at(index), index));
    // Also leads back from the failure page once the library can be read again.
    checkForEmptyState();
}

void ProjectManager::connectTile(ItemGridWidget* tile)
{
    using Tile = ItemGridWidget;
    connect(tile, &Tile::openFromWidget, this, &ProjectManager::openProjectFromWidget);
    connect(tile, &Tile::doubleClicked, this, [=] { openProjectFromWidget(tile, false); });
    connect(tile, &Tile::closeFromWidget, this, &ProjectManager::closeProjectFromWidget);
    connect(tile, &Tile::exportFromWidget, this, &ProjectManager::exportProjectFromWidget);
    connect(tile, &Tile::renameFromWidget, this, &ProjectManager::renameProjectFromWidget);
    connect(tile, &Tile::deleteFromWidget, this, &ProjectManager::deleteProjectFromWidget);
    // Both signals end in the same slot, so either way the user is asked before anything is
    // deleted.
    connect(tile, &Tile::remove, this, &ProjectManager::deleteProjectFromWidget);
}

void ProjectManager::checkForEmptyState()
{
    ui->stackedWidget->setCurrentWidget(grid->containsTiles() ? ui->page : ui->page_2);
}

void ProjectManager::changePreviewSize(const QString& sizeName)
{
    grid->scaleTiles(sizeName);
    AppSettings::instance()->settings->setValue("tileSize", sizeName);
}

void ProjectManager::searchProjects()
{
    grid->searchTiles(ui->lineEdit->text());
}

// Adding worlds

void ProjectManager::newProject()
{
    NewProjectDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto [name, location, keepsFolder] = dialog.getProjectInfo();
    // Nothing has been made on the disk yet; that is left to the signal's receiver.
    emit fileToCreate(name, location + '/' + name, keepsFolder);
}

void ProjectManager::importProjectFromFile(QString file)
{
    if (file.isEmpty()) {
        AppSettings& settings = *AppSettings::instance();
        file = QFileDialog::getOpenFileName(
            this, "Import World", settings.dialogFolder("import_world", documentsFolder()),
            "Tarnwick Project (*.zip)");
        settings.rememberDialogFolder("import_world", file);
    }

    // The archive may replace the open world, so a save after importing would undo the import.
    if (file.isEmpty() || !lifecycle.confirmClose())
        return;

    // There are three outcomes: a failure is reported, an empty optional ends quietly, and a
    // record is opened. confirmClose has already been answered by then, so openWorld is called
    // directly.
    const Result<std::optional<ProjectRecord>> imported =
        lifecycle.store().importArchive(file, [this] { return confirmReplace(); });
    if (!imported)
        reportFailure(this, "Import Failed", imported.failure(), "Nothing was imported.");
    else if (const std::optional<ProjectRecord>& world = *imported)
        openWorld(world->getProjectGuid(), false);
}

// No and Cancel both count as a refusal.
bool ProjectManager::confirmReplace()
{
    return QMessageBox::question(this, "Project Exists", "This project already exists, Replace it?",
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
           == QMessageBox::Yes;
}

void ProjectManager::openSampleBrowser()
{
    // Made on first use and then kept. The connection belongs in this branch: made at each call,
    // it would import a sample several times.
    if (!sampleDialog) {
        sampleDialog = new SampleWorldsDialog(this);
        connect(sampleDialog, &SampleWorldsDialog::sampleChosen, this,
                &ProjectManager::openSampleProject);
    }
    sampleDialog->exec();
}

void ProjectManager::openSampleProject(QListWidgetItem* item)
{
    // Hides the samples before the import shows dialogs of its own. The dialog is only hidden, not
    // deleted, so the item can still be read below.
    if (sampleDialog)
        sampleDialog->accept();
    importProjectFromFile(item->data(Qt::UserRole).toString());
}

// Opening

void ProjectManager::openProjectFromWidget(ItemGridWidget* tile, bool playMode)
{
    // Read before the question, so that nothing after it depends on the tile still being there.
    const QString guid = tile->guid();
    if (lifecycle.confirmClose())
        openWorld(guid, playMode);
}

void ProjectManager::openWorld(const QString& guid, bool playMode)
{
    // A false result ends the attempt without a message from here.
    if (lifecycle.prepareToOpen(guid))
        loadProjectAssets(playMode);
}

void ProjectManager::loadProjectAssets(bool playMode)
{
    walkProjectFolder(currentProject->getFilePath());
    // The files are read while the dialog appears, which waits for its first paint.
    const QFuture<ModelList> imported = importModelAssets();
    ProgressDialog progress(this);
    progress.setLabelText("Loading assets...");
    progress.appear();

    using Watcher = QFutureWatcher<ModelList>;
    Watcher models;
    // This local loop keeps the progress dialog alive while the models are read. The dialog is
    // modal, so the user can't start another opening meanwhile.
    QEventLoop waiting;
    connect(&models, &Watcher::progressRangeChanged, &progress, &ProgressDialog::setRange);
    connect(&models, &Watcher::progressValueChanged, &progress, &ProgressDialog::setValue);
    connect(&models, &Watcher::finished, &waiting, &QEventLoop::quit);
    // Set after the connections, so that no signal is missed. The watcher reports through the
    // event loop, so even a future that is already finished still ends the wait below.
    models.setFuture(imported);
    waiting.exec();

    finalizeProjectAssetLoad(models.result(), progress);
    // The dialog is still up, so whatever the receivers do at once happens behind it. It is hidden
    // before the report, which would otherwise compete with a modal dialog.
    emit fileToOpen(playMode);
    progress.hide();
    reportUnreadableModels(unreadableModels(models.result(), currentProject->getFilePath()));
}

void ProjectManager::reportUnreadableModels(const QList<Failure>& failures)
{
    if (failures.isEmpty())
        return;
    QStringList lines;
    for (const Failure& failure : failures)
        lines.append(failure.message);
    // The messages become one failure: "a" and "b" arrive as a single text of two lines.
    reportFailure(window(), "Some models could not be read", {lines.join("\n")},
                  "The world is open, but shows nothing of these files:");
}

void ProjectManager::finalizeProjectAssetLoad(const ModelList& models, ProgressDialog& progress)
{
    // An empty range turns the bar into a busy indicator, since the steps that follow report no
    // progress.
    progress.setRange(0, 0);
    progress.setLabelText("Populating scene...");
    adoptImportedModels(models);
    // This text stays while the receivers of fileToOpen work.
    progress.setLabelText("Initializing panels...");
}

void ProjectManager::clearAssetList()
{
    AssetManager::clear();
}

// A tile's other commands

void ProjectManager::exportProjectFromWidget(ItemGridWidget* tile)
{
    emit exportProject(tile->guid());
}

void ProjectManager::closeProjectFromWidget(ItemGridWidget*)
{
    // Needs no guid, because only a tile marked open offers the close button.
    emit closeProject();
}

void ProjectManager::renameProjectFromWidget(ItemGridWidget* tile)
{
    if (const Status renamed = lifecycle.rename(tile->guid(), tile->newName()); !renamed) {
        reportFailure(this, "Rename failed", renamed.failure());
        return;
    }
    tile->updateLabel(tile->newName());
    // The new name may no longer match the search: with "cave" typed, a tile renamed from "Cave"
    // to "Forest" has to disappear.
    searchProjects();
}

void ProjectManager::deleteProjectFromWidget(ItemGridWidget* tile)
{
    // Cancel is the default button, so pressing Enter deletes nothing.
    if (QMessageBox::question(this, "Deleting Project",
                              "Are you sure you want to delete this project?",
                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Yes)
        return;

    if (const Status removed = lifecycle.remove(tile->guid()); !removed) {
        reportFailure(this, "Delete Failed!", removed.failure());
        return;
    }
    // Only after the world itself is removed, so a failed deletion keeps its tile. This may have
    // been the last one, hence the check that follows.
    grid->deleteTile(tile);
    checkForEmptyState();
}
