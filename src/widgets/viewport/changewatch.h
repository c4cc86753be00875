#pragma once

#include <QObject>

#include <utility>

/// Notices when the viewport's picture may have changed, without being told.
///
/// On the GUI thread, whatever edits a world runs in answer to an event: the user's input, a
/// timer, a signal queued by another thread, a file dropped from outside. So the watch looks at
/// every event that the application delivers, and the code that makes a change needn't know about
/// it. What the watch lets pass changes no world: painting and layout, the mouse that hovers over
/// other widgets, the caret's blink, what widgets are told about themselves (a tool tip that shows,
/// a style that changes) and the viewport's own frame timer.
class ChangeWatch : public QObject
{
public:
    /// Watches the whole application.
    ChangeWatch(const QWidget* view, const QObject* frameTimer);
    ~ChangeWatch() override;
    Q_DISABLE_COPY_MOVE(ChangeWatch)

    /// Whether something happened since the last forget.
    bool sawChange() const { return changed; }
    /// Called as a frame begins, which shows all that happened until then.
    void forget() { changed = false; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool canChange(const QObject* receiver, const QEvent* event) const;

    const QWidget* view;
    const QObject* frameTimer;
    bool changed = true;
};
