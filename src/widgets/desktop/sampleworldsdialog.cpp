/*
 * Shows a fixed table of sample worlds as pictures and reports the one that is double-clicked.
 * Each item carries the path of its archive under Qt::UserRole, where
 * ProjectManager::openSampleProject finds it. The dialog doesn't close itself on a choice; that
 * receiver accepts it.
 */
#include "widgets/desktop/sampleworldsdialog.h"

#include "constants.h"
#include "core/filereading.h"
#include "core/paths.h"
#include "widgets/pictureicon.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

struct Sample
{
    // Serves as the caption and as the archive's file name: "Matcaps" stands for Matcaps.zip, so
    // the two can only change together.
    QString name;
    QString preview;
};

const Sample SAMPLES[] = {
    {"Matcaps", "matcaps.png"},
    {"Particles", "particles.png"},
    {"Skeletal Animation", "skeletal.png"},
    {"World Background", "world.png"},
};

constexpr QSize DIALOG_SIZE(764, 357);
// Two of these take 460 of the list's 512, which leaves 52 for the spacing.
constexpr QSize PREVIEW_SIZE(230, 108);
/// Room for two previews side by side.
constexpr int LIST_WIDTH = 512;

QIcon previewIcon(const QString& path)
{
    constexpr int maxSide = 1024;
    QImage picture = ovra::readImage(path, maxSide);
    // A preview that can't be read is replaced by the built-in picture, so the sample can still be
    // chosen.
    if (picture.isNull())
        picture = ovra::readImage(":/images/preview.png", maxSide);
    return pictureIcon(QPixmap::fromImage(picture));
}

} // namespace

SampleWorldsDialog::SampleWorldsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Sample Worlds");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(DIALOG_SIZE);

    auto* instructions = new QLabel("Double click on a sample world to import it in the editor");
    instructions->setObjectName("instructions");
    instructions->setAlignment(Qt::AlignCenter);

    auto* list = new QListWidget;
    list->setObjectName("sampleList");
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSpacing(6);
    list->setFixedWidth(LIST_WIDTH);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setIconSize(PREVIEW_SIZE);
    connect(list, &QListWidget::itemDoubleClicked, this, &SampleWorldsDialog::sampleChosen);

    const QDir folder(ovra::getAbsoluteAssetPath(Constants::SAMPLES_FOLDER));
    for (const Sample& sample : SAMPLES) {
        const QIcon icon = previewIcon(folder.filePath("preview/" + sample.preview));
        // Passing the list adds the item to it and makes the list its owner.
        auto* item = new QListWidgetItem(icon, sample.name, list);
        item->setData(Qt::UserRole, folder.filePath(sample.name + ".zip"));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(instructions);
    layout->addWidget(list, 1, Qt::AlignHCenter);
}
