#pragma once

// What a user does to the rows of a panel. Rows are found by their labels.

#include <QStringList>

class QColor;
class QWidget;
class ValueRow;

namespace test {

class Answers;

/// It is a fatal error to have none.
ValueRow* row(const QWidget* panel, const QString& label);
QStringList rowLabels(const QWidget* panel);
QStringList bladeTitles(const QWidget* dock);

/// Types over the text of a spin box, or of the one in a row, and presses Enter.
void typeNumber(QWidget* boxOrRow, const QString& text);
double shownNumber(const QWidget* row);
/// From one share of the slider's length to another.
void dragSlider(QWidget* row, double from, double to);
void toggle(QWidget* row);
/// Browses to the colour in the row's dialog, and accepts it.
void pickColor(Answers& answers, QWidget* row, const QColor& color);
/// Opens the row's list and chooses the entry.
void chooseItem(QWidget* row, const QString& text);
/// Opens the row's asset picker and double-clicks the file.
void pickAsset(QWidget* row, const QString& fileName);
void clearTexture(QWidget* row);

/// Clicks an entry of a list, once or twice.
void clickEntry(QWidget* listOwner, const QString& text, bool twice = false);

/// A picture of one colour, 8 x 4 pixels.
QString writeImage(const QString& path, const QColor& color);

} // namespace test
