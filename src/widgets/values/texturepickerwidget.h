#pragma once

#include "widgets/values/assetrow.h"

/// The path of an image, with a preview, its name and its size.
class TexturePickerWidget : public AssetRow
{
    Q_OBJECT

public:
    explicit TexturePickerWidget(QWidget* parent = nullptr);

    /// Shows the image without reporting it. An empty path only clears what is shown.
    void setTexture(const QString& path);
    QString getTexturePath() const { return texturePath; }
    /// Shows the image in that label, and its name and size in the row. An empty path only clears
    /// the label.
    void setLabelImage(QLabel* target, const QString& path, bool emitSignal);
    /// Asks for an image anywhere on disk. Empty when cancelled.
    QString loadTexture();
    /// Whoever hears of the row's image makes it a texture shared by its file, as a material's
    /// texture is, so that the picture read for the row becomes that texture too.
    void setSharesTexture(bool shares) { sharesTexture = shares; }

public slots:
    /// Lets the user choose among the world's images.
    void pickTextureMap();
    /// Lets the user choose an image anywhere on disk.
    void changeTextureMap();
    /// Shows the image and reports it.
    void changeMap(const QString& path) { setLabelImage(preview, path, true); }
    void changeMap(const QListWidgetItem* item) { pickFile(item); }

signals:
    /// A null path when the user has cleared the row.
    void valueChanged(QString value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool choose(const QString& path) override;

private:
    void clearTexture();

    QLabel* preview;
    QLabel* imageName;
    QLabel* dimensions;
    QString texturePath;
    bool sharesTexture = false;
};
