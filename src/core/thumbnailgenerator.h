#pragma once

#include <QImage>
#include <QMutex>
#include <QQueue>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

enum class ThumbnailRequestType { Model = 1 };

struct ThumbnailRequest
{
    ThumbnailRequestType type = ThumbnailRequestType::Model;
    QString path;
    /// The caller's own; it comes back with the result.
    QString id;
};

struct ThumbnailResult : ThumbnailRequest
{
    /// Null when the model can't be read, and then failure says why.
    QImage thumbnail;
    QString failure;
};

Q_DECLARE_METATYPE(ThumbnailResult)

/// Renders pictures of models in the background, oldest request first, in an OpenGL context of its
/// own. It starts with the first request. Where it gets no context, requests go unanswered.
/// Call it from the GUI thread.
class RenderThread : public QThread
{
    Q_OBJECT

public:
    RenderThread();
    ~RenderThread() override;

    void requestThumbnail(const ThumbnailRequest& request);
    /// Forgets the requests that are still waiting.
    void dropRequests();
    /// Drops them too, and waits for the picture in hand. A later request starts it afresh.
    void stop();

signals:
    /// Emitted on the render thread.
    void thumbnailComplete(const ThumbnailResult& result);

protected:
    void run() override;

private:
    void launch();
    void serveRequests();

    std::unique_ptr<QOffscreenSurface> surface;
    /// The thread's alone while it runs.
    std::unique_ptr<QOpenGLContext> context;

    QMutex requestMutex;
    QQueue<ThumbnailRequest> requests;
    /// Released once for each request, and once to stop.
    QSemaphore requestsAvailable;
    std::atomic<bool> shouldStop = false;
};

/// The process's one thumbnail thread. It must be shut down while the application still exists.
class ThumbnailGenerator
{
public:
    static ThumbnailGenerator* getSingleton();

    void requestThumbnail(ThumbnailRequestType type, const QString& path, const QString& id)
    {
        renderThread.requestThumbnail({type, path, id});
    }
    void shutdown() { renderThread.stop(); }

    RenderThread renderThread;

private:
    ThumbnailGenerator() = default;
};
