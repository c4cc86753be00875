#pragma once

#include "journey/landmarks.h"
#include "support/testmain.h"

#include <QProcess>

#include <functional>

/// Someone who has started the program for the first time, in an empty home, and has only the
/// screen, the mouse and the keyboard. They look before they act, however slow the machine is.
/// What returns false has run out of patience, or the program has ended.
class User
{
public:
    explicit User(const QString& program);
    ~User();

    QString home() const { return ownHome.path(); }

    [[nodiscard]] bool waitsUntil(const std::function<bool()>& condition) const;
    /// Waits until a window whose title begins like this has the keyboard.
    [[nodiscard]] bool seesWindow(const QString& title) const;
    /// The same, without waiting.
    bool isInWindow(const QString& title) const;
    [[nodiscard]] bool sees(const Landmark& landmark) const;
    /// Waits until a text caret blinks somewhere on the screen: then the window that shows it
    /// takes what is typed as its own, and not only the window manager says so.
    [[nodiscard]] bool seesCaret() const;
    /// The corner of the window that has the keyboard, inside its frame.
    QPoint windowCorner();
    /// A part of the screen, or all of it.
    QImage looksAt(const QRect& area = {0, 0, -1, -1}) const;

    [[nodiscard]] bool clicks(const Landmark& landmark);
    /// Also waits until it has worked.
    [[nodiscard]] bool doubleClicks(const Landmark& landmark, const std::function<bool()>& worked);
    [[nodiscard]] bool chooses(const Landmark& menu, const Landmark& entry);
    void clicksAt(const QPoint& point);
    void pointsAt(const QPoint& point);
    void drags(const QPoint& from, const QPoint& to);
    void presses(const QString& keys) const;
    /// Waits for the dialog and its caret, types the text and presses Return.
    [[nodiscard]] bool answers(const QString& title, const QString& text) const;

    /// Closes the window of a saved world, and waits for the program to end with success.
    [[nodiscard]] bool leaves();
    /// How the program is doing, and what it has printed.
    QString report();

private:
    test::TemporaryHome ownHome;
    QProcess process;
    QPoint pointer;
};
