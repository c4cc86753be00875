#pragma once

// What the tests that drive the real window need to see and disturb of the user's worlds.

#include "appsettings.h"
#include "constants.h"
#include "core/projectdatabase.h"
#include "core/projectrecord.h"
#include "support/editor/editor.h"
#include "widgets/desktop/itemgridwidget.h"
#include "widgets/desktop/renameprojectdialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>

namespace test {

inline QString libraryPath()
{
    return applicationDataFolder() + '/' + Constants::LIBRARY_DB;
}

inline QString worldFolder(const QString& name)
{
    return AppSettings::instance()->projectsDirectory() + '/' + name;
}

/// As if the editor had never run. No window may be open.
inline void forgetAllWorlds()
{
    QDir(AppSettings::instance()->projectsDirectory()).removeRecursively();
    QFile::remove(libraryPath());
    QDir().mkpath(applicationDataFolder());
    AppSettings::instance()->settings->clear();
    AppSettings::instance()->settings->setValue("ddialog_seen", true);
}

/// Another program that has the library open.
class OtherProgram
{
public:
    OtherProgram()
        : name(QUuid::createUuid().toString()), db(QSqlDatabase::addDatabase("QSQLITE", name))
    {
        db.setDatabaseName(libraryPath());
        db.open();
    }
    ~OtherProgram()
    {
        db = {};
        QSqlDatabase::removeDatabase(name);
    }

    /// Gives the first value of the answer. A statement that fails is a fatal error.
    QVariant run(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            qFatal("Failed: %s", qPrintable(sql));
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString name;
    QSqlDatabase db;
};

inline QByteArray storedScene(const QString& name)
{
    return OtherProgram().run("SELECT scene FROM projects WHERE name = ?", {name}).toByteArray();
}

inline int storedWorldCount()
{
    return OtherProgram().run("SELECT count(*) FROM projects").toInt();
}

/// Goes to the desktop and chooses from a tile's context menu. What that brings up may be expected
/// already.
inline void chooseFromTile(Editor& editor, const QString& world, const QString& entry)
{
    editor->switchWorkspace(Workspace::Worlds);
    ItemGridWidget* tile = editor.tile(world);
    bool chosen = false;
    editor.answers.expectFirst<QMenu>([&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == entry)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
        chosen = true;
    });
    openContextMenu(tile, {8, 8});
    QTRY_VERIFY_WITH_TIMEOUT(chosen, PATIENCE_MS);
}

inline void renameWorld(Editor& editor, const QString& world, const QString& newName)
{
    chooseFromTile(editor, world, "Rename");
    auto* dialog = find<RenameProjectDialog>(editor.tile(world));
    find<QLineEdit>(dialog)->setText(newName);
    click(find<QPushButton>(dialog, "ok"));
}

/// Goes to the desktop, presses Import World and answers its file dialog with the archive. The
/// questions that follow may be expected already.
inline void importArchive(Editor& editor, const QString& archive)
{
    editor->switchWorkspace(Workspace::Worlds);
    editor.answers.expectFirst<QFileDialog>([archive](QFileDialog* dialog) {
        find<QLineEdit>(dialog, "fileNameEdit")->setText(archive);
        static_cast<QDialog*>(dialog)->accept();
    });
    click(editor.find<QPushButton>("importWorld"));
}

} // namespace test
