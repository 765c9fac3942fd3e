#pragma once

#include "model/ops/typednodeop.h"

#include <QString>
#include <QVariant>

namespace Orbel::Document {

class IdeaNode;

// Sets one field of an idea's reference record. Applying it, in redo and
// undo alike, stores the held value (overwriting) and keeps the value the
// field had: an invalid value when the record did not hold the field. It
// leaves the modified date alone. XML: "field" (the field's key name) and
// "value" (the value's stream form); a value of a type no reference field
// holds reads as an invalid value.
class BibRefFieldValueOp : public TypedNodeOp<BibRefFieldValueOp>
{
public:
    static constexpr int TypeId = 338;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "BibRefFieldValueOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change reference field");
    static constexpr auto Handler = &DocumentOpActor::handleBibRefFieldValueOp;

    BibRefFieldValueOp(IdeaNode* idea, int field, const QVariant& value);
    // A blank operation, with its menu text.
    BibRefFieldValueOp();
    ~BibRefFieldValueOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    // The values are attributes; there is no content.
    void writeContent(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int field() const { return m_field; }
    QVariant value() const { return m_value; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    int m_field = 0;
    QVariant m_value;
};

} // namespace Orbel::Document
