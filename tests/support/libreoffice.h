// LibreOffice as a reference reader and writer of spreadsheets for tests and
// benchmarks: a file converted headless, with a profile of its own.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Orbel::Test {

// The soffice program, or an empty text with the reason in *why.
inline QString sofficeProgram(QString* why = nullptr)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() && why)
        *why = QStringLiteral("soffice is not installed (tools/install-deps.sh installs libreoffice-calc-nogui)");
    return soffice;
}

// Converts the file with the filter ("xlsx", "csv:..."), writing into the
// folder, whose "profile" subfolder holds LibreOffice's settings. False
// with LibreOffice's complaint in *error.
inline bool convertWithLibreOffice(const QString& source, const QString& filter, const QString& folder,
                                   QString* error)
{
    const QString soffice = sofficeProgram(error);
    if (soffice.isEmpty())
        return false;
    QProcess convert;
    convert.setWorkingDirectory(folder);
    convert.start(soffice, { QStringLiteral("--headless"),
                             QStringLiteral("-env:UserInstallation=")
                                 + QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
                             QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, source });
    if (!convert.waitForFinished(600000) || convert.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(convert.readAllStandardError());
        return false;
    }
    return true;
}

// A flat OpenDocument spreadsheet around the automatic styles and the
// sheets (each a table:table element).
inline QString flatSpreadsheet(const QString& automaticStyles, const QString& sheets)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
               "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n")
           + automaticStyles + QStringLiteral("<office:body><office:spreadsheet>\n") + sheets
           + QStringLiteral("</office:spreadsheet></office:body></office:document>\n");
}

} // namespace Orbel::Test
