/*
 * Passes model paths from the GUI thread to a render thread through a locked queue, on whose
 * semaphore the thread sleeps. The surface lives from launch to stop and so also marks that the
 * thread was started. The context is handed over before the start, and the render thread destroys
 * it.
 */
#include "core/thumbnailgenerator.h"

#include "core/thumbnailscene.h"
#include "graphics/gpucontext.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

RenderThread::RenderThread()
{
    qRegisterMetaType<ThumbnailResult>();
}

RenderThread::~RenderThread()
{
    stop();
}

void RenderThread::requestThumbnail(const ThumbnailRequest& request)
{
    if (!surface)
        launch();

    const QMutexLocker lock(&requestMutex);
    requests.enqueue(request);
    requestsAvailable.release();
}

void RenderThread::dropRequests()
{
    const QMutexLocker lock(&requestMutex);
    requests.clear();
}

void RenderThread::stop()
{
    dropRequests();
    // Set before the release: otherwise the thread could wake, find no request and no stop, and
    // sleep again, and wait would never return.
    shouldStop = true;
    requestsAvailable.release();
    wait();
    surface.reset();
}

void RenderThread::launch()
{
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(ovra::surfaceFormat());
    context->create();
    context->moveToThread(this);

    // Only the GUI thread can make a surface.
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(context->format());
    surface->create();

    shouldStop = false;
    start(LowestPriority);
}

void RenderThread::run()
{
    if (context->makeCurrent(surface.get()) && context->versionFunctions<ovra::GlFunctions>())
        serveRequests();
    context.reset();
}

void RenderThread::serveRequests()
{
    ThumbnailScene studio;
    while (!shouldStop) {
        requestsAvailable.acquire();
        QMutexLocker lock(&requestMutex);
        // Dropped requests leave their permits behind: after three are dropped, three passes end
        // here.
        if (requests.isEmpty())
            continue;
        const ThumbnailRequest request = requests.dequeue();
        // Rendering is slow, and the GUI thread must be able to queue or drop requests meanwhile.
        lock.unlock();

        QString failure;
        QImage picture = studio.render(request.path, &failure);
        emit thumbnailComplete({request, std::move(picture), failure});
    }
}

ThumbnailGenerator* ThumbnailGenerator::getSingleton()
{
    static ThumbnailGenerator generator;
    return &generator;
}
