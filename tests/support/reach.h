#pragma once

// For tests that show what a world's files can't reach: nothing outside is opened, and nothing of
// it is written to a message.

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

namespace test {

/// What the secrets hold, which no message may show.
inline const QString secretMark = "Kestrel-8051";

/// Writes into the folder what a world's files are to leave alone: "secret.vert", "secret.frag"
/// and "secret.glsl", text that no compiler takes, and "secret.png", a picture.
void writeSecrets(const QString& folder);

/// While it lives, hears of every file and folder that is opened in a folder, by whatever path or
/// link. It is a fatal error when the system can't watch the folder.
class OpenedFiles
{
public:
    explicit OpenedFiles(const QString& folder);
    ~OpenedFiles();
    Q_DISABLE_COPY_MOVE(OpenedFiles)

    /// The names of those opened since the last call, once each.
    QStringList take();

private:
    int watch = -1;
};

/// While it lives, keeps every message that the program or Qt writes, and passes it on.
class Messages
{
public:
    Messages();
    ~Messages();
    Q_DISABLE_COPY_MOVE(Messages)

    /// Those that hold the text.
    QStringList containing(const QString& text) const;

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler previous;
};

} // namespace test
