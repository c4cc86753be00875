#pragma once

#include "core/transform.h"
#include "editor/picking.h"

#include <QColor>

#include <array>

/// One of a gizmo's three handles.
struct GizmoHandle
{
    /// Without a mesh when its model is missing. Then it is neither drawn nor hit.
    ovra::MeshNodePtr gizmoHandle;
    /// What it moves along or turns about, which gives it its colour: 0, 1 or 2 for x, y or z.
    int axis = 0;
};

/// The base of the three gizmos: a handle for each axis, drawn over the world at the selected
/// node and at one size on the screen. A drag that changes the node becomes one undo command.
class GizmoInstance
{
public:
    virtual ~GizmoInstance() = default;
    Q_DISABLE_COPY_MOVE(GizmoInstance)

    // Call both once before it is drawn, with the viewport's context current.
    void loadHandleMeshes();
    void createHandleShader();

    /// Null for none. Another node calls off a drag, and puts the dragged node back.
    void setLastSelectedNode(const ovra::SceneNodePtr& node);
    /// Whether it is on a node that can be edited.
    bool isShown() const;

    /// "Local" for the node's own axes; anything else means the world's.
    QString getTransformOrientation() const { return transformOrientation; }
    void setTransformOrientation(const QString& orientation) { transformOrientation = orientation; }

    /// Its children are the handles "axis__x", "axis__y" and "axis__z".
    ovra::SceneNodePtr getRootNode() const { return rootNode; }
    /// Puts the handles on the node. Only while it is shown.
    void updateTransforms(const QVector3D& cameraPos);
    /// Clears the depth buffer and draws the handles.
    void render(ovra::RenderDevice& device, const QMatrix4x4& view, const QMatrix4x4& projection);

    /// The nearest visible handle on a ray from the camera, or null.
    const GizmoHandle* pickHandle(const Ray& ray, QVector3D& hitPoint) const;
    /// Grabs a handle at a point of it, with the mouse on that ray.
    void beginDrag(const GizmoHandle& handle, const QVector3D& hitPoint, const Ray& ray);
    // These two do nothing unless a handle is grabbed.
    void dragHandle(const Ray& ray);
    void endDrag();
    bool isDragging() const { return drag.has_value(); }

protected:
    struct Style
    {
        /// The models are this, followed by "x.obj", "y.obj" and "z.obj".
        QString modelPrefix;
        float scaleFactor;
        /// The axis of each of these models.
        std::array<int, 3> axes;
        /// Whether what lies behind the centre fades out.
        bool showHalf;
    };

    /// A grabbed handle. Points and directions are in world space.
    struct Grip
    {
        int axis;
        /// That axis, of unit length.
        QVector3D direction;
        QVector3D centre;
        /// The mouse is followed on the plane through this point, with this normal.
        QVector3D planePoint;
        QVector3D planeNormal;
    };

    explicit GizmoInstance(const Style& style);

    /// How the handles are turned and mirrored in the world. The position doesn't count.
    virtual ovra::Transform handleFrame() const { return {}; }
    /// Chooses the plane of a grip, whose planePoint is so far the grabbed point. The default is
    /// for handles that slide along their axis.
    virtual void setPlaneOrientation(Grip& grip, const Ray& ray);
    /// The node's transform once the mouse has gone from one point of the plane to another.
    virtual ovra::Transform dragged(ovra::Transform transform, const Grip& grip,
                                    const QVector3D& from, const QVector3D& to) const = 0;

    bool isLocal() const { return transformOrientation == "Local"; }
    QMatrix4x4 parentMatrix() const;
    /// The parent's axes in the world: its rotation, and scales of 1 or -1.
    ovra::Transform parentFrame() const;
    /// Whether a ray meets a plane so flatly that a small move of the mouse would go very far.
    static bool isGrazing(const Ray& ray, const QVector3D& planeNormal);

    ovra::SceneNodePtr lastSelectedNode;

private:
    struct Drag
    {
        Grip grip;
        /// Each step is measured from here, so that going back restores the node exactly.
        ovra::Transform startTransform;
        QVector3D firstHitPoint;
        /// What the latest step left.
        ovra::Transform lastTransform;
        QVector3D finalHitPoint;
    };

    QVector3D worldAxis(int axis) const;
    QColor handleColor(const GizmoHandle& handle) const;
    void adoptOutsideChanges();
    void cancelDrag();

    const Style style;
    const ovra::SceneNodePtr rootNode;
    std::array<GizmoHandle, 3> handles;
    ovra::ShaderProgramPtr handleShader;
    QString transformOrientation = "Global";
    std::optional<Drag> drag;
};
