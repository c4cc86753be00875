/*
 * Runs a save dialog that starts in a remembered folder, and remembers the new one only if the
 * user accepts.
 */
#include "dialogs/savepath.h"

#include "appsettings.h"

#include <QFileDialog>

QString askForSavePath(QWidget* parent, const QString& dialog, const QString& title,
                       const QString& proposedName, const QString& filter)
{
    AppSettings& settings = *AppSettings::instance();
    QFileDialog fileDialog(parent, title, settings.dialogFolder(dialog, documentsFolder()), filter);
    fileDialog.setAcceptMode(QFileDialog::AcceptSave);
    // With screenshot.png proposed, the suffix is "png", and a typed "view" comes back as
    // "view.png".
    fileDialog.setDefaultSuffix(QFileInfo(proposedName).suffix());
    fileDialog.selectFile(proposedName);
    if (fileDialog.exec() != QDialog::Accepted)
        return {};
    const QString path = fileDialog.selectedFiles().value(0);
    settings.rememberDialogFolder(dialog, path);
    return path;
}
