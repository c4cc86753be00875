/*
 * Stores a start, an end and a length in seconds. Changing the start or the end may push the end
 * later, while the length is independent of both.
 */
#include "widgets/timeline/extras/maintimelinewidget.h"
#include "ui_maintimelinewidget.h"

#include <QTimer>

#include <algorithm>

MainTimelineWidget::MainTimelineWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainTimelineWidget>()), timer(new QTimer(this))
{
    ui->setupUi(this);
    // Hidden explicitly, so that showing the parent doesn't bring them back.
    ui->timeStart->hide();
    ui->timeline->hide();
    ui->timeEnd->hide();
}

MainTimelineWidget::~MainTimelineWidget() = default;

TimelineWidget* MainTimelineWidget::getTimeline() const
{
    return ui->timeline;
}

// Only the end moves: with start 29 and end 30, the end becomes 32. An end before the start is
// raised in the same way.
void MainTimelineWidget::ensureMinimumSpan()
{
    endTime = std::max(endTime, startTime + minimumSpan);
}

void MainTimelineWidget::animLengthChanged(int timeInSeconds)
{
    setAnimationLength(float(timeInSeconds));
}

void MainTimelineWidget::timeStartChanged(int timeInSeconds)
{
    startTime = float(timeInSeconds);
    ensureMinimumSpan();
}

void MainTimelineWidget::timeEndChanged(int timeInSeconds)
{
    endTime = float(timeInSeconds);
    ensureMinimumSpan();
}
