/*
 * Takes a world through its life: it is created or read from the library, shown, saved, exported,
 * renamed, removed and closed. The library's row holds the world's document, and the window holds
 * the scene built from it; the record in currentProject and the flag EditorState::isSceneOpen tell
 * which world is open. Opening and creating both discard the old scene first and end in present,
 * which sets the flag. Discarding asks nothing, so paths that could lose work call confirmClose
 * before it.
 */
#include "worldlifecycle.h"

#include "appsettings.h"
#include "constants.h"
#include "core/png.h"
#include "core/projectassets.h"
#include "core/projectdatabase.h"
#include "dialogs/failurereport.h"
#include "dialogs/librarywait.h"
#include "dialogs/savepath.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "io/scenereader.h"
#include "io/scenerelocation.h"
#include "io/scenewriter.h"
#include "mainwindow.h"
#include "postprocesses/postprocesschain.h"
#include "render/scenerenderer.h"
#include "scenegraph/scene.h"
#include "widgets/desktop/newprojectdialog.h"
#include "widgets/shell/viewportpage.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QMessageBox>
#include <QtConcurrentRun>

#include <future>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr QSize THUMBNAIL_SIZE(460, 215);

/// A world leaves its memory free between things that live on, where the allocator would keep it.
void returnFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

/// The same without waiting for it: giving back the pages can take longer than the world's first
/// frame, which needs none of it.
void returnFreeMemoryInBackground()
{
    // The returned future is dropped, which neither waits for the task nor cancels it.
    QtConcurrent::run(returnFreeMemory);
}

} // namespace

WorldLifecycle::WorldLifecycle(MainWindow& window, ViewportPage& page, ProjectDatabase& library)
    : QObject(&window), window(window), page(page), view(*page.getSceneView()), library(library)
{}

WorldStore WorldLifecycle::store() const
{
    return storeIn(AppSettings::instance()->projectsDirectory());
}

// The store gets the open world's record only while a world is open, and null otherwise. Through
// that pointer a rename reaches currentProject.
WorldStore WorldLifecycle::storeIn(const QString& projectsFolder) const
{
    WorldStore store(library, projectsFolder, EditorState::isSceneOpen ? currentProject : nullptr);
    store.waitingForOthers = waitingForOtherEditors(&window);
    return store;
}

bool WorldLifecycle::isOpen(const QString& guid) const
{
    // The record outlives a close, since discard leaves it as it is, so a matching guid alone
    // doesn't mean that the world is open.
    return EditorState::isSceneOpen && guid == currentProject->getProjectGuid();
}

ovra::PostProcessChainPtr WorldLifecycle::chain() const
{
    // The view has no renderer until it is first shown, so nothing that uses the chain may run
    // before then.
    return view.getRenderer()->getPostProcessChain();
}

// Closing

bool WorldLifecycle::confirmClose()
{
    if (!window.getScene() || !EditorState::hasUnsavedChanges())
        return true;

    const QMessageBox::StandardButton answer = QMessageBox::question(
        &window, "Unsaved Changes", "There are unsaved changes, save before closing?",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes counts only when the save succeeds. After a failed save or Cancel the world stays open.
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && save());
}

void WorldLifecycle::close()
{
    if (confirmClose())
        discard();
}

// Drops the world with its unsaved changes. It also clears up a world that create or open gave up
// halfway, before isSceneOpen was set, so it goes by the window's scene and not by that flag.
void WorldLifecycle::discard()
{
    AssetManager::clear();
    missingFiles = {};
    // This pointer keeps the world alive for cleanup, after the view and the window have let go of
    // it.
    const ovra::ScenePtr world = window.getScene();
    if (!world)
        return;

    window.enterEditMode();
    {
        const ViewportContext context;
        window.clearSceneView();
        window.setScene({});
        EditorState::clearUndoStack();
        world->cleanup();
        // The chain belongs to the renderer and outlives the world. It gets the list that a new
        // chain starts with, so that the closed world's effects don't carry over to the next one.
        chain()->setPostProcesses(ovra::PostProcessChain::create()->getPostProcesses());
    }

    EditorState::isSceneOpen = false;
    window.setWindowTitle("Tarnwick " + Constants::VERSION);
    emit worldChanged();
    window.switchWorkspace(Workspace::Worlds);
    returnFreeMemory();
}

// Creating and opening

void WorldLifecycle::create(const QString& name, const QString& folder, bool keepsFolder)
{
    if (!confirmClose())
        return;
    discard();

    // Another editor may have made the folder since the user chose the name.
    const auto confirmKeep = [&] {
        return keepsFolder || NewProjectDialog::confirmKeepingFolder(&window);
    };
    // The scene comes before the row, because the row is created with the document written from
    // it.
    window.newScene();
    const Result<QByteArray> document = writeDocument(folder);
    // A failed document passes its failure on, so one check below covers both steps. The store
    // takes the parent folder: for "/worlds/Harbour" that is "/worlds".
    const Result<std::optional<ProjectRecord>> world =
        document ? storeIn(QFileInfo(folder).path()).create(name, *document, confirmKeep)
                 : document.failure();
    // An empty optional is not a failure, so the new scene is dropped without a message.
    if (!world || !world->has_value()) {
        // Work in a world without a row could never be saved.
        discard();
        if (!world)
            reportFailure(&window, "Create Failed", world.failure(), "The world was not created.");
        return;
    }

    // The folder may have been there before, with files in it.
    *currentProject = **world;
    loadProjectAssetsNow(currentProject->getFilePath());
    dropPreparedGeometry();
    present(false);
}

// Loads the row before it discards anything, so a world that can't be read leaves the current one
// open. It doesn't ask about unsaved changes, which is up to the caller. On success,
// currentProject and preparedDocument are set for open, and a missing folder only brings a
// warning.
bool WorldLifecycle::prepareToOpen(const QString& guid)
{
    const Result<StoredWorld> world = store().load(guid);
    if (!world) {
        reportFailure(&window, "Open Failed", world.failure(), "The world was not opened.");
        return false;
    }

    discard();
    *currentProject = world->record;
    preparedDocument = world->document;
    if (!QFileInfo(world->record.getFilePath()).isDir()) {
        QMessageBox::warning(
            &window, "Folder Not Found",
            QString("The world's folder \"%1\" can't be found, so the world opens without its "
                    "models and textures. A save keeps them in the world, and they come back "
                    "when the folder does.")
                .arg(world->record.getFilePath()));
    }
    return true;
}

// Continues from an earlier prepareToOpen, whose document is waiting, or does that step itself for
// the guid in currentProject. In the first case it neither asks about changes nor loads the
// assets, so the caller must have done both.
void WorldLifecycle::open(bool playMode)
{
    if (!preparedDocument) {
        if (!confirmClose() || !prepareToOpen(currentProject->getProjectGuid()))
            return;
        loadProjectAssetsNow(currentProject->getFilePath());
    }
    std::optional<EditorData> editorData;
    {
        // The decoded document goes as the world is built, as it may take more than the world.
        QJsonObject document = *std::exchange(preparedDocument, std::nullopt);
        const ViewportContext context;
        // After discard the chain holds a new chain's list, which must not mix with the effects of
        // the document.
        chain()->clearPostProcesses();
        SceneReader reader;
        window.setScene(reader.readScene(currentProject->getFilePath(), std::move(document),
                                         chain(), &editorData));
        // Kept for as long as the world is open, because every document written from it needs
        // them. Without them a save would lose what the reader couldn't find.
        missingFiles = reader.getMissingFiles();
        dropPreparedGeometry();
    }

    // Stays empty when the document brings no editor data, and then the camera must not stay where
    // the last world left it.
    if (editorData) {
        view.setEditorData(*editorData);
        page.setLightWiresChecked(editorData->showLightWires);
    } else {
        view.resetEditorCamera();
    }

    // A document can be small and still build a world whose own document would be too large,
    // and then every save would fail.
    if (const Status savable = checkDocument(currentProject->getFilePath()); !savable) {
        discard();
        reportFailure(&window, "Open Failed",
                      {"This world could not be saved again, so it isn't opened. "
                       + savable.failure().message},
                      "The stored world is as it was.");
        return;
    }
    returnFreeMemoryInBackground();
    EditorState::playModeOnOpen = playMode;
    present(playMode);
}

// The last step of both create and open. The flag is set before worldChanged goes out, so
// receivers that ask isOpen get the new answer.
void WorldLifecycle::present(bool playMode)
{
    EditorState::isSceneOpen = true;
    EditorState::updateWindowTitle();
    emit worldChanged();

    window.switchWorkspace(playMode ? Workspace::Player : Workspace::Editor);
    if (playMode)
        window.enterPlayMode();
}

// Saving and exporting

Result<QByteArray> WorldLifecycle::writeDocument(const QString& folder) const
{
    const EditorData editorData = view.getEditorData();
    return SceneWriter(missingFiles).getSceneData(folder, window.getScene(), chain(), &editorData);
}

// Takes the same input as writeDocument, so that its answer holds for what a save would write. The
// two must change together.
Status WorldLifecycle::checkDocument(const QString& folder) const
{
    const EditorData editorData = view.getEditorData();
    return SceneWriter(missingFiles)
        .checkSceneData(folder, window.getScene(), chain(), &editorData);
}

Status WorldLifecycle::writeRow() const
{
    const QImage thumbnail = view.takeScreenshot(THUMBNAIL_SIZE.width(), THUMBNAIL_SIZE.height());
    // The thumbnail can be encoded on another thread while the document is written here. If the
    // document fails, the early return still waits for a running encoder, in the future's
    // destructor.
    std::future<QByteArray> png = std::async(toPng, thumbnail);

    const Result<QByteArray> document = writeDocument(currentProject->getFilePath());
    if (!document)
        return document.failure();
    return library.updateSceneGlobal(currentProject->getProjectGuid(), *document, png.get());
}

bool WorldLifecycle::save()
{
    if (!window.getScene())
        return true;

    if (const Status written = writeRow(); !written) {
        reportFailure(&window, "Save Failed", written.failure(),
                      "The world was not saved. Your changes are still in the editor.");
        return false;
    }
    // Reached only once the row is written, so after a failed save the world still counts as
    // changed and confirmClose asks again.
    EditorState::markSaved();
    return true;
}

void WorldLifecycle::exportWorld(const QString& guid)
{
    const auto report = [this](const Failure& failure) {
        reportFailure(&window, "Export Failed", failure, "Nothing was exported.");
    };

    const Result<ProjectRecord> world = store().locate(guid);
    if (!world)
        return report(world.failure());

    const QString path = askForSavePath(&window, "export", "Choose export path",
                                        world->getProjectName() + '_' + Constants::EXPORT_SUFFIX,
                                        "Supported Export Formats (*.zip)");
    // The archive is made from the stored world, so an open one is saved first. Cancelling the
    // path comes before that and saves nothing, and a failed save has already shown its own
    // report.
    if (path.isEmpty() || (isOpen(guid) && !save()))
        return;

    const auto confirmLeftOut = [this](const QStringList& leftOut) {
        return confirmExportWithout(leftOut);
    };
    if (const Status exported = store().exportArchive(guid, path, confirmLeftOut); !exported)
        report(exported.failure());
}

bool WorldLifecycle::confirmExportWithout(const QStringList& leftOut) const
{
    constexpr int shownFiles = 12;
    QStringList shown = leftOut.mid(0, shownFiles);
    // With 15 files, the first 12 are listed, followed by "and 3 more".
    if (leftOut.size() > shownFiles)
        shown.append(QString("and %1 more").arg(leftOut.size() - shownFiles));
    const QString text =
        QString("The world uses files that lie outside its folder, or that are missing, so the "
                "archive can't hold them:\n\n%1\n\nImport them in the Asset Browser to carry "
                "them with the world. Export without them?")
            .arg(shown.join('\n'));
    // No is the default button, so pressing Enter by habit doesn't export an incomplete archive.
    return QMessageBox::question(&window, "Files Left Out", text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Renaming and removing

Status WorldLifecycle::rename(const QString& guid, const QString& newName)
{
    // Read before the store renames, which may change the record in currentProject.
    const QString oldFolder = currentProject->getFilePath();
    if (const Result<ProjectRecord> renamed = store().rename(guid, newName); !renamed)
        return renamed.failure();
    // The path stays the same when another world was renamed, or when none is open and the store
    // got no record to change. The scene then has no paths to move.
    if (currentProject->getFilePath() == oldFolder)
        return {};

    // The undo history and the panels hold paths into the old folder too.
    const bool hadChanges = EditorState::hasUnsavedChanges();
    {
        const ViewportContext context;
        window.clearSelection();
        EditorState::clearUndoStack();
        relocateScene(window.getScene(), chain(), oldFolder, currentProject->getFilePath());
    }
    // The answer from before the undo stack was cleared is restored, so closing still asks about
    // those changes.
    if (hadChanges)
        EditorState::markChanged();

    EditorState::updateWindowTitle();
    emit worldChanged();
    return {};
}

Status WorldLifecycle::remove(const QString& guid)
{
    if (const Status removed = store().remove(guid); !removed)
        return removed;

    // Since the record outlives a close, this also matches a world that was open last, and discard
    // copes with there being no scene. The record is replaced in place, so that its guid no longer
    // names a removed world. Nothing asks about unsaved changes, as there is no row left to save
    // them in.
    if (guid == currentProject->getProjectGuid()) {
        *currentProject = ProjectRecord::create();
        discard();
    }
    return {};
}
