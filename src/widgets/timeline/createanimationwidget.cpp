/*
 * Wraps the button of a generated form, so that owners can show, hide, rename or connect it
 * without knowing the form.
 */
#include "widgets/timeline/createanimationwidget.h"
#include "ui_createanimationwidget.h"

CreateAnimationWidget::CreateAnimationWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::CreateAnimationWidget>())
{
    ui->setupUi(this);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
CreateAnimationWidget::~CreateAnimationWidget() = default;

QPushButton* CreateAnimationWidget::getButton() const
{
    return ui->newAnimButton;
}

void CreateAnimationWidget::showButton()
{
    getButton()->show();
}

void CreateAnimationWidget::hideButton()
{
    getButton()->hide();
}

void CreateAnimationWidget::setButtonText(const QString& text)
{
    getButton()->setText(text);
}
