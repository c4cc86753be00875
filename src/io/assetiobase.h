#pragma once

#include <QColor>
#include <QDir>
#include <QJsonObject>
#include <QVector3D>

/// What the readers and writers of stored files share: the folder that stored paths are relative
/// to, and the reading of values. Whatever is stored, a number read here is finite.
class AssetIOBase
{
public:
    static QDir getDirFromFileName(const QString& filePath);
    void setDirFromFileName(const QString& filePath) { folder = getDirFromFileName(filePath); }

    /// The path as it is stored. Resource paths, and paths that are relative already, stay.
    QString getRelativePath(const QString& path) const;
    /// The file that a stored path names; empty when there is none. Resource paths stay.
    QString getAbsolutePath(const QString& path) const;

    /// Invalid for an empty object.
    static QColor readColor(const QJsonObject& color);
    static QVector3D readVector3(const QJsonObject& vector);
    static double readNumber(const QJsonValue& value, double fallback = 0);
    static float readFloat(const QJsonValue& value, float fallback = 0);

protected:
    /// Sets the folder to the file's. Empty when the file doesn't hold a JSON object.
    QJsonObject readJsonFile(const QString& filePath);

    QDir folder;
};
