#pragma once

#include "format/docstreamexporter.h"

#include <functional>

class QXmlStreamWriter;

namespace Orbel::Persistence {

// Writes a document as one native XML file: the declaration, the root
// element "Orbel" with the document's properties, the previews, the document
// settings and the node tree.
class XMLStreamDocExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    // The format version every file gets.
    static const char* const formatVersion;

    XMLStreamDocExporter();
    ~XMLStreamDocExporter() override;

    QString name() const override;
    QStringList extraFiles(const QString& fileName, Document::DocumentObj* doc) const override;
    bool needsMapImage() const override;
    // The preview's size: the map image is kept only as the preview.
    QSize mapImageBound() const override;
    static constexpr QSize previewSize { 1024, 768 };

    // Writes into the stream's device, not through the stream. False, with
    // nothing written, without a document or for a layer the document does
    // not have. Throws Util::Exception when the device fails to take it all.
    bool writeStream(QTextStream& stream, Document::DocumentObj* doc) override;

    // The root's variables also carry those of the document settings.
    bool writeSettingsVariables = false;
    // Only the structural nodes: no ideas, links, shapes or blobs.
    bool structureOnly = false;
    bool writePreviews = true;
    // Written for a template. The file form has no mark of it: the reader
    // learns it from the extension, so this changes nothing in the bytes.
    bool templateFile = false;
    // The same XML as UTF-16 with a byte-order mark and a declaration that
    // names it; otherwise UTF-8.
    bool trueUnicode = false;
    // Line breaks and tab indents between elements. A reader that drops
    // white space between elements reads the same document without them.
    bool formatted = true;

private:
    // With directText, the text the writer writes into; nodeWritten is called
    // after each node.
    void writeContent(QXmlStreamWriter* writer, Document::DocumentObj* doc, QString* directText = nullptr,
                      const std::function<void()>& nodeWritten = {}) const;
    void writePreviewElements(QXmlStreamWriter* writer) const;
};

} // namespace Orbel::Persistence
