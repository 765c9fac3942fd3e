/*
 * Supplies what readers share: wildcard patterns built from the suffixes a subclass names, and
 * opening a file by name before passing it to the subclass's Import().
 */
#include "format/docimporter.h"

#include "core/util/exception.h"

#include <QFile>
#include <QFileInfo>

namespace Orbel::Persistence {

DocImporter::DocImporter() = default;

DocImporter::~DocImporter() = default;

QStringList DocImporter::extensionPatterns(bool documents, bool templates) const
{
    QStringList patterns;
    const QStringList suffixes = extensions(documents, templates);
    patterns.reserve(suffixes.size());
    for (const QString& suffix : suffixes)
        patterns.append(QStringLiteral("*.%1").arg(suffix));
    return patterns;
}

bool DocImporter::importFile(const QString& fileName, Document::DocumentObj*& doc, bool flag)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw Util::Exception(tr("Importer failed to open document %1").arg(fileName));
    // The device lives in this stack frame, so Import() must not keep the pointer beyond its
    // return.
    return Import(&file, fileName, doc, flag);
}

} // namespace Orbel::Persistence
