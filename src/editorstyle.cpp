/*
 * Swaps the icons listed in a table for the application's own and leaves all others to the base
 * style.
 */
#include "editorstyle.h"

#include <QIcon>

namespace {

// Holds paths rather than icons, since a QIcon can't be a compile-time constant; standardIcon
// builds one for each request. To replace another icon, add a row.
constexpr struct
{
    QStyle::StandardPixmap icon;
    const char* path;
} OWN_ICONS[] = {
    {QStyle::SP_MessageBoxQuestion, ":/icons/question.svg"},
    {QStyle::SP_MessageBoxWarning, ":/icons/warning.svg"},
    {QStyle::SP_MessageBoxCritical, ":/icons/error.svg"},
    {QStyle::SP_ArrowBack, ":/icons/go-back.svg"},
    {QStyle::SP_ArrowForward, ":/icons/go-forward.svg"},
    {QStyle::SP_FileDialogToParent, ":/icons/go-up.svg"},
    {QStyle::SP_FileDialogNewFolder, ":/icons/new-folder.svg"},
    {QStyle::SP_FileDialogListView, ":/icons/view-list-button.svg"},
    {QStyle::SP_FileDialogDetailedView, ":/icons/list-button-with-3-elements.svg"},
    {QStyle::SP_ComputerIcon, ":/icons/computer.svg"},
    {QStyle::SP_DirHomeIcon, ":/icons/ic_folder.svg"},
    {QStyle::SP_DirIcon, ":/icons/ic_folder.svg"},
    {QStyle::SP_FileIcon, ":/icons/ic_file.svg"},
};

} // namespace

QIcon EditorStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const
{
    // The first matching row wins, so a second row for the same icon would have no effect.
    for (const auto& own : OWN_ICONS) {
        if (own.icon == icon)
            return QIcon(own.path);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
