/*
 * Builds one tile and turns clicks, buttons and menu choices into signals for the desktop to act
 * on. The constructor creates the labels and buttons, after which setOpen and setTileSize fill
 * them in; both end up in updateLabel, the one place that writes the visible name. The open flag
 * decides the label's suffix, which buttons can show and how the picture is styled. A rename takes
 * two steps: the dialog's text is stored in requestedName, and the receiver of renameFromWidget
 * reads it through newName() and calls updateLabel if the change succeeds.
 */
#include "widgets/desktop/itemgridwidget.h"

#include "core/filereading.h"
#include "core/projectdatabase.h"
#include "widgets/desktop/renameprojectdialog.h"
#include "widgets/desktop/tilebutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace {

// The width of the thumbnail's border in desktop.qss.
constexpr int BORDER_WIDTH = 5;
// Used from a device pixel ratio of 2 upwards, the same test that sets the tile's "dense"
// property.
constexpr int DENSE_BORDER_WIDTH = 3;

/// Far more than a tile shows.
constexpr int MAX_THUMBNAIL_SIDE = 1024;

/// The program keeps a PNG of each world. Any other picture in the library came from elsewhere,
/// and isn't decoded at every start.
QPixmap decodeThumbnail(const QByteArray& png)
{
    // Data that isn't PNG gives a null picture, and any null picture is replaced by the built-in
    // preview.
    const QImage picture =
        ovra::isPngData(png) ? ovra::readImageData(png, MAX_THUMBNAIL_SIDE) : QImage();
    return picture.isNull() ? QPixmap(":/images/preview.png") : QPixmap::fromImage(picture);
}

/// A label wraps between words only, and would cut both ends off one that is wider than itself.
QString elideLongWords(const QString& text, const QFontMetrics& metrics, int width)
{
    // Splitting keeps the empty parts between consecutive spaces, so joining restores the name's
    // spacing exactly.
    QStringList words = text.split(' ');
    for (QString& word : words)
        word = metrics.elidedText(word, Qt::ElideMiddle, width);
    return words.join(' ');
}

} // namespace

// The thumbnail is decoded once and kept unscaled, so that each change of size starts from the
// full picture. Here the parameter open hides the member, which stays false until setOpen stores
// the value.
ItemGridWidget::ItemGridWidget(const ProjectTileData& world, QSize tileSize, QSize iconSize,
                               QWidget* parent, bool open)
    : QWidget(parent), worldName(world.name), worldGuid(world.guid),
      thumbnail(decodeThumbnail(world.thumbnail)), image(new QLabel), nameLabel(new QLabel)
{
    // Style sheets read such properties when a widget is polished, so it is set before the tile is
    // first shown.
    setProperty("dense", isDenseScreen());
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);

    image->setObjectName("image");
    image->setAlignment(Qt::AlignCenter);
    nameLabel->setObjectName("name");
    // A name that contains markup is shown as typed.
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setWordWrap(true);
    nameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    createControls();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setVerticalSpacing(5);
    layout->addWidget(image, 0, 0);
    // Shares the picture's cell, so the buttons lie over the thumbnail and take no room of their
    // own.
    layout->addWidget(controls, 0, 0, Qt::AlignCenter);
    layout->addWidget(nameLabel, 1, 0);
    layout->setRowStretch(1, 1);
    controls->hide();

    // Needs the buttons to be in their layout: setVisible(true) on a widget without a parent would
    // open a window. The label written here is elided to a width not yet set; setTileSize writes
    // it again.
    setOpen(open);
    setTileSize(tileSize, iconSize);

    connect(this, &ItemGridWidget::hovered, this, &ItemGridWidget::showControls);
    connect(this, &ItemGridWidget::left, this, &ItemGridWidget::hideControls);
    connect(this, &QWidget::customContextMenuRequested, this, &ItemGridWidget::projectContextMenu);
}

void ItemGridWidget::createControls()
{
    playButton = new TileButton("playButton", "tplay", "PLAY", "Play world fullscreen");
    editButton = new TileButton("editButton", "tedit", "EDIT", "Open world in editor");
    closeButton = new TileButton("closeButton", "error", "CLOSE", "Close open world");
    connect(playButton, &TileButton::clicked, this, &ItemGridWidget::playProject);
    connect(editButton, &TileButton::clicked, this, &ItemGridWidget::editProject);
    connect(closeButton, &TileButton::clicked, this, &ItemGridWidget::closeProject);

    // Has no parent until the constructor adds it to the tile's layout.
    controls = new QWidget;
    controls->setObjectName("fresh");
    auto* row = new QHBoxLayout(controls);
    row->setSpacing(10);
    for (TileButton* button : {playButton, editButton, closeButton})
        row->addWidget(button);
}

void ItemGridWidget::setTileSize(QSize tileSize, QSize iconSize)
{
    setFixedWidth(tileSize.width());

    // The picture keeps its shape inside the border, and the screen's full resolution.
    const int border = isDenseScreen() ? DENSE_BORDER_WIDTH : BORDER_WIDTH;
    const int width = tileSize.width() - 2 * border;
    // A 210 x 120 tile with a border of 5 leaves a width of 200, and 200 * 120 / 210 rounds to a
    // height of 114. The width divides, so it must not be zero.
    const QSize picture(width, qRound(qreal(width) * tileSize.height() / tileSize.width()));
    // Scaled in device pixels: at a ratio of 2, 200 x 114 becomes at most 400 x 228, and setting
    // the ratio afterwards makes it take up 200 x 114 again.
    QPixmap scaled = thumbnail.scaled(picture * devicePixelRatioF(), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatioF());
    image->setPixmap(scaled);
    image->setFixedSize(picture + QSize(2 * border, 2 * border));
    // Comes after the picture's size is fixed, because long words are elided to that width.
    updateLabel(worldName);

    // Integer arithmetic: an icon 32 wide gives 16 at the sides and 16 * 2 / 3 = 10 above and
    // below.
    const int margin = iconSize.width() / 2;
    controls->layout()->setContentsMargins(margin, margin * 2 / 3, margin, margin * 2 / 3);
    for (TileButton* button : {playButton, editButton, closeButton})
        button->setIconSize(iconSize);
}

void ItemGridWidget::updateLabel(const QString& name)
{
    worldName = name;
    // Applies the style sheet's font first; otherwise the words would be measured in the wrong
    // one.
    nameLabel->ensurePolished();
    const QString shown = elideLongWords(name, nameLabel->fontMetrics(), image->width());
    // The suffix is added after eliding and stays out of worldName, so name() returns the bare
    // name.
    nameLabel->setText(open ? shown + " [ Open ]" : shown);
}

void ItemGridWidget::removeHighlight()
{
    setOpen(false);
}

void ItemGridWidget::setOpen(bool isOpen)
{
    open = isOpen;
    updateLabel(worldName);
    playButton->setVisible(!open);
    editButton->setVisible(!open);
    closeButton->setVisible(open);

    image->setProperty("open", open);
    // A changed property doesn't restyle a widget by itself; polishing again makes the style
    // sheet's rules for "open" take effect.
    image->style()->unpolish(image);
    image->style()->polish(image);
}

void ItemGridWidget::showControls()
{
    controls->show();
    controls->raise();
}

void ItemGridWidget::hideControls()
{
    controls->hide();
}

void ItemGridWidget::removeProject()
{
    emit remove(this);
}

void ItemGridWidget::editProject()
{
    emit openFromWidget(this, false);
}

void ItemGridWidget::playProject()
{
    emit openFromWidget(this, true);
}

void ItemGridWidget::openProject()
{
    // The menu's "Open" means the editor, not play mode.
    editProject();
}

void ItemGridWidget::exportProject()
{
    emit exportFromWidget(this);
}

void ItemGridWidget::closeProject()
{
    emit closeFromWidget(this);
}

void ItemGridWidget::deleteProject()
{
    emit deleteFromWidget(this);
}

void ItemGridWidget::renameProject()
{
    // The dialog is shown without blocking and deletes itself on closing. As the tile's child it
    // also goes when the tile does.
    auto* dialog = new RenameProjectDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &RenameProjectDialog::newTextEmit, this, &ItemGridWidget::renameFromWidgetStr);
    dialog->show();
}

void ItemGridWidget::renameFromWidgetStr(const QString& name)
{
    // worldName stays as it is until updateLabel is called, so a refused rename leaves the tile
    // unchanged.
    requestedName = name;
    emit renameFromWidget(this);
}

void ItemGridWidget::projectContextMenu(const QPoint& position)
{
    // No event loop of its own: the chosen action may well remove this tile.
    auto* menu = new QMenu("Context Menu", this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction("Open", this, &ItemGridWidget::openProject);
    menu->addAction("Export", this, &ItemGridWidget::exportProject);
    menu->addAction("Rename", this, &ItemGridWidget::renameProject);
    menu->addAction("Delete", this, &ItemGridWidget::deleteProject);
    // The position arrives in the tile's coordinates, while popup() expects the screen's.
    menu->popup(mapToGlobal(position));
}

void ItemGridWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit singleClicked(this);
}

void ItemGridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of a double click has already emitted singleClicked, so receivers get both.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

void ItemGridWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    emit hovered();
}

// Moving onto a button isn't leaving, as the buttons are inside the tile, so the controls don't
// vanish under the mouse.
void ItemGridWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit left();
}
