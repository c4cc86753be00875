#pragma once

// The three tabs of the Presets dock.

#include "io/materialpreset.h"
#include "widgets/presets/presetlist.h"

class QListWidgetItem;

/// A double click adds a primitive to the world.
class ModelPresets : public PresetList
{
    Q_OBJECT

public:
    explicit ModelPresets(QWidget* parent = nullptr);

    /// The icon's path starts at the program's folder.
    void addModel(const QString& name, const QString& iconPath);

private slots:
    void onPrimitiveSelected(const QModelIndex& itemIndex);
};

/// A click gives the selected mesh node a new material.
class MaterialSets : public PresetList
{
    Q_OBJECT

public:
    explicit MaterialSets(QWidget* parent = nullptr);

    /// Adds every file of the program's preset folder.
    void loadPresets();
    void addPreset(const MaterialPreset& preset);

private slots:
    void applyMaterialPreset(const QListWidgetItem* item);

private:
    QList<MaterialPreset> presets;
};

/// A click replaces the world's sky.
class SkyPresets : public PresetList
{
    Q_OBJECT

public:
    explicit SkyPresets(QWidget* parent = nullptr);

    /// The icon is the sky's front face. The other five lie beside it, named after their sides.
    void addSkyItem(const QString& iconPath, const QString& name);
    /// Registers a sky of one picture for applySky().
    void addSkyImage(const QString& path) { skyImages.append(path); }

public slots:
    void applyCubeSky(const QListWidgetItem* item);
    /// Uses the single picture with the item's index. No click leads here.
    void applySky(const QListWidgetItem* item);

private:
    template <typename Change>
    void changeSky(Change change);

    QStringList cubeSkies;
    QStringList skyImages;
};
