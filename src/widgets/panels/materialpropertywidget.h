#pragma once

#include "animation/property.h"
#include "widgets/panels/accordianbladewidget.h"

/// Edits a mesh node's material: the choice of its definition, and a row for each property.
/// A slider drag is one undo step; the other edits can't be undone.
class MaterialPropertyWidget : public AccordianBladeWidget, public ovra::PropertyListener
{
    Q_OBJECT

public:
    /// Also picks up changes to the definition's files. The material keeps its values.
    void setSceneNode(const ovra::SceneNodePtr& node);
    /// Like setSceneNode, but keeps the rows where the node's material has the same definition
    /// and the same properties as the one shown.
    void showSceneNode(const ovra::SceneNodePtr& node);
    /// Shows the material that the node was given in place of the one shown.
    void forceShaderRefresh(const QString& name) { materialChanged(name); }
    /// Shows the numbers that an undo or a redo has changed.
    void refreshValues();

    void onPropertyChanged(ovra::Property* property) override;
    void onPropertyChangeStart(ovra::Property* property) override;
    void onPropertyChangeEnd(ovra::Property* property) override;

public slots:
    /// Switches the material to the definition of that name, with that definition's values.
    void materialChanged(const QString& name);

private:
    void setupShaderSelector();
    void setupPropertyWidget();

    ovra::MeshNodePtr meshNode;
    ovra::CustomMaterialPtr material;
    /// Null without a material.
    PropertyWidget* rows = nullptr;
    /// Valid while a slider is being dragged.
    QVariant startValue;
};
