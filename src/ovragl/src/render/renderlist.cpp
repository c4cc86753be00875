/*
 * Keeps a frame's draw list as pointers to items, some owned by callers and some lent from a pool
 * that is reused between frames.
 */
#include "render/renderlist.h"

#include <algorithm>

namespace ovra {

void RenderList::submitMesh(const MeshPtr& mesh, const MaterialPtr& material,
                            const QMatrix4x4& worldMatrix, RenderLayer renderLayer)
{
    // Growing a deque at its end leaves the pointers already in the list valid.
    if (handedOut == pool.size())
        pool.emplace_back();
    RenderItem& item = pool[handedOut++];
    item.type = RenderItemType::Mesh;
    item.mesh = mesh;
    item.material = material;
    item.worldMatrix = worldMatrix;
    item.renderLayer = renderLayer;
    add(&item);
}

void RenderList::remove(const RenderItem* item)
{
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

void RenderList::sort()
{
    std::stable_sort(items.begin(), items.end(), [](const RenderItem* a, const RenderItem* b) {
        return a->renderLayer < b->renderLayer;
    });
}

void RenderList::clear()
{
    items.clear();
    // Submitting sets only some fields, so a reused slot relies on this reset for the rest.
    while (handedOut > 0)
        pool[--handedOut].reset();
}

} // namespace ovra
