#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ProgressDialog;
}

/// Keeps the user waiting while a world opens. Only its owner can take it away.
class ProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    /// Shows the dialog, and returns once it is on the screen. Otherwise work that keeps the GUI
    /// thread busy would leave an empty frame there.
    void appear();

public slots:
    /// Shows the text at once, even if the caller goes on working.
    void setLabelText(const QString& text);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void reset();

    /// Escape and the window manager would end up here.
    void reject() override {}

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::ProgressDialog> ui;
};
