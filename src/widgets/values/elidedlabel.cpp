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
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty() || !isElided())
        return QLabel::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    const QString shown =
        isElided() ? fontMetrics().elidedText(text(), Qt::ElideRight, area.width()) : text();
    QStylePainter(this).drawItemText(area, int(alignment()), palette(), isEnabled(), shown,
                                     foregroundRole());
}
