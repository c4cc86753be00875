#pragma once

#include "widgets/values/assetrow.h"

/// The path of a model file, shown by its name.
class FilePickerWidget : public AssetRow
{
    Q_OBJECT

public:
    explicit FilePickerWidget(QWidget* parent = nullptr);

    /// Shows the file without reporting it.
    void setFilepath(const QString& path);
    QString getFilepath() const { return filePath; }
    /// Asks for a file anywhere on disk. Empty when cancelled.
    QString loadFile();

    /// The name filter of loadFile().
    QString filter;

public slots:
    /// Lets the user choose among the world's models.
    void filePicker();

signals:
    void onPathChanged(QString path);
    /// The row itself never emits it.
    void pressed();

protected:
    bool choose(const QString& path) override;
    bool acceptsDropOf(const QString& path) const override;

private:
    QLabel* fileName;
    QString filePath;
};
