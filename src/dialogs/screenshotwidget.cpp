/*
 * Shows an image and writes it to a file of the user's choice. saveImage asks for the path and
 * hands it to writeImage, whose Status carries the reason for a failure back to be shown in a
 * message.
 */
#include "dialogs/screenshotwidget.h"
#include "ui_screenshotwidget.h"

#include "core/result.h"
#include "dialogs/savepath.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QSaveFile>

namespace {

/// A file of that name stays as it was unless the whole image could be written.
Status writeImage(const QImage& image, const QString& path)
{
    // The supported formats are listed in lower case, so Shot.PNG has to become "png" to be found
    // among them.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return Failure{"The name must end in .png or .jpg."};

    // The data goes to a temporary file first. Returning before commit() discards it and leaves an
    // existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{file.errorString()};
    QImageWriter writer(&file, format);
    if (!writer.write(image))
        return Failure{writer.errorString()};
    // Only this puts the new file in place of the old, and it also reports write errors that came
    // up earlier.
    if (!file.commit())
        return Failure{file.errorString()};
    return {};
}

} // namespace

ScreenshotWidget::ScreenshotWidget(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ScreenshotWidget>())
{
    ui->setupUi(this);
    connect(ui->saveButton, &QPushButton::pressed, this, &ScreenshotWidget::saveImage);
    connect(ui->closeButton, &QPushButton::pressed, this, &QDialog::close);
}

ScreenshotWidget::~ScreenshotWidget() = default;

void ScreenshotWidget::setImage(const QImage& screenshot)
{
    image = screenshot;
    ui->label->setPixmap(QPixmap::fromImage(image));
}

void ScreenshotWidget::saveImage()
{
    const QString path = askForSavePath(this, "screenshot", "Choose image path", "screenshot.png",
                                        "Supported Image Formats (*.jpg, *.png)");
    // The user cancelled, which is no failure and needs no message.
    if (path.isEmpty())
        return;

    if (const Status saved = writeImage(image, path); !saved) {
        QMessageBox::warning(this, "Screenshot Not Saved",
                             QString("The screenshot could not be saved as %1.\n%2")
                                 .arg(path, saved.failure().message));
    }
}
