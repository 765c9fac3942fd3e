/*
 * Reads a committed expected text from the test data folder and writes an actual text under the
 * current folder, both as UTF-8, so the two files can be compared.
 */
#include "tests/model/helper_expectedhtml.h"

#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace Orbel::Test {

QString expectedHtml(const QString& folder, const QString& name)
{
    QFile file(testDataFolder() + QStringLiteral("/model/") + folder + QLatin1Char('/') + name
               + QStringLiteral(".html"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing expected text %1>").arg(file.fileName());
    return QString::fromUtf8(file.readAll());
}

QString keepActualHtml(const QString& folder, const QString& name, const QString& text)
{
    // The folder "a" gives "a-actual"; mkpath also succeeds when it already exists. The path is
    // returned whether or not the write worked.
    const QString keptFolder = folder + QStringLiteral("-actual");
    QDir().mkpath(keptFolder);
    QFile file(keptFolder + QLatin1Char('/') + name + QStringLiteral(".html"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return QDir::current().absoluteFilePath(file.fileName());
}

} // namespace Orbel::Test
