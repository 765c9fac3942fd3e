#pragma once

#include "format/docfileexporter.h"

namespace Orbel::Persistence {

// Writes a document in the zipped form: the native XML split into parts, one
// zip entry per part, and the manifest "contents.xml" last.
class XMLDocXExporter : public DocFileExporter
{
    Q_OBJECT

public:
    XMLDocXExporter();
    ~XMLDocXExporter() override;

    // "XMLDocXExporter".
    QString name() const override;
    QStringList extraFiles(const QString& fileName, Document::DocumentObj* doc) const override;

    // False without a document. Throws Util::Exception when the document
    // does not split or the archive cannot be written.
    bool exportToDevice(QIODevice* device, const QString& suffix, Document::DocumentObj* doc) override;

    // Handed to the native writer: the root's variables also carry those of
    // the document settings.
    bool writeSettingsVariables = false;
    // Written for a template. The file form has no mark of it: the reader
    // learns it from the extension, so this changes nothing in the bytes.
    bool templateFile = false;
};

} // namespace Orbel::Persistence
