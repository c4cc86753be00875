#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class KeyFrameLabel;
}

/// A row with a property's name, and a button that hides and shows the rows below it.
class KeyFrameLabel : public QWidget
{
    Q_OBJECT

public:
    explicit KeyFrameLabel(QWidget* parent = nullptr);
    ~KeyFrameLabel() override;

    void setLabelText(const QString& text);
    /// Not owned, and not laid out by this row.
    void addChild(KeyFrameLabel* row) { childRows.append(row); }
    /// Both reach all descendants.
    void hideChildren();
    void showChildren();

public slots:
    void toggleCollapse();

private:
    std::unique_ptr<Ui::KeyFrameLabel> ui;
    QList<KeyFrameLabel*> childRows;
    bool collapsed = false;
};
