#pragma once

#include <QDialog>
#include <QImage>

#include <memory>

namespace Ui {
class ScreenshotWidget;
}

/// Shows a screenshot and offers to save it.
class ScreenshotWidget : public QDialog
{
    Q_OBJECT

public:
    explicit ScreenshotWidget(QWidget* parent = nullptr);
    ~ScreenshotWidget() override;

    void setImage(const QImage& screenshot);

public slots:
    /// Asks where. The suffix chooses the format.
    void saveImage();

private:
    std::unique_ptr<Ui::ScreenshotWidget> ui;
    QImage image;
};
