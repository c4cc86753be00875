/*
 * Keeps the two chosen paths as members, apart from the form, so that a caller can fetch them once
 * the dialog has ended.
 */
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LoadMeshDialog;
}

/// Asks for a mesh file and, optionally, a texture.
class LoadMeshDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadMeshDialog(QWidget* parent = nullptr);
    ~LoadMeshDialog() override;

    // Empty until a file has been chosen.
    QString getMeshPath() const { return meshPath; }
    QString getTexturePath() const { return texturePath; }

public slots:
    void loadMesh();
    void loadTexture();

private:
    std::unique_ptr<Ui::LoadMeshDialog> ui;
    QString meshPath;
    QString texturePath;
};
