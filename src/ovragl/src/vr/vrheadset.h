#pragma once

#include "graphics/gpucontext.h"
#include "vr/vrtouchcontroller.h"

#include <QMatrix4x4>

namespace ovra {

/// A headset with its two hand controllers. Failures of its runtime are logged as warnings.
///
/// A frame is beginFrame, then beginEye and endEye for each eye, then endFrame. These and
/// initialize are for the GUI thread, with the viewport's OpenGL context current.
class VrHeadset
{
public:
    /// Without a runtime it never becomes supported.
    explicit VrHeadset(std::shared_ptr<VrRuntime> runtime = {}) : runtime(std::move(runtime)) {}

    /// Opens a session, unless there is one, and makes the textures in the current context.
    void initialize();
    bool isVrSupported() const { return vrSupported; }
    bool isHeadMounted() const;
    void setTrackingOrigin(VrTrackingOrigin origin);

    /// Reads the poses and the controllers.
    void beginFrame();
    /// Makes the eye's next texture, cleared, the one that is drawn into. False when the eye has
    /// none: don't draw, and don't call endEye.
    [[nodiscard]] bool beginEye(int eye);
    void endEye(int eye);
    void endFrame();

    /// The view of an eye whose tracking space is placed in the world by the transform.
    QMatrix4x4 getEyeViewMatrix(int eye, const QMatrix4x4& transform) const;
    QMatrix4x4 getEyeProjMatrix(int eye, float nearPlane, float farPlane) const;

    /// Binds, on the active unit, the image of what the headset shows. Its top row comes first.
    GLuint bindMirrorTexture();

    // In tracking space, as of the last beginFrame. Hand 0 is the left one.
    QVector3D getHeadPosition() const { return trackingState.head.position; }
    QQuaternion getHeadRotation() const { return trackingState.head.orientation; }
    QVector3D getHandPosition(int hand) const { return trackingState.hands[hand].position; }
    QQuaternion getHandRotation(int hand) const { return trackingState.hands[hand].orientation; }
    VrTouchController* getTouchController(int hand) { return &controllers[hand]; }

private:
    struct Eye
    {
        VrFieldOfView fieldOfView;
        QSize size;
        bool hasSwapChain = false;
        GpuObject depthTexture;
        GpuObject framebuffer;
    };

    bool createSession();
    void createEye(int eye);
    bool createSwapChain(int eye);
    void attachEyeTextures(GLuint color, GLuint depth);

    std::shared_ptr<VrRuntime> runtime;
    GlFunctions* gl = nullptr;
    bool sessionCreated = false;
    bool vrSupported = false;

    std::array<Eye, 2> eyes;
    GLuint mirrorTextureId = 0;

    qint64 frameIndex = 0;
    VrTrackingState trackingState;
    std::array<VrTouchController, 2> controllers{VrTouchController(vrLeft),
                                                 VrTouchController(vrRight)};
};

} // namespace ovra
