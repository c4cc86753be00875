/*
 * Stands in for a headset: the engine draws into real textures, and what it hands over is read
 * back into images that tests can examine. Each eye has a ring of textures; committing one stores
 * its picture and moves on to the next. Submitting a frame composes the mirror from the stored
 * pictures, so both eyes have to be committed first to appear in it. The calls that touch textures
 * need a current OpenGL context.
 */
#include "vr/simulatedheadset.h"

#include <QPainter>

using namespace ovra;

namespace test {
namespace {

constexpr int swapChainLength = 3;
constexpr double framesPerSecond = 90;

// Without pixels it only reserves the storage, whose content is then undefined.
void allocate(const GpuObject& texture, const QSize& size, const void* rgbaPixels = nullptr)
{
    GlFunctions* gl = currentGl();
    gl->glBindTexture(GL_TEXTURE_2D, texture.id());
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, size.width(), size.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgbaPixels);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

QImage readUpright(const GpuObject& texture, const QSize& size)
{
    QImage image(size, QImage::Format_RGBA8888);
    GlFunctions* gl = currentGl();
    gl->glBindTexture(GL_TEXTURE_2D, texture.id());
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // OpenGL returns the bottom row first, while a QImage starts at the top.
    return image.mirrored();
}

} // namespace

std::optional<bool> SimulatedHeadset::isHeadMounted()
{
    // No value means that the call failed, which differs from a headset that is not worn.
    return works(Call::IsHeadMounted) ? std::optional(mounted) : std::nullopt;
}

bool SimulatedHeadset::createSwapChain(int eye, const QSize& size)
{
    // Starts over even when the call is about to fail: no textures, index 0 and no image.
    eyes[eye] = {};
    if (!works(Call::CreateSwapChain))
        return false;
    eyes[eye].size = size;
    for (int i = 0; i < swapChainLength; ++i)
        allocate(eyes[eye].textures.emplace_back(GpuObjectKind::Texture), size);
    return true;
}

std::optional<int> SimulatedHeadset::getSwapChainLength(int)
{
    return works(Call::GetSwapChainLength) ? std::optional(swapChainLength) : std::nullopt;
}

GLuint SimulatedHeadset::getSwapChainTexture(int eye, int index)
{
    // Throws if the index is outside the chain.
    return eyes[eye].textures.at(index).id();
}

void SimulatedHeadset::commitSwapChain(int index)
{
    Eye& eye = eyes[index];
    // Reads the texture before the index moves on, through 0, 1, 2 and back to 0.
    eye.committedImage = readUpright(eye.textures.at(eye.index), eye.size);
    eye.index = (eye.index + 1) % swapChainLength;
}

GLuint SimulatedHeadset::createMirrorTexture(const QSize& size)
{
    // After a failure no mirror is left, and submitFrame then skips updating it.
    mirror = {};
    if (!works(Call::CreateMirrorTexture))
        return 0;
    mirror = GpuObject(GpuObjectKind::Texture);
    mirrorSize = size;
    updateMirror();
    return mirror.id();
}

void SimulatedHeadset::updateMirror()
{
    QImage image(mirrorSize, QImage::Format_RGBA8888);
    // An eye without a picture yet leaves its half black.
    image.fill(Qt::black);
    {
        // The inner block ends the painting before the pixels are uploaded.
        QPainter painter(&image);
        const int half = image.width() / 2;
        for (const int eye : {vrLeft, vrRight})
            painter.drawImage(QRect(eye * half, 0, half, image.height()), eyeImage(eye));
    }
    // Gives the same texture new content, so the id that the engine holds stays valid. The top row
    // goes first, the reverse of the eye textures.
    allocate(mirror, mirrorSize, image.constBits());
}

VrTrackingState SimulatedHeadset::getTrackingState(qint64 frameIndex)
{
    // The eyes turn with the head: 0.5 apart and yawed by 90 degrees, the right eye is 0.25
    // towards -z.
    const QVector3D toRightEye = head.orientation.rotatedVector({eyeDistance / 2, 0, 0});

    VrTrackingState state;
    state.head = head;
    state.eyes[vrLeft] = {head.position - toRightEye, head.orientation};
    state.eyes[vrRight] = {head.position + toRightEye, head.orientation};
    state.hands = {hands[vrLeft].pose, hands[vrRight].pose};
    // Time follows from the index alone: frame 45 is at 0.5 seconds.
    state.sampleTime = double(frameIndex) / framesPerSecond;
    return state;
}

std::optional<VrInputState> SimulatedHeadset::getInputState(int hand)
{
    return works(Call::GetInputState) ? std::optional(hands[hand].input) : std::nullopt;
}

bool SimulatedHeadset::submitFrame(const VrFrame& frame)
{
    // Recorded before the check, so tests can count the failed frames too.
    submittedFrames.push_back(frame);
    if (!works(Call::SubmitFrame))
        return false;
    if (mirror.id())
        updateMirror();
    return true;
}

} // namespace test
