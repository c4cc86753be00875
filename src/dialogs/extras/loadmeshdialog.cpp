/*
 * Lets the user pick two files, each through its own button, and keeps their paths for the caller
 * to read after the dialog ends. The form's fields only display the paths.
 */
#include "dialogs/extras/loadmeshdialog.h"
#include "ui_loadmeshdialog.h"

#include <QFileDialog>

LoadMeshDialog::LoadMeshDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::LoadMeshDialog>())
{
    ui->setupUi(this);
    connect(ui->loadMeshButton, &QPushButton::clicked, this, &LoadMeshDialog::loadMesh);
    connect(ui->loadTextureButton, &QPushButton::clicked, this, &LoadMeshDialog::loadTexture);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

LoadMeshDialog::~LoadMeshDialog() = default;

void LoadMeshDialog::loadMesh()
{
    // A cancelled chooser returns an empty path, which clears both the stored path and the field.
    meshPath = QFileDialog::getOpenFileName(this);
    ui->meshEdit->setText(meshPath);
}

void LoadMeshDialog::loadTexture()
{
    texturePath = QFileDialog::getOpenFileName(this);
    ui->texEdit->setText(texturePath);
}
