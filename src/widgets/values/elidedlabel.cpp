/*
 * Draws a label's text cut to the width it has, and offers the whole text as a tool tip while it
 * is cut. Painting and the tool tip both ask isElided(), so they agree on when the text doesn't
 * fit.
 */
#include "widgets/values/elidedlabel.h"

#include <QHelpEvent>
#include <QStylePainter>
#include <QToolTip>

ElidedLabel::ElidedLabel(const QString& objectName, QWidget* parent) : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

bool ElidedLabel::isElided() const
{
    const QRect area = contentsRect();
    if (!wordWrap())
        return fontMetrics().horizontalAdvance(text()) > area.width();
    // The tall rectangle leaves wrapped lines room to grow. The width is tested too, as a single
    // long word can't wrap.
    const QRect needed = fontMetrics().boundingRect(
        QRect(area.topLeft(), QSize(area.width(), 1 << 16)), Qt::TextWordWrap, text());
    return needed.width() > area.width() || needed.height() > area.height();
}

bool ElidedLabel::event(QEvent* event)
{
    // A tool tip set on the label takes precedence over its text.
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty() || !isElided())
        return QLabel::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (wordWrap() && !isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect area = contentsRect();
    const QString shown =
        isElided() ? fontMetrics().elidedText(text(), Qt::ElideRight, area.width()) : text();
    QStylePainter(this).drawItemText(area, int(alignment()), palette(), isEnabled(), shown,
                                     foregroundRole());
}
