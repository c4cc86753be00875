#pragma once

#include "core/types.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>
#include <QVector3D>

#include <memory>

class CameraControllerBase;
class ChangeWatch;
class EditorCameraController;
class GizmoInstance;
class OrbitalCameraController;
class ViewerCameraController;
class ViewportGraphics;
struct EditorData;
struct Ray;

enum class ViewportMode { Editor, VR };

/// The 3D view of the editor and of the player. Its timer offers a frame at the frame rate, which
/// is drawn only when the picture can differ from the last one: after any event that can change a
/// world, and on every tick while something moves by itself. It hands the mouse and the keys to
/// the gizmo, to picking and to the camera controller that is in charge.
///
/// It has no renderer until it is first shown, which initializeGraphics announces. Without a
/// world it draws only its background, picks nothing and takes null screenshots.
class SceneViewWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit SceneViewWidget(QWidget* parent = nullptr);
    ~SceneViewWidget() override;

    // The world. Changing it ends any playing and any drag, and drops the selection.

    void setScene(const ovra::ScenePtr& newScene);
    void clearScene() { setScene({}); }
    ovra::SceneRendererPtr getRenderer() const;

    /// The camera, orbit distance and light wires, which are saved with a world. A ride in a
    /// viewer is left out: the camera is given as the user left it.
    EditorData getEditorData() const;
    void setEditorData(const EditorData& data);
    void resetEditorCamera();

    /// The world through the editor camera, without the editor's own marks.
    QImage takeScreenshot(int width, int height);

    bool getShowLightWires() const { return showLightWires; }
    void setShowLightWires(bool show) { showLightWires = show; }
    void setShowFps(bool show) { showFps = show; }

    // Selection and gizmos

    /// Outlines the node and puts the gizmo on it. Emits nothing.
    void setSelectedNode(const ovra::SceneNodePtr& node);
    ovra::SceneNodePtr getSelectedNode() const { return selectedNode; }
    void clearSelectedNode() { setSelectedNode({}); }
    /// Until the next selection.
    void hideGizmo();

    void setTranslationGizmo() { setGizmo(translationGizmo.get()); }
    void setRotationGizmo() { setGizmo(rotationGizmo.get()); }
    void setScaleGizmo() { setGizmo(scaleGizmo.get()); }
    GizmoInstance* getCurrentGizmo() const { return currentGizmo; }
    void setGizmoTransformToLocal();
    void setGizmoTransformToGlobal();

    // Picking, at positions in the widget

    /// The unit direction, in world space, from the editor camera through the position.
    QVector3D calculateMouseRay(const QPointF& pos) const;
    /// Emits sceneNodeSelected with the nearest object, or with null. With selectRootObject, a
    /// part stands for its whole model, unless the previous selection is of that model.
    void doObjectPicking(const QPointF& pos, const ovra::SceneNodePtr& previousSelection,
                         bool selectRootObject, bool skipLights, bool skipViewers);
    /// Starts a drag when a handle is at the position.
    bool doGizmoPicking(const QPointF& pos);
    /// Sets meshHitPoint when there is a pickable surface at the position.
    bool doMeshPicking(const QPointF& pos);
    /// Sets planeHitPoint when the ray meets the plane y = 0 within picking range.
    bool intersectGroundPlane(const QVector3D& origin, const QVector3D& direction);

    // Cameras, playing and the headset

    void setFreeCameraMode();
    void setArcballCameraMode();
    /// Not owned. While the user walks in the headset, it waits until that is taken off.
    void setCameraController(CameraControllerBase* controller);
    void restorePreviousCameraController() { setCameraController(previousController); }

    /// Runs the world's animations, seen through its first viewer if it has one.
    void startPlayingScene();
    void pauseScene() { scenePlaying = false; }
    /// Returns the world to time 0, and the camera to where it was.
    void stopPlayingScene();
    bool isScenePlaying() const { return scenePlaying; }
    float getAnimationTime() const { return animationTime; }

    bool isVrSupported() const;
    ViewportMode getViewportMode() const { return viewportMode; }
    /// Holds until the next frame, which follows the headset again.
    void setViewportMode(ViewportMode mode);

    /// Never null. setEditorData replaces it, so don't keep it.
    ovra::CameraNodePtr editorCamera;
    QVector3D meshHitPoint;
    QVector3D planeHitPoint;

signals:
    /// The renderer exists from now on. The context is current.
    void initializeGraphics(SceneViewWidget* widget, QOpenGLFunctions_3_2_Core* gl);
    /// The user picked a node, or nothing. The receiver answers with setSelectedNode.
    void sceneNodeSelected(ovra::SceneNodePtr sceneNode);
    /// S is both the scale gizmo's shortcut and the key that flies backwards. The viewport keeps
    /// it from the window's shortcuts, and emits this when it was only tapped.
    void scaleShortcutTapped();

protected:
    void initializeGL() override;
    void paintGL() override;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void initializeGizmos();
    void followHeadset();
    /// Draws a frame when there can be something new to show.
    void offerFrame();
    /// Whether the picture changes from frame to frame, with no event to say so.
    bool keepsMoving() const;
    bool isHeadsetWorn() const;
    void renderScene(float dt);
    /// Puts the gizmo on its node and draws it over the finished frame.
    void updateScene();
    void handSceneToGraphics();
    /// Whether gizmos, light icons and viewer markers are shown.
    bool showsEditorMarks() const;

    void setGizmo(GizmoInstance* gizmo);
    Ray mouseRay(const QPointF& pos) const;
    bool isBackwardsKey(const QKeyEvent* event) const;

    CameraControllerBase* currentController() const;
    bool isRidingViewer() const;

    /// Null until initializeGL.
    std::unique_ptr<ViewportGraphics> graphics;
    ovra::ScenePtr scene;
    ovra::SceneNodePtr selectedNode;

    std::unique_ptr<GizmoInstance> translationGizmo;
    std::unique_ptr<GizmoInstance> rotationGizmo;
    std::unique_ptr<GizmoInstance> scaleGizmo;
    GizmoInstance* currentGizmo;

    std::unique_ptr<EditorCameraController> editorController;
    std::unique_ptr<OrbitalCameraController> orbitalController;
    std::unique_ptr<ViewerCameraController> viewerController;
    /// The one in charge unless the headset is, and the one to return to when playing stops.
    CameraControllerBase* screenController;
    CameraControllerBase* previousController;
    ViewportMode viewportMode = ViewportMode::Editor;

    QTimer frameTimer;
    std::unique_ptr<ChangeWatch> changeWatch;
    /// Since the last tick of the frame timer, or the last frame.
    QElapsedTimer elapsedTimer;
    bool scenePlaying = false;
    float animationTime = 0;
    bool showLightWires = false;
    bool showFps;

    QPoint lastMousePos;
    /// Runs while a press of S may still turn out to be a tap.
    QTimer tapTimer;
};
