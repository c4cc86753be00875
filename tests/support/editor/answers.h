#pragma once

#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>

namespace test {

/// Stands in for the user at modal dialogs and pop-up menus, which stop a test until they close.
/// Say what to expect, in order, and then do what brings it up.
///
/// A message box or file dialog that nobody expects is dismissed and fails the test, and so does an
/// answer that is left over at the end.
class Answers : public QObject
{
public:
    Answers();
    ~Answers() override;

    /// The answer must close the window. It may bring up further ones, which are expected after it.
    template <typename Window>
    void expect(std::function<void(Window*)> answer)
    {
        expected.push_back({[](QWidget* window) { return dynamic_cast<Window*>(window); },
                            [answer](QWidget* window) { answer(static_cast<Window*>(window)); }});
    }

    /// For a window that comes up before all those that are expected already.
    template <typename Window>
    void expectFirst(std::function<void(Window*)> answer)
    {
        expect<Window>(std::move(answer));
        std::rotate(expected.begin(), std::prev(expected.end()), expected.end());
    }

    /// Clicks that button of the next message box, after adding its text to `messages`.
    void expectMessage(QMessageBox::StandardButton button = QMessageBox::Ok);
    /// Chooses the path in the next file dialog, without being asked about overwriting. An empty
    /// path cancels it.
    void expectFileDialog(const QString& path);
    /// Chooses an entry of the next pop-up menu, such as {"Light", "Spot"}; with none, dismisses
    /// it. What the menu offered is left in `menuEntries`.
    void expectMenu(const QStringList& choice);

    bool allGiven() const { return expected.empty(); }

    QStringList messages;
    QStringList menuEntries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Expectation
    {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> answer;
    };

    void answer(QWidget* window);

    std::deque<Expectation> expected;
};

} // namespace test
