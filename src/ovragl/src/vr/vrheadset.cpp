/*
 * Drives a headset through its runtime, with a swap chain, framebuffer and depth texture for each
 * eye and one mirror texture. initialize has to succeed first, as beginFrame and endFrame do
 * nothing until vrSupported is set. A frame then runs from beginFrame through beginEye, drawing
 * and endEye for each eye to endFrame. The poses read at its start serve both the view matrices
 * and the submitted frame, so the runtime is told the poses that were drawn with.
 */
#include "vr/vrheadset.h"

#include "core/logger.h"
#include "core/transform.h"

namespace ovra {
namespace {

constexpr QSize mirrorSize(800, 600);

void warn(const QString& message)
{
    Logger::getLogger()->warn(message);
}

void bindLinearAndClamped(GlFunctions* gl, GLuint texture)
{
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // These textures get no mipmaps here, and OpenGL's default minifying filter would need them.
    // The texture is left bound, which createEye relies on.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

void VrHeadset::initialize()
{
    // A session that exists is reused, so a repeated call doesn't open a second one.
    if (!sessionCreated && !createSession())
        return;
    gl = currentGl();

    createEye(vrLeft);
    createEye(vrRight);

    // A missing mirror is no reason to give up: the id stays 0 and the headset still counts as
    // supported.
    mirrorTextureId = runtime->createMirrorTexture(mirrorSize);
    if (mirrorTextureId)
        bindLinearAndClamped(gl, mirrorTextureId);
    else
        warn("Failed to create mirror texture.");
    gl->glBindTexture(GL_TEXTURE_2D, 0);

    setTrackingOrigin(VrTrackingOrigin::EyeLevel);
    vrSupported = true;
}

bool VrHeadset::createSession()
{
    // Each step is tried only if the one before it worked, and the first failure alone is logged.
    if (!runtime || !runtime->initialize())
        warn("Failed to initialize libOVR.");
    else if (!runtime->createSession())
        warn("Could not create libOVR session!");
    else
        sessionCreated = true;
    return sessionCreated;
}

void VrHeadset::createEye(int index)
{
    Eye& eye = eyes[index];
    eye.fieldOfView = runtime->getFieldOfView(index);
    eye.size = runtime->getEyeTextureSize(index);
    // On failure the eye is still set up, but beginEye turns it down.
    eye.hasSwapChain = createSwapChain(index);
    eye.framebuffer = GpuObject(GpuObjectKind::Framebuffer);

    eye.depthTexture = GpuObject(GpuObjectKind::Texture);
    bindLinearAndClamped(gl, eye.depthTexture.id());
    // Reserves storage without filling it. One depth texture serves all images of the eye's chain,
    // because beginEye clears it each time.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, eye.size.width(), eye.size.height(), 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

bool VrHeadset::createSwapChain(int eye)
{
    if (!runtime->createSwapChain(eye, eyes[eye].size)) {
        warn("could not create swap chain!");
        return false;
    }
    // Without a length the images merely miss their sampling settings; the chain still counts as
    // created.
    const std::optional<int> length = runtime->getSwapChainLength(eye);
    if (!length)
        warn("could not get swapchain length!");
    for (int i = 0; i < length.value_or(0); ++i)
        bindLinearAndClamped(gl, runtime->getSwapChainTexture(eye, i));
    return true;
}

bool VrHeadset::isHeadMounted() const
{
    // An unknown state counts as not mounted.
    return sessionCreated && runtime->isHeadMounted().value_or(false);
}

void VrHeadset::setTrackingOrigin(VrTrackingOrigin origin)
{
    if (sessionCreated)
        runtime->setTrackingOrigin(origin);
}

void VrHeadset::beginFrame()
{
    if (!vrSupported)
        return;
    // Asks for the same index that endFrame submits and only then advances.
    trackingState = runtime->getTrackingState(frameIndex);
    for (VrTouchController& controller : controllers)
        controller.update(*runtime);
}

bool VrHeadset::beginEye(int index)
{
    const Eye& eye = eyes[index];
    // The chain holds several images, so the current one is looked up anew for each frame.
    const GLuint texture =
        eye.hasSwapChain ? runtime->getSwapChainTexture(index, runtime->getSwapChainIndex(index))
                         : 0;
    // False means that nothing was bound or cleared for this eye.
    if (!texture)
        return false;

    gl->glBindFramebuffer(GL_FRAMEBUFFER, eye.framebuffer.id());
    attachEyeTextures(texture, eye.depthTexture.id());
    gl->glViewport(0, 0, eye.size.width(), eye.size.height());
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The shaders' colours are those of the screen, sRGB already, and go into the texture as they
    // are: encoded once more, they would look washed out in the headset.
    gl->glDisable(GL_FRAMEBUFFER_SRGB);
    return true;
}

void VrHeadset::endEye(int eye)
{
    // Detaches the images before the commit hands the colour image to the runtime. This acts on
    // the bound framebuffer, so the one bound by beginEye must still be bound.
    attachEyeTextures(0, 0);
    runtime->commitSwapChain(eye);
}

void VrHeadset::attachEyeTextures(GLuint color, GLuint depth)
{
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
}

void VrHeadset::endFrame()
{
    if (!vrSupported)
        return;
    VrFrame frame;
    // The index moves on even if the submission fails.
    frame.index = frameIndex++;
    frame.sampleTime = trackingState.sampleTime;
    for (const int eye : {vrLeft, vrRight})
        frame.eyes[eye] = {eyes[eye].size, eyes[eye].fieldOfView, trackingState.eyes[eye]};
    if (!runtime->submitFrame(frame))
        warn("Error submitting frame to hmd!");
}

QMatrix4x4 VrHeadset::getEyeViewMatrix(int eye, const QMatrix4x4& transform) const
{
    const VrPose& pose = trackingState.eyes[eye];
    const QVector3D forward = pose.orientation.rotatedVector({0, 0, -1});
    const QVector3D up = pose.orientation.rotatedVector({0, 1, 0});

    QMatrix4x4 view;
    // The pose is relative to the tracking origin, and the transform places that origin in the
    // world. Points go through the whole matrix, so a scale of 2 also doubles the distance between
    // the eyes; the up vector takes only the rotation. An unturned head at the origin, with the
    // transform moved to (0, 2, 5), looks from there towards (0, 2, 4).
    view.lookAt(transform.map(pose.position), transform.map(pose.position + forward),
                Transform::fromMatrix(transform).rot.rotatedVector(up));
    return view;
}

QMatrix4x4 VrHeadset::getEyeProjMatrix(int eye, float nearPlane, float farPlane) const
{
    const VrFieldOfView& view = eyes[eye].fieldOfView;
    QMatrix4x4 projection;
    // The field of view holds tangents measured outwards from the centre, so left and down are
    // negated. A left of 1.2 with a near plane of 0.1 puts the left edge at -0.12. The sides may
    // differ, which a symmetric perspective couldn't express.
    projection.frustum(-view.left * nearPlane, view.right * nearPlane, -view.down * nearPlane,
                       view.up * nearPlane, nearPlane, farPlane);
    return projection;
}

GLuint VrHeadset::bindMirrorTexture()
{
    // Until initialize has run, gl may not be set, so nothing is bound.
    if (vrSupported)
        gl->glBindTexture(GL_TEXTURE_2D, mirrorTextureId);
    return mirrorTextureId;
}

} // namespace ovra
