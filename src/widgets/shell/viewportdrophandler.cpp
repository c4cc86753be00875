#include "widgets/shell/viewportdrophandler.h"

#include "constants.h"
#include "core/filereading.h"
#include "core/projectfiles.h"
#include "core/projectrecord.h"
#include "core/texturefile.h"
#include "core/thumbnailcache.h"
#include "dialogs/failurereport.h"
#include "editor/nodefactory.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "graphics/texture2d.h"
#include "mainwindow.h"
#include "materials/custommaterial.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/meshnode.h"
#include "widgets/assets/assetwidget.h"
#include "widgets/filedrag.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QFileInfo>

namespace {

bool isModelFile(const QString& path)
{
    return isModelExtension(QFileInfo(path).suffix());
}

} // namespace

bool isModelExtension(const QString& suffix)
{
    return Constants::MODEL_EXTENSIONS.contains(suffix);
}

ViewportDropHandler::ViewportDropHandler(MainWindow* window, SceneViewWidget* sceneView)
    : QObject(sceneView), window(window), sceneView(sceneView),
      sceneContainer(sceneView->parentWidget())
{
    // The viewport fills its container, so a position in one is the same in the other.
    sceneContainer->installEventFilter(this);
}

bool ViewportDropHandler::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == sceneContainer)
        keepSelectionOfPassingDrag(type);
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;

    if (watched == sceneContainer) {
        auto* drag = static_cast<QDropEvent*>(event);
        const QString path = draggedPath(*drag);
        if (path.isEmpty()) {
            drag->ignore();
            return false;
        }

        acceptDraggedFile(*drag);
        if (type == QEvent::DragMove)
            hover(path, drag->posF());
        else if (type == QEvent::Drop)
            drop(path, drag->posF());
    }

    if (type != QEvent::Drop)
        sceneView->hideGizmo();
    return false;
}

/// The way from the asset browser to a texture row leads across the viewport, where an image
/// selects whatever it passes. The row must be back when it arrives.
void ViewportDropHandler::keepSelectionOfPassingDrag(QEvent::Type type)
{
    if (type == QEvent::DragEnter)
        selectedBeforeDrag = window->getSelectedNode();
    else if (type == QEvent::DragLeave && selectedBeforeDrag != window->getSelectedNode())
        window->sceneNodeSelected(selectedBeforeDrag.toStrongRef());
}

void ViewportDropHandler::hover(const QString& path, const QPointF& pos)
{
    // The outline shows which mesh an image would land on.
    if (!isModelFile(path)) {
        sceneView->doObjectPicking(pos, {}, /*selectRootObject=*/false, /*skipLights=*/true,
                                   /*skipViewers=*/false);
    }
}

void ViewportDropHandler::drop(const QString& path, const QPointF& pos)
{
    if (!isModelFile(path))
        return textureSelectedMesh(path);

    const QVector3D position = dropPosition(pos);
    if (const std::optional<QString> inWorld = bringIntoWorld(path, "Models"))
        window->addMesh(*inWorld, true, position);
}

/// A file from outside is copied into the world, so that the world's archive carries it. The
/// document then names the copy, relative to the world's folder.
std::optional<QString> ViewportDropHandler::bringIntoWorld(const QString& path,
                                                           const QString& subfolder)
{
    // A world that lives only in memory has no folder.
    if (!EditorState::isSceneOpen)
        return path;
    QList<AssetPtr> copies;
    ProjectFiles::Absent absent;
    const Result<QString> inWorld =
        ProjectFiles(currentProject->getFilePath()).adopt(path, subfolder, &copies, &absent);
    window->getAssetBrowser()->filesArrived(copies);
    if (!inWorld) {
        reportFailure(window, "Could not add the file", inWorld.failure(),
                      QString("Nothing was added from \"%1\".").arg(QFileInfo(path).fileName()));
        return {};
    }
    if (!absent.isEmpty())
        reportFailure(window, absent.title(), absent.failure(),
                      QString("\"%1\" was copied into the world.").arg(QFileInfo(path).fileName()));
    return *inWorld;
}

QVector3D ViewportDropHandler::dropPosition(const QPointF& pos) const
{
    const ovra::CameraNode& camera = *sceneView->editorCamera;
    if (sceneView->doMeshPicking(pos))
        return sceneView->meshHitPoint;
    if (sceneView->intersectGroundPlane(camera.pos, sceneView->calculateMouseRay(pos)))
        return sceneView->planeHitPoint;
    return placeInFrontOf(camera);
}

void ViewportDropHandler::textureSelectedMesh(const QString& path)
{
    const auto mesh = window->getSelectedNode().dynamicCast<ovra::MeshNode>();
    const auto material = mesh ? mesh->getMaterial().dynamicCast<ovra::CustomMaterial>() : nullptr;
    const QString property = material ? material->getFirstTexturePropertyName() : QString();
    if (property.isEmpty())
        return;

    // The picture is read once, for the check, the texture and the material panel's thumbnail.
    const ViewportContext context;
    const QImage picture = ovra::Texture2D::readPicture(path);
    if (const Status checked = checkTextureFile(path, picture); !checked) {
        return reportFailure(
            window, "Could not use the file", checked.failure(),
            QString("Nothing was copied, and \"%1\" keeps its texture.").arg(mesh->getName()));
    }
    const std::optional<QString> inWorld = bringIntoWorld(path, "Textures");
    if (!inWorld)
        return;
    const ovra::Texture2DPtr texture = ovra::Texture2D::shareRead(*inWorld, picture);
    ThumbnailCache::offerPicture(*inWorld, picture, ovra::imageSize(*inWorld));
    material->setValue(property, *inWorld);
    EditorState::markChanged();
    // Selecting it anew shows the texture in the material panel.
    window->sceneNodeSelected(mesh);
}
