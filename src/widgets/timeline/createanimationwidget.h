#pragma once

#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class CreateAnimationWidget;
}

/// A panel that can stand in for the timeline, with one button in its middle.
class CreateAnimationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CreateAnimationWidget(QWidget* parent = nullptr);
    ~CreateAnimationWidget() override;

    QPushButton* getButton() const;
    void showButton();
    void hideButton();
    void setButtonText(const QString& text);

private:
    std::unique_ptr<Ui::CreateAnimationWidget> ui;
};
