#pragma once

#include "graphics/gpucontext.h"
#include "vr/vrruntime.h"

#include <QImage>

#include <set>

namespace test {

/// A headset runtime for tests, with real OpenGL textures. A test moves the head and hands,
/// presses buttons and makes calls fail by writing the public fields.
///
/// Hand it to ovra::VrManager::setRuntime before the renderer is made.
class SimulatedHeadset : public ovra::VrRuntime
{
public:
    enum class Call {
        Initialize,
        CreateSession,
        IsHeadMounted,
        CreateSwapChain,
        GetSwapChainLength,
        CreateMirrorTexture,
        GetInputState,
        SubmitFrame,
    };

    struct Hand
    {
        bool connected = true;
        ovra::VrPose pose;
        ovra::VrInputState input;
    };

    /// What the eye was last given, upright and in sRGB; null before its first frame.
    QImage eyeImage(int eye) const { return eyes[eye].committedImage; }

    // Read when the headset is opened. With these, x / -z = 1 is 128 pixels right of the centre.
    QSize eyeSize{256, 256};
    std::array<ovra::VrFieldOfView, 2> fieldsOfView;

    // Read at every frame.
    bool mounted = false;
    ovra::VrPose head;
    float eyeDistance = 0.064f;
    std::array<Hand, 2> hands;
    std::set<Call> failingCalls;

    // What the engine has asked for.
    std::optional<ovra::VrTrackingOrigin> trackingOrigin;
    /// Those that failed included.
    std::vector<ovra::VrFrame> submittedFrames;

    bool initialize() override { return works(Call::Initialize); }
    bool createSession() override { return works(Call::CreateSession); }
    std::optional<bool> isHeadMounted() override;
    void setTrackingOrigin(ovra::VrTrackingOrigin origin) override { trackingOrigin = origin; }

    ovra::VrFieldOfView getFieldOfView(int eye) override { return fieldsOfView[eye]; }
    QSize getEyeTextureSize(int) override { return eyeSize; }

    bool createSwapChain(int eye, const QSize& size) override;
    std::optional<int> getSwapChainLength(int eye) override;
    GLuint getSwapChainTexture(int eye, int index) override;
    int getSwapChainIndex(int eye) override { return eyes[eye].index; }
    void commitSwapChain(int eye) override;

    /// It shows the two eyes side by side, each stretched over its half.
    GLuint createMirrorTexture(const QSize& size) override;

    ovra::VrTrackingState getTrackingState(qint64 frameIndex) override;
    bool isControllerConnected(int hand) override { return hands[hand].connected; }
    std::optional<ovra::VrInputState> getInputState(int hand) override;

    bool submitFrame(const ovra::VrFrame& frame) override;

private:
    struct Eye
    {
        std::vector<ovra::GpuObject> textures;
        QSize size;
        int index = 0;
        QImage committedImage;
    };

    bool works(Call call) const { return failingCalls.count(call) == 0; }
    void updateMirror();

    std::array<Eye, 2> eyes;
    ovra::GpuObject mirror;
    QSize mirrorSize;
};

} // namespace test
