#pragma once

#include "io/assetiobase.h"

/// Holds the object of a JSON file, and resolves paths against that file's folder.
class JsonFileReader : public AssetIOBase
{
public:
    void load(const QString& filePath) { object = readJsonFile(filePath); }
    /// Empty when the file didn't hold one.
    QJsonObject getJsonObject() const { return object; }

private:
    QJsonObject object;
};
