#pragma once

#include <QQuaternion>
#include <QSize>
#include <QVector2D>
#include <QVector3D>
#include <qopengl.h>

#include <array>
#include <optional>

namespace ovra {

// Eyes and hands are numbered, and everything that comes in pairs is indexed by these numbers.
constexpr int vrLeft = 0;
constexpr int vrRight = 1;

/// The bits of VrInputState's buttons.
namespace VrButton {
constexpr unsigned X = 0x100;
constexpr unsigned Y = 0x200;
} // namespace VrButton

enum class VrTrackingOrigin { EyeLevel, FloorLevel };

/// A place in tracking space, which has +Y up. A pose looks along its -Z axis.
struct VrPose
{
    QVector3D position;
    QQuaternion orientation;
};

/// The tangents of the angles from an eye's axis to the four edges of its image.
struct VrFieldOfView
{
    float up = 1;
    float down = 1;
    float left = 1;
    float right = 1;
};

/// Where the user is expected to be when a frame is shown.
struct VrTrackingState
{
    VrPose head;
    std::array<VrPose, 2> eyes;
    std::array<VrPose, 2> hands;
    /// When the sensors were read, in seconds on the runtime's clock.
    double sampleTime = 0;
};

/// The controls of one hand.
struct VrInputState
{
    unsigned buttons = 0;
    // From 0 to 1.
    float indexTrigger = 0;
    float handTrigger = 0;
    /// To the right and forward, each from -1 to 1.
    QVector2D thumbstick;
};

/// How an eye's committed image was drawn. Its bottom row comes first.
struct VrEyeImage
{
    QSize size;
    VrFieldOfView fieldOfView;
    VrPose pose;
};

struct VrFrame
{
    qint64 index = 0;
    std::array<VrEyeImage, 2> eyes;
    double sampleTime = 0;
};

/// All that the engine asks of the software that drives a headset. Tarnwick ships no
/// implementation: whoever has one hands it to VrManager.
///
/// Textures belong to the runtime and to the OpenGL context that is current when they are asked
/// for. They hold 8-bit sRGB with alpha. An empty result, false or a texture of 0 is a failure.
class VrRuntime
{
public:
    virtual ~VrRuntime() = default;

    [[nodiscard]] virtual bool initialize() = 0;
    [[nodiscard]] virtual bool createSession() = 0;
    virtual std::optional<bool> isHeadMounted() = 0;
    virtual void setTrackingOrigin(VrTrackingOrigin origin) = 0;

    virtual VrFieldOfView getFieldOfView(int eye) = 0;
    virtual QSize getEyeTextureSize(int eye) = 0;

    /// Gives the eye a ring of textures to draw into, in place of any that it had.
    [[nodiscard]] virtual bool createSwapChain(int eye, const QSize& size) = 0;
    virtual std::optional<int> getSwapChainLength(int eye) = 0;
    virtual GLuint getSwapChainTexture(int eye, int index) = 0;
    /// The index of the texture to draw into next.
    virtual int getSwapChainIndex(int eye) = 0;
    /// Hands that texture over, and moves on to the next.
    virtual void commitSwapChain(int eye) = 0;

    /// A texture that follows what the headset shows, top row first. It replaces any earlier one.
    virtual GLuint createMirrorTexture(const QSize& size) = 0;

    virtual VrTrackingState getTrackingState(qint64 frameIndex) = 0;
    virtual bool isControllerConnected(int hand) = 0;
    virtual std::optional<VrInputState> getInputState(int hand) = 0;

    /// Shows the images that were committed last.
    [[nodiscard]] virtual bool submitFrame(const VrFrame& frame) = 0;
};

} // namespace ovra
