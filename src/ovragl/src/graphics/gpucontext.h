#pragma once

#include "core/types.h"

#include <QMutex>
#include <QOpenGLFunctions_3_2_Core>
#include <QSurfaceFormat>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ovra {

/// The format to ask for wherever the engine draws: OpenGL 3.2 core with depth and stencil.
QSurfaceFormat surfaceFormat();

enum class GpuObjectKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

/// What the engine keeps for each OpenGL context: the objects that wait to be freed in it, and
/// the caches through which programs, textures and meshes are shared.
class GpuContext
{
public:
    /// That of the calling thread's current context. It is a fatal error to have none.
    static std::shared_ptr<GpuContext> current();

    GlFunctions* gl() const { return functions; }

    /// Frees the object now if this context is current, else at the next freeReleasedObjects.
    /// Any thread may call it, also after the OpenGL context has gone.
    void release(GpuObjectKind kind, GLuint name);

    /// Whoever draws in this context calls it once a frame.
    void freeReleasedObjects();

    /// This context's one object of the type Cache, made on first use and dropped with the
    /// OpenGL context.
    template <typename Cache>
    Cache& cache()
    {
        std::shared_ptr<void>& slot = caches[typeid(Cache)];
        if (!slot)
            slot = std::make_shared<Cache>();
        return *static_cast<Cache*>(slot.get());
    }

private:
    explicit GpuContext(QOpenGLContext* context);

    void contextDestroyed();
    void free(GpuObjectKind kind, GLuint name);

    GlFunctions* functions;
    std::unordered_map<std::type_index, std::shared_ptr<void>> caches;

    QMutex mutex;
    QOpenGLContext* context;
    std::vector<std::pair<GpuObjectKind, GLuint>> released;
};

/// The functions of the current context.
GlFunctions* currentGl();

/// Owns the name of one OpenGL object. It may die while another context, or none, is current.
class GpuObject
{
public:
    GpuObject() = default;
    /// Generates a name in the current context.
    explicit GpuObject(GpuObjectKind kind);
    GpuObject(GpuObject&& other) noexcept { swap(other); }
    GpuObject& operator=(GpuObject other) noexcept;
    ~GpuObject();

    /// 0 for none.
    GLuint id() const { return name; }

private:
    void swap(GpuObject& other) noexcept;

    std::shared_ptr<GpuContext> owner;
    GpuObjectKind kind = GpuObjectKind::Buffer;
    GLuint name = 0;
};

} // namespace ovra
