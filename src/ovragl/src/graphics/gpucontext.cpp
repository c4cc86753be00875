/*
 * Ties the names of OpenGL objects to the context they were made in, so that they are deleted
 * there. GpuContext::current finds or makes the record of the current context; a GpuObject keeps a
 * share of it and hands its name back on destruction. The record deletes the name at once or
 * queues it for freeReleasedObjects, and ignores it once the context has ended. One mutex guards
 * the registry and another each record's queue and context pointer; the caches have no lock.
 */
#include "graphics/gpucontext.h"

#include <QHash>
#include <QOpenGLContext>

namespace ovra {
namespace {

struct Registry
{
    QMutex mutex;
    QHash<QOpenGLContext*, std::shared_ptr<GpuContext>> contexts;
};

// Shared, because an OpenGL context may outlive the statics of this file.
std::shared_ptr<Registry> registry()
{
    static const auto instance = std::make_shared<Registry>();
    return instance;
}

} // namespace

QSurfaceFormat surfaceFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    // Without this the context is forward-compatible, and refuses lines wider than a pixel.
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

GpuContext::GpuContext(QOpenGLContext* context)
    : functions(context->versionFunctions<GlFunctions>()), context(context)
{
    if (!functions || !functions->initializeOpenGLFunctions())
        qFatal("The current OpenGL context is older than version 3.2");
}

std::shared_ptr<GpuContext> GpuContext::current()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        qFatal("A GPU object was asked for while no OpenGL context is current");

    const std::shared_ptr<Registry> known = registry();
    const QMutexLocker lock(&known->mutex);
    std::shared_ptr<GpuContext>& entry = known->contexts[context];
    if (!entry) {
        entry.reset(new GpuContext(context));
        // The lambda's share of the registry keeps the mutex alive for as long as the context can
        // still send this signal.
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [known, context] {
            QMutexLocker lock(&known->mutex);
            const std::shared_ptr<GpuContext> ending = known->contexts.take(context);
            // Unlocked first, because ending the record runs destructors from its caches, and one
            // that called current would lock this mutex a second time.
            lock.unlock();
            if (ending)
                ending->contextDestroyed();
        });
    }
    return entry;
}

void GpuContext::contextDestroyed()
{
    // Cleared before locking: a GpuObject that dies with a cache calls release, which takes this
    // same non-recursive mutex. The context pointer is still set, so its name is deleted or queued
    // as usual.
    caches.clear();
    const QMutexLocker lock(&mutex);
    // From here on release returns early, so the queue stays empty and a late freeReleasedObjects
    // makes no OpenGL call.
    context = nullptr;
    released.clear();
}

void GpuContext::release(GpuObjectKind kind, GLuint name)
{
    const QMutexLocker lock(&mutex);
    if (!context)
        return;
    if (context == QOpenGLContext::currentContext())
        free(kind, name);
    else
        released.emplace_back(kind, name);
}

void GpuContext::freeReleasedObjects()
{
    // This context must be current in the calling thread, since the delete calls act on whichever
    // context is.
    const QMutexLocker lock(&mutex);
    for (const auto& [kind, name] : released)
        free(kind, name);
    released.clear();
}

void GpuContext::free(GpuObjectKind kind, GLuint name)
{
    switch (kind) {
    case GpuObjectKind::Buffer:
        return functions->glDeleteBuffers(1, &name);
    case GpuObjectKind::VertexArray:
        return functions->glDeleteVertexArrays(1, &name);
    case GpuObjectKind::Texture:
        return functions->glDeleteTextures(1, &name);
    case GpuObjectKind::Framebuffer:
        return functions->glDeleteFramebuffers(1, &name);
    case GpuObjectKind::Renderbuffer:
        return functions->glDeleteRenderbuffers(1, &name);
    }
}

GlFunctions* currentGl()
{
    return GpuContext::current()->gl();
}

GpuObject::GpuObject(GpuObjectKind kind) : owner(GpuContext::current()), kind(kind)
{
    GlFunctions* gl = owner->gl();
    switch (kind) {
    case GpuObjectKind::Buffer:
        gl->glGenBuffers(1, &name);
        break;
    case GpuObjectKind::VertexArray:
        gl->glGenVertexArrays(1, &name);
        break;
    case GpuObjectKind::Texture:
        gl->glGenTextures(1, &name);
        break;
    case GpuObjectKind::Framebuffer:
        gl->glGenFramebuffers(1, &name);
        break;
    case GpuObjectKind::Renderbuffer:
        gl->glGenRenderbuffers(1, &name);
        break;
    }
}

GpuObject& GpuObject::operator=(GpuObject other) noexcept
{
    // The old name moves into the parameter, whose destructor releases it.
    swap(other);
    return *this;
}

GpuObject::~GpuObject()
{
    // A default-made or moved-from object has no name, and may have no owner to call.
    if (name)
        owner->release(kind, name);
}

void GpuObject::swap(GpuObject& other) noexcept
{
    std::swap(owner, other.owner);
    std::swap(kind, other.kind);
    std::swap(name, other.name);
}

} // namespace ovra
