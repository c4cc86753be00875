/*
 * Builds a tile from an icon button and a caption and makes the two act as one control. Clicks on
 * the button are passed on through its signal, those on the caption through the mouse handlers,
 * and both end in clicked().
 */
#include "widgets/desktop/tilebutton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TileButton::TileButton(const QString& buttonName, const QString& icon, const QString& caption,
                       const QString& toolTip)
    : icon(icon), button(new QPushButton), caption(new QLabel(caption))
{
    button->setObjectName(buttonName);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    this->caption->setAlignment(Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(button);
    column->addWidget(this->caption);

    setLit(false);
    // The button consumes its own mouse events, so its clicks never reach mouseReleaseEvent() and
    // have to be forwarded here.
    connect(button, &QPushButton::clicked, this, &TileButton::clicked);
}

void TileButton::setIconSize(QSize size)
{
    button->setIconSize(size);
}

// A style sheet isn't evaluated again when a property changes, hence the unpolish and polish.
void TileButton::setLit(bool lit)
{
    button->setIcon(QIcon(":/icons/" + icon + (lit ? ".svg" : "_alpha.svg")));
    caption->setProperty("lit", lit);
    caption->style()->unpolish(caption);
    caption->style()->polish(caption);
}

void TileButton::enterEvent(QEvent*)
{
    setLit(true);
}

void TileButton::leaveEvent(QEvent*)
{
    setLit(false);
}

// The caption lights up with the icon, so a click on it counts too.
void TileButton::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TileButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the tile cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}
