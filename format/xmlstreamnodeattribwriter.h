#pragma once

#include "model/node/nodeactor.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QXmlStreamWriter;

namespace Orbel::Document {
class DrawableNode;
}

namespace Orbel::Persistence {

// Writes the attributes of the node element the tree writer has just opened:
// for each node class a fixed list in a fixed order, each either always or
// only when it differs from what a reader assumes when it is missing. Each
// class's operation writes its more general class's attributes first.
//
// Texts and attribute values lose the characters XML 1.0 cannot hold, so a
// saved file always opens again.
class XMLStreamNodeAttribWriter : public Document::NodeActor
{
public:
    explicit XMLStreamNodeAttribWriter(QXmlStreamWriter* writer);
    ~XMLStreamNodeAttribWriter() override;

    void preCanvas(Document::CanvasNode* node) override;
    void preDrawable(Document::DrawableNode* node) override;
    void preIdea(Document::IdeaNode* node) override;
    void preLink(Document::LinkNode* node) override;
    void preLayered(Document::Node* node) override;
    void preNode(Document::Node* node) override;

    // What QDateTime::toString(Qt::ISODate) gives, made faster for the
    // times a document holds.
    static QString isoDateTimeText(const QDateTime& dateTime);

    QXmlStreamWriter* writer;
    // The text the writer writes into, when it writes into a QString the
    // caller owns: attributes are then appended to it directly, in the
    // writer's own form, which spares the writer's slow escaping.
    QString* directText = nullptr;
    // Copies of the tree writer's options; layer is never negative here.
    int layer = 0;
    bool allLayers = false;

private:
    // Without all layers a node hidden on the layer gets only its id, so
    // that what refers to it can still be restored.
    bool writesOnlyId(const Document::DrawableNode* node);
    void writeIdeaAttributes(const Document::IdeaNode* idea);
    void writeIdeaLayerLists(const Document::IdeaNode* idea);
    void writeText(const QString& name, const QString& value);
    // A value of characters that need no escaping (digits, hexadecimal,
    // "#", "-", ":", ".", ",", ";", letters of the Latin alphabet).
    void writePlain(const QString& name, QLatin1StringView value);
    void writeDate(const QString& name, const QDateTime& dateTime);
    // False, with nothing appended, for a value holding a character XML 1.0
    // does not allow.
    static bool appendAttribute(QString* text, const QString& name, const QString& value);

    // The last date written and its text.
    QDateTime m_lastDate;
    QString m_lastDateText;
    // The text in Latin-1 when it needs no escaping; empty otherwise.
    QByteArray m_lastDatePlain;
};

} // namespace Orbel::Persistence
