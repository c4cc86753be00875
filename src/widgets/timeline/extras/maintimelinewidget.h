#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QTimer;
class TimelineWidget;

namespace Ui {
class MainTimelineWidget;
}

/// A transport bar over a range of seconds. Its buttons do nothing, and its ruler is hidden.
class MainTimelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MainTimelineWidget(QWidget* parent = nullptr);
    ~MainTimelineWidget() override;

    TimelineWidget* getTimeline() const;
    float getStartTime() const { return startTime; }
    float getEndTime() const { return endTime; }
    float getAnimationLength() const { return animationLength; }
    void setAnimationLength(float seconds) { animationLength = seconds; }
    /// Raises the end to the shortest span after the start.
    void ensureMinimumSpan();

public slots:
    void animLengthChanged(int timeInSeconds);
    void timeStartChanged(int timeInSeconds);
    void timeEndChanged(int timeInSeconds);
    void timelineCursorChanged(float) {}

private:
    static constexpr int minimumSpan = 3;

    std::unique_ptr<Ui::MainTimelineWidget> ui;
    // The tick and the clock of a playback, which nothing starts.
    QTimer* timer;
    QElapsedTimer elapsedTimer;
    float startTime = 0;
    float endTime = 30;
    float animationLength = 30;
};
