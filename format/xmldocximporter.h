#pragma once

#include "format/docimporter.h"

namespace Orbel::Persistence {

// Reads a document of the zipped form: the manifest "contents.xml" names the
// parts, the zip entries hold their data, and the merged text goes to the
// native reader. A file that cannot be read throws and leaves the document
// as it was.
class XMLDocXImporter : public DocImporter
{
    Q_OBJECT

public:
    XMLDocXImporter();
    ~XMLDocXImporter() override;

    // True, or a thrown Util::Exception that names the file and the reason.
    // The flag is not handed on: the native reader always reads the root's
    // properties and the settings of a zipped document.
    bool Import(QIODevice* device, const QString& fileName, Document::DocumentObj*& doc, bool flag) override;
    // "Conflora".
    QString displayName() const override;
    QStringList extensions(bool documents, bool templates) const override;

    // Whether the file or device is a zip archive holding "contents.xml" and
    // "document.xml" at its top level; never throws.
    static bool canImportFile(const QString& fileName);
    static bool canImportDevice(QIODevice* device);

    // Handed to the native reader.
    bool isTemplate = false;
    bool readAllLayers = true;
    bool renewIds = true;

    // Whether the native reader parsed the merged text of the last Import as
    // it read it (XMLDocImporter::wasStreamed()).
    bool wasStreamed() const { return m_streamed; }

private:
    bool m_streamed = false;
};

} // namespace Orbel::Persistence
