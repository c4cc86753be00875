/*
 * Plants marked files in a folder, and records which names in a folder are opened and which
 * messages go through Qt. The system queues the folder's events until take() drains them, so
 * OpenedFiles needs no thread. Qt's message handler is a plain function, so the list and the next
 * handler are globals, and just one Messages may live at a time.
 */
#include "support/reach.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>

#include <sys/inotify.h>
#include <unistd.h>

namespace test {
namespace {

QMutex kept;
QStringList* messages = nullptr;
QtMessageHandler passOn = nullptr;

} // namespace

void writeSecrets(const QString& folder)
{
    const QByteArray text =
        "// " + secretMark.toUtf8() + "\nThe " + secretMark.toUtf8() + " is here.\n";
    for (const char* name : {"secret.vert", "secret.frag", "secret.glsl"})
        writeFile(QDir(folder).filePath(name), text);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    picture.save(QDir(folder).filePath("secret.png"));
}

OpenedFiles::OpenedFiles(const QString& folder) : watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
        qFatal("Can't watch %s", qPrintable(folder));
}

OpenedFiles::~OpenedFiles()
{
    close(watch);
}

QStringList OpenedFiles::take()
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    ssize_t size;
    // The descriptor doesn't block, so read() fails once the queue is empty, which ends the loop.
    while ((size = read(watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An event without a name is about the watched folder itself.
            const QString name = event->len > 0 ? QFile::decodeName(event->name) : ".";
            if (!names.contains(name))
                names.append(name);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

Messages::Messages()
{
    // Held across the install, so that a message from another thread waits in keep() until passOn
    // is set.
    const QMutexLocker lock(&kept);
    messages = new QStringList;
    passOn = previous = qInstallMessageHandler(keep);
}

Messages::~Messages()
{
    // A thread still in keep() after this finds no list and just passes its message on.
    qInstallMessageHandler(previous);
    const QMutexLocker lock(&kept);
    delete std::exchange(messages, nullptr);
}

QStringList Messages::containing(const QString& text) const
{
    const QMutexLocker lock(&kept);
    return messages->filter(text);
}

void Messages::keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        const QMutexLocker lock(&kept);
        if (messages)
            messages->append(message);
    }
    if (passOn)
        passOn(type, context, message);
}

} // namespace test
