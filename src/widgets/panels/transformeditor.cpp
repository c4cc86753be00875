/*
 * Edits a node's transform through three rows of boxes that share one connection pattern: a box
 * reports its new value, and the row's edit method writes that one component to the node. Values
 * travel the other way through refreshValues(), with signals blocked so that showing is not taken
 * for an edit. Position and scale are read straight from the node, but rotation goes through the
 * remembered angles, because the node's quaternion does not tell which angles were entered.
 */
#include "widgets/panels/transformeditor.h"

#include "editorstate.h"
#include "scenegraph/scenenode.h"
#include "widgets/values/valuerow.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr double limit = 1024;

QDoubleSpinBox* createBox(const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(4);
    box->setRange(-limit, limit);
    box->setMinimumSize(84, 24);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ignoreWheelUntilFocused(box);
    return box;
}

// Compares as float, since the node stores floats: 0.1f matches a box that holds the double 0.1.
// The blocker also protects the node from the box's rounding and range. A position of 2000 is
// shown as 1024, and without the blocker that 1024 would be written back.
void showVector(const std::array<QDoubleSpinBox*, 3>& boxes, const QVector3D& vector)
{
    for (int axis = 0; axis < 3; ++axis) {
        // Setting the same value would still replace what the user is typing.
        if (float(boxes[axis]->value()) == vector[axis])
            continue;
        const QSignalBlocker quiet(boxes[axis]);
        boxes[axis]->setValue(vector[axis]);
    }
}

} // namespace

TransformEditor::TransformEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName("TransformEditor");
    setMinimumHeight(128);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(9, 0, 9, 9);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);

    auto* reset = new QPushButton("Reset", this);
    reset->setObjectName("resetBtn");
    connect(reset, &QPushButton::clicked, this, &TransformEditor::onResetBtnClicked);
    grid->addWidget(reset, 0, 0, 1, 4);

    position = addRow("Position", "pos", &TransformEditor::editPosition);
    rotation = addRow("Rotation", "rot", &TransformEditor::editRotation);
    scale = addRow("Scale", "scale", &TransformEditor::editScale);

    position[0]->setAccelerated(true);
    position[0]->setKeyboardTracking(false);
}

TransformEditor::Boxes TransformEditor::addRow(const QString& title, const QString& suffix,
                                               Edit edit)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // The Reset button fills row 0, so the three calls get rows 1, 2 and 3.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(title, this), row, 0);

    Boxes boxes;
    for (int axis = 0; axis < 3; ++axis) {
        // Adding 0, 1 or 2 to 'x' gives x, y or z. For the suffix "pos" the first box becomes
        // "xpos" and its tag "xplabel".
        const QString letter(QChar('x' + axis));
        auto* tag = new QLabel(letter.toUpper(), this);
        tag->setObjectName(letter + suffix[0] + "label");
        tag->setAlignment(Qt::AlignCenter);
        tag->setFixedWidth(14);

        boxes[axis] = createBox(letter + suffix, this);
        connect(boxes[axis], qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                [this, edit, axis](double value) {
                    if (!node)
                        return;
                    (this->*edit)(axis, float(value));
                    EditorState::markChanged();
                });

        auto* input = new QHBoxLayout;
        grid->addLayout(input, row, axis + 1);
        grid->setColumnStretch(axis + 1, 1);
        input->setSpacing(0);
        input->addWidget(tag);
        input->addWidget(boxes[axis]);
    }
    return boxes;
}

void TransformEditor::setSceneNode(const ovra::SceneNodePtr& newNode)
{
    // Compared before node is overwritten. Setting the same node again keeps the angles as
    // entered, unless followRotation() finds that it was turned.
    const bool another = newNode != node;
    node = newNode;
    if (another && node)
        angles = node->getRotationAngles();
    refreshValues();
}

void TransformEditor::refreshValues()
{
    if (!node)
        return;
    followRotation();
    showVector(position, node->pos);
    showVector(rotation, angles);
    showVector(scale, node->scale);
}

void TransformEditor::onResetBtnClicked()
{
    if (!node)
        return;
    node->setLocalPos({});
    node->setLocalRotation({});
    // The rotation boxes show these angles, so they are zeroed along with the node's rotation.
    angles = {};
    EditorState::markChanged();
    refreshValues();
}

void TransformEditor::editPosition(int axis, float value)
{
    // Writes one component, so the other two keep digits that their boxes round away.
    node->pos[axis] = value;
}

void TransformEditor::followRotation()
{
    // A rotation has several sets of angles, and past a pitch of 90 degrees the node's own
    // may be another than the boxes show. So it is asked only when something else has turned it:
    // a clip, which gives the angles at that time, or a gizmo, whose turn goes on from them.
    if (node->rot != QQuaternion::fromEulerAngles(angles))
        angles = node->getRotationAngles();
}

void TransformEditor::editRotation(int axis, float value)
{
    // Has to run before the new angle is stored, or the mismatch would make it fetch the node's
    // angles over the entry. Say the boxes hold (0, 30, 0) and a clip has turned the node to (0,
    // 45, 0): entering 10 for x then gives (10, 45, 0), not (10, 30, 0).
    followRotation();
    angles[axis] = value;
    node->setLocalRotation(angles);
}

void TransformEditor::editScale(int axis, float value)
{
    node->scale[axis] = value;
}
