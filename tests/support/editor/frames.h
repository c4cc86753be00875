#pragma once

// The frames that the viewport draws by itself, on its timer.

#include <QImage>
#include <QSignalSpy>

class SceneViewWidget;

namespace test {

/// Counts the frames that the viewport draws while the test waits.
class FrameCount
{
public:
    explicit FrameCount(SceneViewWidget* view);

    /// Waits without setting a timer, which the viewport would take for a change.
    int during(int milliseconds);
    /// Whether frames keep coming by themselves: so many of them, however slowly the machine draws
    /// them. A change that is drawn once brings one or two.
    [[nodiscard]] bool keepComing(int count = 10);
    /// Until the viewport has stopped drawing.
    [[nodiscard]] bool settle();
    /// Whether a frame was drawn since the last reset, or is drawn within a second.
    bool drewSince();
    void reset() { spy.clear(); }

private:
    QSignalSpy spy;
};

/// The last frame that the viewport drew, read back without drawing another.
QImage shownFrame(SceneViewWidget* view);

} // namespace test
