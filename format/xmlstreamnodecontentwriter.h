#pragma once

#include "model/node/nodeactor.h"

class QByteArray;
class QString;
class QVariant;
class QXmlStreamWriter;

namespace Orbel::Persistence {

// Writes the child elements that carry a node's bulk content (rich texts,
// payloads, pictures, reference fields, tables, document variables and
// shapes) after its attributes and before its children. Payloads are z64
// text, texts go into CDATA.
class XMLStreamNodeContentWriter : public Document::NodeActor
{
public:
    explicit XMLStreamNodeContentWriter(QXmlStreamWriter* writer);
    ~XMLStreamNodeContentWriter() override;

    void preBlob(Document::BlobNode* node) override;
    void preShape(Document::ShapeNode* node) override;
    void preCanvas(Document::CanvasNode* node) override;
    void preDrawable(Document::DrawableNode* node) override;
    void preIdea(Document::IdeaNode* node) override;
    void preRoot(Document::RootNode* node) override;

    QXmlStreamWriter* writer;
    // Copies of the tree writer's options; layer is never negative here.
    bool includeSettingsVariables = false;
    int layer = 0;
    bool allLayers = false;

private:
    void writeCData(const QString& element, const QString& text);
    // The table idea's "SpreadSheet" element, copied from its XML text;
    // nothing for an empty or unreadable text.
    void writeTable(const Document::IdeaNode* node);
    // A "Variable" element: the value as text when it has one, else its
    // serialised bytes.
    void writeVariable(const QString& name, const QVariant& value);
};

} // namespace Orbel::Persistence
