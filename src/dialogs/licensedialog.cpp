#include "dialogs/licensedialog.h"
#include "ui_licensedialog.h"

#include "stylesheet.h"

#include <QFile>
#include <QRegularExpression>

namespace {

/// The licence comes as plain text with hard line breaks. Its paragraphs are made to flow, and
/// its titles, which are indented far or numbered, to stand out.
QString licenseAsRichText()
{
    QFile file(":/texts/license.txt");
    if (!file.open(QIODevice::ReadOnly))
        return {};

    const QRegularExpression sectionTitle(R"(^ *\d+\. [^\n]*$)");
    QString html;
    for (const QString& paragraph : QString::fromUtf8(file.readAll()).split("\n\n")) {
        QString text = paragraph.toHtmlEscaped();
        if (paragraph.startsWith(QString(10, ' ')))
            html += "<h3>" + text.replace('\n', "<br>") + "</h3>";
        else if (sectionTitle.match(paragraph).hasMatch())
            html += "<h4>" + text + "</h4>";
        else
            html += "<p>" + text + "</p>";
    }
    return html;
}

} // namespace

LicenseDialog::LicenseDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::LicenseDialog>())
{
    ui->setupUi(this);
    setStyleSheet(loadStyleSheet(":/styles/dialogs.qss"));
    ui->textBrowser->setHtml(licenseAsRichText());
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::close);
}

LicenseDialog::~LicenseDialog() = default;
