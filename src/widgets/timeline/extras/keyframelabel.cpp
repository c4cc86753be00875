/*
 * Shows a property's name and, on each click of its button, folds or unfolds the rows registered
 * with addChild.
 */
#include "widgets/timeline/extras/keyframelabel.h"
#include "ui_keyframelabel.h"

KeyFrameLabel::KeyFrameLabel(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::KeyFrameLabel>())
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &KeyFrameLabel::toggleCollapse);
}

KeyFrameLabel::~KeyFrameLabel() = default;

void KeyFrameLabel::setLabelText(const QString& text)
{
    ui->label->setText(text);
}

// addChild doesn't reparent, so Qt won't hide a row's descendants along with it. The recursion has
// to visit each of them.
void KeyFrameLabel::hideChildren()
{
    for (KeyFrameLabel* row : qAsConst(childRows)) {
        row->hideChildren();
        row->hide();
    }
}

void KeyFrameLabel::showChildren()
{
    for (KeyFrameLabel* row : qAsConst(childRows)) {
        row->show();
        row->showChildren();
    }
}

void KeyFrameLabel::toggleCollapse()
{
    collapsed = !collapsed;
    if (collapsed)
        hideChildren();
    else
        showChildren();
}
