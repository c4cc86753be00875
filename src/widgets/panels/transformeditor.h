#pragma once

#include "core/types.h"

#include <QVector3D>
#include <QWidget>

#include <array>

class QDoubleSpinBox;

/// Nine boxes for a node's local position, rotation (Euler angles in degrees) and scale. An edit
/// changes only the value of its own box.
class TransformEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TransformEditor(QWidget* parent = nullptr);

    void setSceneNode(const ovra::SceneNodePtr& newNode);
    /// Shows what something else has made of the node since it was set.
    void refreshValues();

public slots:
    /// Zeroes position and rotation, and keeps the scale.
    void onResetBtnClicked();

private:
    using Boxes = std::array<QDoubleSpinBox*, 3>;
    using Edit = void (TransformEditor::*)(int axis, float value);

    /// The boxes are named by their axis and the suffix, such as "xpos".
    Boxes addRow(const QString& title, const QString& suffix, Edit edit);
    void followRotation();

    void editPosition(int axis, float value);
    void editRotation(int axis, float value);
    void editScale(int axis, float value);

    ovra::SceneNodePtr node;
    Boxes position;
    Boxes rotation;
    Boxes scale;
    /// The rotation as it was last loaded or entered.
    QVector3D angles;
};
