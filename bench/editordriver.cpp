/*
 * Drives an editor the way a user would and returns how long it took in milliseconds. Actions on
 * widgets only post much of their work, so the timed code also delivers pending events, which
 * counts the layout and painting they cause. Drawings are instead repeated, each one waiting for
 * the GPU, and give a median. A world has to be stored under its name before timeOpen can find its
 * tile.
 */
#include "editordriver.h"

#include "comparison.h"
#include "editor/viewportcontext.h"
#include "graphics/quads.h"
#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QPaintEvent>

namespace bench {
namespace {

/// The median time of a drawing that is finished on the GPU. The first is left out, for it may
/// have to make shaders and buffers.
double timeDrawing(const std::function<void()>& draw)
{
    // Seven of the eight samples count, so the median is the middle one, not a mean of two.
    Samples samples(8);
    for (double& sample : samples) {
        sample = millisecondsOf([&] {
            draw();
            // GL calls may return before the GPU has done the work, so without this wait only
            // their submission would be timed.
            ovra::currentGl()->glFinish();
        });
    }
    return median({samples.begin() + 1, samples.end()});
}

} // namespace

// Deferred deletions are asked for by type, since a general pass may hold them back until control
// returns to the event loop. QEvent::None stands for events of every type.
void EditorDriver::finishPendingWork()
{
    // A layout asks its parent's for another turn, and only the last one leads to painting.
    for (const QEvent::Type type : {QEvent::DeferredDelete, QEvent::PolishRequest,
                                    QEvent::LayoutRequest, QEvent::None, QEvent::None})
        QCoreApplication::sendPostedEvents(nullptr, type);
}

void EditorDriver::storeWorld(const QString& name, const std::function<void(ovra::Scene&)>& fill)
{
    createWorld(name);
    if (fill)
        fill(*scene());
    saveWorld();
    close();
}

double EditorDriver::timeOpen(const QString& name)
{
    ItemGridWidget* world = tile(name);
    // Listens before the click, so that no frame can be missed.
    const QSignalSpy frames(view(), &QOpenGLWidget::frameSwapped);
    return millisecondsOf([&] {
        world->editProject();
        finishPendingWork();
        while (frames.isEmpty() || !view()->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

double EditorDriver::timeSave()
{
    // A longer name moves all that follows it. The library would skip pages that stay the same.
    const ovra::SceneNodePtr ground = scene()->rootNode->getChildren().first();
    // Each call lengthens the name again, so repeated saves differ too.
    ground->setName(ground->getName() + " edited");
    return millisecondsOf([this] { saveWorld(); });
}

void EditorDriver::close()
{
    closeWorld();
    QCoreApplication::processEvents();
    finishPendingWork();
}

double EditorDriver::timeSelect(const ovra::SceneNodePtr& node)
{
    return millisecondsOf([&] {
        window()->sceneNodeSelected(node);
        finishPendingWork();
    });
}

double EditorDriver::timeFrame(const ovra::ScenePtr& world)
{
    window()->clearSelection();
    window()->setScene(world);

    const QSize sizeInLayout = view()->size();
    view()->resize(frameSize);
    const double time = timeDrawing([this] {
        // Sending the event paints before the call returns, without waiting for the event loop to
        // schedule it.
        QPaintEvent paint(view()->rect());
        QCoreApplication::sendEvent(view(), &paint);
    });
    view()->resize(sizeInLayout);
    return time;
}

double EditorDriver::timeCopy()
{
    // Declared first and therefore destroyed last, after the textures, the target and the quad.
    const ViewportContext context;
    const auto [width, height] = std::pair(frameSize.width(), frameSize.height());
    const ovra::Texture2DPtr source = ovra::Texture2D::create(width, height, GL_RGBA);
    const ovra::RenderTargetPtr target = ovra::RenderTarget::create(width, height);
    target->detachDepthRenderBuffer();
    target->addTexture(ovra::Texture2D::create(width, height, GL_RGBA));
    ovra::FullScreenQuad quad;

    target->bind();
    source->bind(0);
    ovra::currentGl()->glViewport(0, 0, width, height);
    ovra::currentGl()->glDisable(GL_BLEND);
    const double time = timeDrawing([&] { quad.draw(); });
    target->unbind();
    return time;
}

} // namespace bench
