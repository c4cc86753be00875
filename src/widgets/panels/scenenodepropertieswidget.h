#pragma once

#include "core/types.h"
#include "scenegraph/scenenode.h"

#include <QWidget>

#include <optional>

class AccordianBladeWidget;

class EmitterPropertyWidget;
class LightPropertyWidget;
class MaterialPropertyWidget;
class MeshPropertyWidget;
class TransformEditor;

/// The content of the Properties dock: the blades that fit the selected node.
class SceneNodePropertiesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneNodePropertiesWidget(QWidget* parent = nullptr);

    /// Replaces all blades at once, so it must not be reached from a signal of one of their rows.
    /// The root node stands for its scene, and null for nothing. A node of the kind shown keeps
    /// the blades, which then show it: building them anew takes longer than a frame.
    void setSceneNode(const ovra::SceneNodePtr& node);
    /// Call it after the shown mesh node was given another material.
    void refreshMaterial(const QString& shaderName);
    /// Call it after a gizmo, an undo or an animation may have changed the node. A row that went on
    /// showing the old value would write that back at the user's next step or press of Enter.
    void refreshValues();

private:
    /// Shows a node of the kind that the blades were made for in them.
    void showInBlades(const ovra::SceneNodePtr& node);
    void addWorldBlades(const ovra::ScenePtr& scene);
    void addNodeBlades(const ovra::SceneNodePtr& node);
    template <typename Blade>
    Blade* addBlade(const QString& title);

    /// Holds the blades.
    QWidget* page = nullptr;
    /// The kind of node that the page was made for, unless it shows a scene.
    std::optional<ovra::SceneNodeType> pageKind;
    QList<AccordianBladeWidget*> blades;
    TransformEditor* transformEditor = nullptr;
    MeshPropertyWidget* meshBlade = nullptr;
    LightPropertyWidget* lightBlade = nullptr;
    EmitterPropertyWidget* emitterBlade = nullptr;
    MaterialPropertyWidget* materialBlade = nullptr;
};
