// The viewport's state and its frame. Picking and input are in sceneviewinput.cpp.

#include "widgets/viewport/sceneviewwidget.h"

#include "appsettings.h"
#include "editor/cameras/cameracontrollerbase.h"
#include "editor/cameras/editorcameracontroller.h"
#include "editor/cameras/keyboardstate.h"
#include "editor/cameras/orbitalcameracontroller.h"
#include "editor/cameras/viewercameracontroller.h"
#include "editor/gizmos/gizmos.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "graphics/gpucontext.h"
#include "io/editordata.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"
#include "scenegraph/viewernode.h"
#include "vr/vrheadset.h"
#include "vr/vrmanager.h"
#include "widgets/viewport/changewatch.h"
#include "widgets/viewport/viewportgraphics.h"

using namespace std::chrono_literals;

namespace {

constexpr auto ScreenFrameInterval = 17ms;
// 17 ms gives about 59 frames a second, and 11 ms about 91.
constexpr auto HeadsetFrameInterval = 11ms;
/// A key that is held for longer was not tapped.
constexpr auto LongestTap = 200ms;

} // namespace

SceneViewWidget::SceneViewWidget(QWidget* parent)
    : QOpenGLWidget(parent), editorCamera(ovra::CameraNodePtr::create()),
      translationGizmo(std::make_unique<TranslationGizmo>()),
      rotationGizmo(std::make_unique<RotationGizmo>()), scaleGizmo(std::make_unique<ScaleGizmo>()),
      currentGizmo(translationGizmo.get()),
      editorController(std::make_unique<EditorCameraController>()),
      orbitalController(std::make_unique<OrbitalCameraController>()),
      viewerController(std::make_unique<ViewerCameraController>()),
      screenController(editorController.get()), previousController(screenController),
      showFps(AppSettings::instance()->settings->value("show_fps", false).toBool())
{
    setFormat(ovra::surfaceFormat());
    // Without tracking, moves would arrive only while a button is down, and lastMousePos would go
    // stale in between.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    viewportGLWidget = this;
    resetEditorCamera();

    frameTimer.setInterval(ScreenFrameInterval);
    connect(&frameTimer, &QTimer::timeout, this, &SceneViewWidget::offerFrame);
    // The watch is given the frame timer so that it can overlook its ticks; otherwise each tick
    // would count as a change and cause a frame.
    changeWatch = std::make_unique<ChangeWatch>(this, &frameTimer);
    elapsedTimer.start();

    tapTimer.setSingleShot(true);
    tapTimer.setInterval(LongestTap);
    // S is still down after the tap time, so from now on it moves the camera.
    connect(&tapTimer, &QTimer::timeout, this, [] { KeyboardState::keyStates[Qt::Key_S] = true; });
}

SceneViewWidget::~SceneViewWidget()
{
    // The members are freed after this, and the base class then releases the context.
    makeCurrent();
    // The key states are static and outlive this widget, so a key held now would stay held.
    KeyboardState::reset();
}

// The world

void SceneViewWidget::setScene(const ovra::ScenePtr& newScene)
{
    const ViewportContext context;
    // Playing stops while scene is still the old one, so the rewind reaches the world that was
    // playing and a ride ends before its world is let go.
    stopPlayingScene();
    clearSelectedNode();
    scene = newScene;
    if (scene)
        scene->setCamera(editorCamera);
    handSceneToGraphics();
    // Loading it is no part of its first frame.
    elapsedTimer.restart();
}

void SceneViewWidget::handSceneToGraphics()
{
    // Before initializeGL() there is nobody to hand it to; that method calls this again.
    if (!graphics)
        return;
    graphics->renderer->scene = scene;
    graphics->vrController.setScene(scene);
}

ovra::SceneRendererPtr SceneViewWidget::getRenderer() const
{
    return graphics ? graphics->renderer : nullptr;
}

EditorData SceneViewWidget::getEditorData() const
{
    // During a ride the controller supplies the camera as it will be afterwards, so the ride's own
    // view isn't what gets stored.
    return {isRidingViewer() ? viewerController->cameraAfterRide() : editorCamera,
            orbitalController->distanceFromPivot, showLightWires};
}

void SceneViewWidget::setEditorData(const EditorData& data)
{
    // Data without a camera keeps the present one.
    if (data.editorCamera)
        editorCamera = data.editorCamera;
    orbitalController->distanceFromPivot = data.distanceFromPivot;
    showLightWires = data.showLightWires;
    if (scene)
        scene->setCamera(editorCamera);
    // The camera may be another object now, so the controller has to be told, as the scene was.
    currentController()->setCamera(editorCamera);
}

void SceneViewWidget::resetEditorCamera()
{
    editorCamera->setLocalPos({0, 5, 14});
    editorCamera->setLocalRot(QQuaternion::fromEulerAngles(-5, 0, 0));
    currentController()->setCamera(editorCamera);
}

QImage SceneViewWidget::takeScreenshot(int width, int height)
{
    if (!graphics || !scene)
        return {};
    const ViewportContext context;
    // Brings the scene up to date without letting time pass.
    scene->update(0);
    const float screenAspect = editorCamera->aspectRatio;
    const QImage image = graphics->renderImage(editorCamera, {width, height});
    // The image may have another shape than the viewport, say 16 : 9 against 4 : 3. The old ratio
    // is put back and the matrices are rebuilt, so that picking and the next frame fit the screen.
    editorCamera->aspectRatio = screenAspect;
    editorCamera->updateCameraMatrices();
    return image;
}

// Selection and gizmos

void SceneViewWidget::setSelectedNode(const ovra::SceneNodePtr& node)
{
    selectedNode = node;
    // The renderer gets null for the root, though the root stays selected and the gizmo still gets
    // it.
    if (graphics)
        graphics->renderer->selectedSceneNode = node && node->isRootNode() ? nullptr : node;
    currentGizmo->setLastSelectedNode(node);
}

void SceneViewWidget::hideGizmo()
{
    // Only the gizmo loses its node. selectedNode stays, so setGizmo() can hand it to the next
    // gizmo.
    currentGizmo->setLastSelectedNode({});
}

void SceneViewWidget::setGizmo(GizmoInstance* gizmo)
{
    // The drag ends and the old gizmo lets go of its node before the new one takes over the
    // orientation and the selection. Passing the current gizmo works too: it loses its node and
    // gets it back.
    currentGizmo->endDrag();
    hideGizmo();
    gizmo->setTransformOrientation(currentGizmo->getTransformOrientation());
    gizmo->setLastSelectedNode(selectedNode);
    currentGizmo = gizmo;
}

void SceneViewWidget::setGizmoTransformToLocal()
{
    currentGizmo->setTransformOrientation("Local");
}

void SceneViewWidget::setGizmoTransformToGlobal()
{
    currentGizmo->setTransformOrientation("Global");
}

// Cameras, playing and the headset

void SceneViewWidget::setFreeCameraMode()
{
    setCameraController(editorController.get());
}

void SceneViewWidget::setArcballCameraMode()
{
    setCameraController(orbitalController.get());
}

bool SceneViewWidget::isRidingViewer() const
{
    return screenController == viewerController.get();
}

CameraControllerBase* SceneViewWidget::currentController() const
{
    // A ride goes on in the headset, whose eyes are then at the viewer and can't walk away.
    const bool walksInVr = viewportMode == ViewportMode::VR && graphics && !isRidingViewer();
    return walksInVr ? &graphics->vrController : screenController;
}

void SceneViewWidget::setCameraController(CameraControllerBase* controller)
{
    // Choosing the same controller again must not end and restart it, nor make it its own
    // predecessor.
    if (controller == screenController)
        return;
    screenController->end();
    // Going from the free camera to a ride, previousController becomes the free camera's, which is
    // where the end of the ride returns to.
    previousController = std::exchange(screenController, controller);
    // These go to currentController(), not to the argument: in VR the headset's controller stays
    // in charge unless a ride begins.
    currentController()->resetMouseStates();
    currentController()->setCamera(editorCamera);
    currentController()->start();
}

void SceneViewWidget::startPlayingScene()
{
    if (!scene)
        return;
    currentGizmo->endDrag();
    // The first viewer is the one ridden. A second start during a ride changes nothing here, and a
    // world without viewers plays before the present camera.
    if (!scene->viewers.isEmpty() && !isRidingViewer()) {
        viewerController->setViewer(scene->viewers.first());
        setCameraController(viewerController.get());
    }
    scenePlaying = true;
}

void SceneViewWidget::stopPlayingScene()
{
    scenePlaying = false;
    // The next start begins at zero, and the animation is put back there at once. Calling this
    // when nothing plays is allowed, as setScene() does.
    animationTime = 0;
    if (scene)
        scene->updateSceneAnimation(0);
    if (isRidingViewer())
        restorePreviousCameraController();
}

bool SceneViewWidget::isVrSupported() const
{
    return graphics && graphics->renderer->isVrSupported();
}

void SceneViewWidget::setViewportMode(ViewportMode mode)
{
    currentGizmo->endDrag();
    // The mode has to be set before the calls below, since currentController() depends on it.
    viewportMode = mode;
    frameTimer.setInterval(mode == ViewportMode::VR ? HeadsetFrameInterval : ScreenFrameInterval);
    currentController()->setCamera(editorCamera);
    currentController()->resetMouseStates();
}

bool SceneViewWidget::isHeadsetWorn() const
{
    // The order matters: the headset is asked for only once VR is known to be supported.
    return isVrSupported() && ovra::VrManager::getDefaultHeadset()->isHeadMounted();
}

void SceneViewWidget::followHeadset()
{
    // This runs in every frame, so the mode is set only when it differs; otherwise drags and mouse
    // states would be reset each time. It also means that the headset overrules a mode set
    // elsewhere.
    if (const auto mode = isHeadsetWorn() ? ViewportMode::VR : ViewportMode::Editor;
        mode != viewportMode)
        setViewportMode(mode);
}

// The frame

void SceneViewWidget::initializeGL()
{
    graphics = std::make_unique<ViewportGraphics>();
    graphics->vrController.setCamera(editorCamera);
    // The scene and the selection may have been set before there were graphics, so both are handed
    // over again here.
    handSceneToGraphics();
    setSelectedNode(selectedNode);
    initializeGizmos();
    // Sent last, so that listeners find the renderer, the scene and the gizmos in place.
    emit initializeGraphics(this, ovra::currentGl());
}

void SceneViewWidget::initializeGizmos()
{
    for (GizmoInstance* gizmo : {translationGizmo.get(), rotationGizmo.get(), scaleGizmo.get()}) {
        gizmo->loadHandleMeshes();
        gizmo->createHandleShader();
    }
}

void SceneViewWidget::showEvent(QShowEvent* event)
{
    // The time that it spent hidden is no frame.
    elapsedTimer.restart();
    frameTimer.start();
    QOpenGLWidget::showEvent(event);
}

void SceneViewWidget::hideEvent(QHideEvent* event)
{
    frameTimer.stop();
    QOpenGLWidget::hideEvent(event);
}

void SceneViewWidget::offerFrame()
{
    // update() only schedules a paint; the drawing happens later, in paintGL().
    if (changeWatch->sawChange() || keepsMoving())
        update();
    else
        // As if it had been drawn, so that the time of the next frame is a tick's, as always.
        elapsedTimer.restart();
}

bool SceneViewWidget::keepsMoving() const
{
    // The free camera steps once a frame while a key is held; the headset moves with the head.
    if (showFps || scenePlaying || !walkingKeys().isNull() || viewportMode == ViewportMode::VR
        || isHeadsetWorn())
        return true;
    if (!scene)
        return false;
    const auto& emitters = scene->particleSystems;
    // One active emitter is enough to keep the frames coming, as its particles move without any
    // event.
    return std::any_of(
        emitters.begin(), emitters.end(),
        [](const ovra::ParticleSystemNodePtr& emitter) { return emitter->isActive(); });
}

void SceneViewWidget::paintGL()
{
    // Forgetting comes before the drawing, so a change noticed during this frame still brings
    // about the next one.
    changeWatch->forget();
    const float dt = elapsedTimer.nsecsElapsed() / 1e9f;
    elapsedTimer.restart();
    // This may change the viewport mode, which both the clear and the choice of renderer below
    // depend on.
    followHeadset();

    // A world's frame covers every pixel, and clears the depth for the marks drawn over it. For a
    // software renderer a clear before it would be a pass over the whole viewport for nothing.
    const bool framed = scene && scene->camera && viewportMode != ViewportMode::VR;
    if (!framed) {
        ovra::GlFunctions* gl = ovra::currentGl();
        gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Without a scene nothing is rendered, but graphics objects released meanwhile still have to
    // be freed.
    if (scene)
        renderScene(dt);
    else
        ovra::GpuContext::current()->freeReleasedObjects();
    // The size is in device pixels: 800 by 600 at a ratio of 1.5 gives 1200 by 900.
    if (showFps)
        graphics->drawFrameTime(dt, size() * devicePixelRatioF());
}

bool SceneViewWidget::showsEditorMarks() const
{
    return viewportMode == ViewportMode::Editor && !EditorState::isPlayMode;
}

void SceneViewWidget::renderScene(float dt)
{
    ovra::SceneRenderer& renderer = *graphics->renderer;
    const ovra::Viewport viewport{0, 0, width(), height(), devicePixelRatioF()};

    // The animation comes first, or a camera that rides in a viewer would lag a frame behind it.
    if (scenePlaying) {
        animationTime += dt;
        scene->updateSceneAnimation(animationTime);
    }
    // The controller moves the camera before the scene updates, so this frame already shows the
    // move.
    currentController()->update(dt);
    scene->update(dt);
    if (currentController() == &graphics->vrController)
        graphics->vrController.submitRenderItems();

    // Null while playing, without a selection, or when the selected node isn't a viewer.
    const auto previewed = scenePlaying ? nullptr : selectedNode.dynamicCast<ovra::ViewerNode>();
    renderer.showLightBillboards = showsEditorMarks();
    for (const ovra::ViewerNodePtr& viewer : qAsConst(scene->viewers)) {
        if (showsEditorMarks() && viewer != previewed)
            viewer->submitRenderItems();
    }
    // The wires are submitted after the scene's update, from which they take the lights' places.
    // Unlike the other marks, they also show in the headset.
    if (showLightWires && !EditorState::isPlayMode)
        graphics->lightWires.renderLightWires(*scene);

    if (previewed) {
        graphics->viewerPreview.render(renderer, *previewed, viewport.sizeInDevicePixels());
        // Only now, as it would block its own view.
        if (showsEditorMarks())
            previewed->submitRenderItems();
    }

    if (viewportMode == ViewportMode::VR)
        renderer.renderSceneVr(dt, viewport, EditorState::isPlayMode);
    else
        renderer.renderScene(dt, viewport);

    // The preview was rendered before the main picture but is drawn after it, or the world would
    // cover it.
    if (previewed)
        graphics->viewerPreview.draw();
    updateScene();
}

void SceneViewWidget::updateScene()
{
    // The gizmo is drawn last, over the finished frame, and not at all in VR or play mode.
    if (!showsEditorMarks() || !currentGizmo->isShown())
        return;
    currentGizmo->updateTransforms(editorCamera->getGlobalPosition());
    currentGizmo->render(*graphics->renderer->getRenderDevice(), editorCamera->viewMatrix,
                         editorCamera->projMatrix);
}
