#pragma once

#include "render/renderitem.h"

#include <deque>
#include <vector>

namespace ovra {

/// The items to draw in one frame.
class RenderList
{
public:
    /// The item stays the caller's, who keeps it alive until clear or remove.
    void add(RenderItem* item) { items.push_back(item); }
    void remove(const RenderItem* item);

    /// Adds an item from the list's own pool, with the default render states.
    void submitMesh(const MeshPtr& mesh, const MaterialPtr& material, const QMatrix4x4& worldMatrix,
                    RenderLayer renderLayer = RenderLayer::Default);

    const std::vector<RenderItem*>& getItems() const { return items; }

    /// Orders the items by layer. Within a layer they keep the order they were added in.
    void sort();
    /// Ends the frame: empties the list and takes the pooled items back.
    void clear();

private:
    std::vector<RenderItem*> items;
    std::deque<RenderItem> pool;
    size_t handedOut = 0;
};

} // namespace ovra
