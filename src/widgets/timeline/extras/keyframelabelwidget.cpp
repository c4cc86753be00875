/*
 * Keeps a column of name rows inside a scroll area. The rows are rebuilt as a whole, never updated
 * one by one.
 */
#include "widgets/timeline/extras/keyframelabelwidget.h"
#include "ui_keyframelabelwidget.h"

#include "scenegraph/scenenode.h"
#include "widgets/timeline/extras/keyframelabel.h"

#include <QEvent>

KeyFrameLabelWidget::KeyFrameLabelWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::KeyFrameLabelWidget>())
{
    ui->setupUi(this);
    ui->scrollAreaWidgetContents->installEventFilter(this);
}

KeyFrameLabelWidget::~KeyFrameLabelWidget() = default;

void KeyFrameLabelWidget::setSceneNode(const ovra::SceneNodePtr& node)
{
    sceneNode = node;
    // With an animated node, the previous rows stay until buildLabels replaces them.
    if (!sceneNode || !sceneNode->hasAnimation())
        clearLabels();
}

void KeyFrameLabelWidget::buildLabels(const ovra::Animation::PropertyAnims& properties)
{
    // Must come first: a widget that still has a layout won't take a second one.
    clearLabels();
    auto* column = new QVBoxLayout(ui->scrollAreaWidgetContents);
    column->setSpacing(0);
    column->setContentsMargins({});
    for (const auto& [name, propertyAnim] : properties) {
        labels.append(new KeyFrameLabel);
        labels.last()->setLabelText(name);
        column->addWidget(labels.last());
    }
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch();
}

void KeyFrameLabelWidget::clearLabels()
{
    // Deleting a layout doesn't delete the widgets in it, so the rows go separately.
    qDeleteAll(labels);
    labels.clear();
    delete ui->scrollAreaWidgetContents->layout();
}

bool KeyFrameLabelWidget::eventFilter(QObject*, QEvent* event)
{
    return event->type() == QEvent::Resize;
}
