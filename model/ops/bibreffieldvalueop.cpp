/*
 * Keeps one reference field's value in a stored history and swaps it with the idea's value on each
 * application. Reading needs the field before the value, because the field's declared type decides
 * how the text is tried first. Redo and undo are the same swap and so have to alternate: after a
 * redo the operation holds the former value, after an undo the new one again.
 */
#include "model/ops/bibreffieldvalueop.h"

#include "core/uiutil/binarytext.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/idea/ideanode.h"
#include "model/ops/storedvaluetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <utility>

namespace Orbel::Document {

namespace {

// A stored history is a file like any other: the value is read only as a
// type a reference field holds, the field's own type first. Text comes
// second because a field keeps text that did not convert to its type.
QVariant refFieldValueFromStoredText(int field, const QString& text)
{
    QList<QMetaType> candidates;
    const int declared = BibRefLib::fieldValueType(field);
    if (BibRefLib::isRefFieldValueType(declared))
        candidates.append(QMetaType(declared));
    for (const int type : { int(QMetaType::QString), int(QMetaType::QUrl), int(QMetaType::QDate),
                            int(QMetaType::QDateTime), int(QMetaType::QUuid), int(QMetaType::Int),
                            int(QMetaType::Double), int(QMetaType::Bool) }) {
        // The declared type is already in front: a QUrl field tries QUrl, then QString, QDate and
        // so on, and the first type that reads the text wins.
        if (type != declared)
            candidates.append(QMetaType(type));
    }
    QVariant value;
    for (const QMetaType& type : std::as_const(candidates)) {
        if (storedValueFromText(text, type, &value))
            return value;
    }
    return QVariant();
}

} // namespace

BibRefFieldValueOp::BibRefFieldValueOp(IdeaNode* idea, int field, const QVariant& value)
    : TypedNodeOp(idea, menuText())
    , m_field(field)
    , m_value(value)
{
}

BibRefFieldValueOp::BibRefFieldValueOp()
{
    setText(menuText());
}

BibRefFieldValueOp::~BibRefFieldValueOp() = default;

bool BibRefFieldValueOp::readAttributes(const QDomElement& element)
{
    if (!element.hasAttribute(QStringLiteral("field")))
        return false;
    m_field = BibRefLib::fieldFromName(element.attribute(QStringLiteral("field")));
    // A missing attribute fails the read, while a value that fits no type does not: it is held as
    // an invalid QVariant.
    if (!element.hasAttribute(QStringLiteral("value")))
        return false;
    m_value = refFieldValueFromStoredText(m_field, element.attribute(QStringLiteral("value")));
    return true;
}

void BibRefFieldValueOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("field"), BibRefLib::fieldName(m_field));
    writer->writeAttribute(QStringLiteral("value"), UIUtil::variantToString(m_value));
}

void BibRefFieldValueOp::writeContent(QXmlStreamWriter*) const
{
}

void BibRefFieldValueOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void BibRefFieldValueOp::redoOnNode(Node* node)
{
    IdeaNode* idea = ideaNodeCast(node);
    if (!idea)
        return;
    // Taken before the setter overwrites it. With A in the field and B held, the field gets B and
    // A is held; the next call reverses that.
    QVariant kept = idea->refFieldValue(m_field);
    idea->setRefFieldValue_p(m_field, m_value);
    m_value = std::move(kept);
}

} // namespace Orbel::Document
