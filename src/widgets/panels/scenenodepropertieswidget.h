#pragma once

#include "core/types.h"

#include <QWidget>

class MaterialPropertyWidget;

/// The content of the Properties dock: the blades that fit the selected node.
class SceneNodePropertiesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SceneNodePropertiesWidget(QWidget* parent = nullptr);

    /// Replaces all blades at once, so it must not be reached from a signal of one of their rows.
    /// The root node stands for its scene, and null for nothing.
    void setSceneNode(const ovra::SceneNodePtr& node);
    /// Call it after the shown mesh node was given another material.
    void refreshMaterial(const QString& shaderName);

private:
    void addWorldBlades(const ovra::ScenePtr& scene);
    void addNodeBlades(const ovra::SceneNodePtr& node);
    template <typename Blade>
    Blade* addBlade(const QString& title);

    /// Holds the blades.
    QWidget* page = nullptr;
    MaterialPropertyWidget* materialBlade = nullptr;
};
