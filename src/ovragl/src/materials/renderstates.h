#pragma once

namespace ovra {

/// Items are drawn in ascending order of their layer.
enum class RenderLayer {
    Opaque = 1000,
    Default = 2000,
    AlphaTested = 3000,
    Transparent = 4000,
    Overlay = 5000,
};

enum class BlendType { None, Normal, Add };

/// The faces that are not drawn.
enum class CullMode { None, Front, Back, FrontAndBack };

/// How something is drawn. A material sets these, and its render items take them over.
struct RenderStates
{
    RenderLayer renderLayer = RenderLayer::Default;
    BlendType blendType = BlendType::None;
    bool zWrite = true;
    bool depthTest = true;
    CullMode cullMode = CullMode::Back;
    bool fog = true;
    /// Kept for material definitions; it is a node's castShadow flag that decides.
    bool castShadows = true;
    bool receiveShadows = true;
    bool lighting = true;
};

} // namespace ovra
