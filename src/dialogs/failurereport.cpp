#include "dialogs/failurereport.h"

#include <QMessageBox>

void reportFailure(QWidget* parent, const QString& title, const Failure& failure,
                   const QString& outcome)
{
    const QString text = outcome.isEmpty() ? failure.message : outcome + "\n\n" + failure.message;
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // The text may quote a name out of someone else's archive.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
