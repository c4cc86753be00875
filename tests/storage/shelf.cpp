/*
 * Sets up worlds for the storage tests and brings about the trouble they must cope with: a second
 * database connection, a full disk, a thread without the superuser's rights. A world goes through
 * the real store and then gets a note file, so that its row and its files can both be told from
 * another world's. The guard classes change the state of the process or thread in their
 * constructors and put it back in their destructors, so their scope is the time the trouble lasts.
 */
#include "storage/shelf.h"

#include "io/binaryjson.h"
#include "support/files.h"
#include "zip/zip.h"

#include <QSqlError>
#include <QSqlQuery>

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

// The note is written after the store has made the folder, so it stands for a file of the user's.
ProjectRecord Shelf::addWorld(const QString& name)
{
    const auto world = store().create(name, sceneNamed(name), [] { return true; });
    if (!world || !world->has_value())
        qFatal("%s", qPrintable(world.failure().message));
    writeFile((*world)->getFilePath() + "/Textures/note.txt", name.toUtf8());
    return **world;
}

QStringList Shelf::names()
{
    QStringList result;
    if (const auto tiles = library.fetchProjects()) {
        for (const ProjectTileData& tile : *tiles)
            result.append(tile.name);
    }
    result.sort();
    return result;
}

QByteArray Shelf::sceneOf(const QString& guid)
{
    const Result<QByteArray> scene = library.getSceneBlobGlobal(guid);
    return scene ? *scene : QByteArray();
}

QByteArray sceneNamed(const QString& name)
{
    const QJsonObject root{{"children", QJsonArray{QJsonObject{{"name", name}}}}};
    return *BinaryJson::encode({{"scene", QJsonObject{{"rootNode", root}}}});
}

// Folders are entered with empty content, so a folder that appears or vanishes counts as a change
// too.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> content;
    QDirIterator entry(folder,
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (entry.hasNext()) {
        const QString path = entry.next();
        content.insert(path.mid(folder.size() + 1),
                       entry.fileInfo().isFile() ? readFile(path) : QByteArray());
    }
    return content;
}

// The size is also the seed, so the same size gives the same bytes in each run.
QByteArray noise(int size)
{
    QRandomGenerator random(size);
    QByteArray bytes(size, 0);
    for (char& byte : bytes)
        byte = char(random.generate());
    return bytes;
}

// The connection outlives this constructor under its unique name. A transaction left open by a
// "BEGIN" therefore keeps its locks until the destructor removes the connection.
OtherConnection::OtherConnection(const QString& path, const QStringList& statements)
    : name(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    db.open();
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            qFatal("%s", qPrintable(query.lastError().text()));
    }
}

OtherConnection::~OtherConnection()
{
    QSqlDatabase::removeDatabase(name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft one
    // again.
    const rlimit limit{bytes, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous);
}

namespace {

__user_cap_header_struct capabilityHeader()
{
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

} // namespace

WithoutPrivileges::WithoutPrivileges()
{
    __user_cap_header_struct header = capabilityHeader();
    if (::syscall(SYS_capget, &header, previous) != 0)
        qFatal("The thread's privileges could not be read");
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(previous), std::end(previous), lowered);
    // Only the effective bits are cleared. The permitted ones stay, which is what lets the
    // destructor take the privileges back.
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    if (::syscall(SYS_capset, &header, lowered) != 0)
        qFatal("The thread's privileges could not be lowered");
}

WithoutPrivileges::~WithoutPrivileges()
{
    __user_cap_header_struct header = capabilityHeader();
    ::syscall(SYS_capset, &header, previous);
}

void appendEntry(const QString& archive, const QString& name, const QByteArray& content)
{
    ZipArchive::HandlePtr zip = ZipArchive::open(archive, 0, 'a');
    QCOMPARE(ZipArchive::openEntry(zip.get(), name), 0);
    QCOMPARE(ZipArchive::writeEntry(zip.get(), content.constData(), content.size()), 0);
    QCOMPARE(ZipArchive::close(std::move(zip)), 0);
}

bool run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace test
