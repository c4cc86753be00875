#pragma once

#include "core/types.h"
#include "core/worldstore.h"
#include "io/missingfiles.h"

#include <QObject>

class MainWindow;
class SceneViewWidget;
class ViewportPage;

/// Creates, opens, saves, exports and closes the main window's world.
///
/// Saving writes to whatever currentProject names, so the order matters: first the question about
/// unsaved changes and the save that it may cause, then closing the world, and only then another
/// record. Whatever fails here is reported here, unless it gives a Status.
class WorldLifecycle : public QObject
{
    Q_OBJECT

public:
    WorldLifecycle(MainWindow& window, ViewportPage& page, ProjectDatabase& library);

    /// The user's worlds, where the settings now have them.
    WorldStore store() const;

    /// Asks about unsaved changes, if there are any, and saves them if the user wants. Gives
    /// whether the world may be left; it is still open either way.
    bool confirmClose();
    /// Asks, and then closes.
    void close();

    /// Asks, and replaces the open world by a new one. `name` is the folder's last component.
    /// Unless keepsFolder, the user is asked before a folder that is in the way is kept.
    void create(const QString& name, const QString& folder, bool keepsFolder);

    /// Reads a world's row, closes the open world without asking, and makes the other the current
    /// project. Load its assets and call open next. A row that can't be read changes nothing.
    bool prepareToOpen(const QString& guid);
    /// Builds and shows the current project's world. Without prepareToOpen it takes all the steps
    /// itself, from the question on.
    void open(bool playMode);

    /// Gives whether everything is stored now.
    bool save();
    /// Asks where to. If it is the open world, that is saved first.
    void exportWorld(const QString& guid);

    /// The open world keeps its unsaved changes, but not its undo history.
    Status rename(const QString& guid, const QString& newName);
    /// The open world is closed too.
    Status remove(const QString& guid);

signals:
    /// A world has opened, closed or moved: the effect chain and the asset list are different.
    void worldChanged();

private:
    bool isOpen(const QString& guid) const;
    WorldStore storeIn(const QString& projectsFolder) const;
    ovra::PostProcessChainPtr chain() const;
    Result<QByteArray> writeDocument(const QString& folder) const;
    /// Whether writeDocument would succeed.
    Status checkDocument(const QString& folder) const;
    bool confirmExportWithout(const QStringList& leftOut) const;
    Status writeRow() const;

    /// Lets go of everything that belongs to the open world, and shows the desktop.
    void discard();
    void present(bool playMode);

    MainWindow& window;
    ViewportPage& page;
    SceneViewWidget& view;
    ProjectDatabase& library;
    /// Held from prepareToOpen to open.
    std::optional<QJsonObject> preparedDocument;
    /// Those of the open world.
    MissingFiles missingFiles;
};
