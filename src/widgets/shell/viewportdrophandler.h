#pragma once

#include "core/types.h"

#include <QEvent>
#include <QObject>
#include <QVector3D>

#include <optional>

class MainWindow;
class QDropEvent;
class SceneViewWidget;

/// Whether a file with this suffix is a model. Letter case counts.
bool isModelExtension(const QString& suffix);

/// Takes the files that are dragged onto the viewport: a model is added where the cursor points,
/// and an image becomes the texture of the mesh there.
///
/// It filters the events of the viewport's container. Over any other widget that installs it as a
/// filter, a drag only hides the gizmo.
class ViewportDropHandler : public QObject
{
public:
    ViewportDropHandler(MainWindow* window, SceneViewWidget* sceneView);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepSelectionOfPassingDrag(QEvent::Type type);
    void hover(const QString& path, const QPointF& pos);
    void drop(const QString& path, const QPointF& pos);
    QVector3D dropPosition(const QPointF& pos) const;
    void textureSelectedMesh(const QString& path);
    /// The path in the world of the file, or nothing after telling the user why not.
    std::optional<QString> bringIntoWorld(const QString& path, const QString& subfolder);

    MainWindow* const window;
    SceneViewWidget* const sceneView;
    QWidget* const sceneContainer;
    QWeakPointer<ovra::SceneNode> selectedBeforeDrag;
};
