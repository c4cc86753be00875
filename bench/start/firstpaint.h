#pragma once

#include <QObject>

namespace bench {

/// Ends the process as soon as a widget of that class has been painted and put on the screen,
/// after printing the peak of its memory.
class ExitAtFirstPaint : public QObject
{
public:
    explicit ExitAtFirstPaint(const QMetaObject& widgetClass);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QMetaObject& widgetClass;
};

} // namespace bench
