/*
 * Puts a text stream between the open device and the subclass's writeStream(); the suffix has no
 * influence on the output.
 */
#include "format/docstreamexporter.h"

#include <QTextStream>

namespace Orbel::Persistence {

DocStreamExporter::DocStreamExporter(const QString& directory)
    : DocFileExporter(directory)
{
}

DocStreamExporter::~DocStreamExporter() = default;

bool DocStreamExporter::exportToDevice(QIODevice* device, const QString& suffix, Document::DocumentObj* doc)
{
    Q_UNUSED(suffix)
    if (!doc)
        return false;
    QTextStream stream(device);
    // The stream's destructor flushes the remaining text after writeStream() has answered.
    return writeStream(stream, doc);
}

} // namespace Orbel::Persistence
