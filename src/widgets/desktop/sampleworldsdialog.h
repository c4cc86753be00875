#pragma once

#include <QDialog>

class QListWidgetItem;

/// Shows the sample worlds that come with the program.
class SampleWorldsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SampleWorldsDialog(QWidget* parent = nullptr);

signals:
    /// The item's user role holds the path of the sample's archive.
    void sampleChosen(QListWidgetItem* item);
};
