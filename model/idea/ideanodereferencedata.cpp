// The reference record every idea carries; a reference idea shows it, image
// and table ideas cite it in their captions.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "model/idea/ideacreation.h"
#include "model/node/layerednode.h"
#include "model/ops/bibreffieldvalueop.h"
#include "model/ops/bibrefreftypeop.h"

#include <QCoreApplication>
#include <QList>

#include <utility>

namespace Orbel::Document {

// Writes the type straight into the record with no undo step, which is what readDom() needs;
// setRefType() is the undoable way in. An equal type returns before any signal.
void IdeaNode::setRefType_p(int type)
{
    if (type == m_bibRef.refType())
        return;
    m_bibRef.setRefType(type);
    // An idea that is not Active, such as one still being built, takes the new type silently:
    // neither contentsChanged signal nor the node notification goes out.
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    // A listener may have taken the idea out of the document meanwhile.
    if (state() == Active)
        notifyNodeChanged(emitRefTypeChanged());
}

void IdeaNode::setRefFieldValue_p(int field, const QVariant& value)
{
    // An absent field reads as an invalid value, so storing an invalid value
    // for it is no change.
    if (m_bibRef.fieldValue(field) == value)
        return;
    m_bibRef.setFieldValue(field, value, true);
    emit contentsChanged();
    emit contentsChanged(id());
    // The state is read after the two signals, since a listener may have changed it. The signals
    // themselves go out in any state; only the node notification needs an Active idea.
    if (state() == Active)
        notifyNodeChanged(emitRefFieldValueChanged(field));
}

void IdeaNode::setRefType(int type)
{
    // Checked before startOperation(), so that setting the type the idea already has opens no
    // operation and pushes nothing.
    if (type == m_bibRef.refType())
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change ref type"));
    pushOp(new BibRefRefTypeOp(this, type), true);
}

void IdeaNode::setRefFieldValue(int field, const QVariant& value)
{
    if (m_bibRef.fieldValue(field) == value)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change ref data"));
    pushOp(new BibRefFieldValueOp(this, field, value), true);
}

// Merges the record into the idea rather than replacing it: a field the idea holds and the record
// lacks keeps its value. With fields 3 and 5 here and 5 and 7 in the record, 3 stays, 5 is
// overwritten and 7 is added. Equal values push no op.
void IdeaNode::setBibRef(const BibRefLib::BibRefStruct& record)
{
    setRefType(record.refType());
    const QList<int> fields = record.fieldIds();
    for (const int field : fields)
        setRefFieldValue(field, record.fieldValue(field));
}

// The flag is returned whether or not the signal was emitted, because notifyNodeChanged() needs it
// even when nobody listens.
int IdeaNode::emitRefTypeChanged()
{
    if (mayBeHeard<&IdeaNode::refTypeChanged>())
        emit refTypeChanged(id(), BibRefLib::BibUtils::RefType(m_bibRef.refType()));
    return ChangeContent;
}

int IdeaNode::emitRefFieldValueChanged(int field)
{
    if (mayBeHeard<&IdeaNode::refFieldValueChanged>())
        emit refFieldValueChanged(id(), BibRefLib::BibUtils::FieldType(field), m_bibRef.fieldValue(field));
    return ChangeContent;
}

int IdeaNode::emitRefFieldValuesChanged()
{
    const QList<int> fields = m_bibRef.fieldIds();
    for (const int field : fields)
        emitRefFieldValueChanged(field);
    // With no fields nothing was announced, so no change is reported.
    return fields.isEmpty() ? 0 : ChangeContent;
}

QString IdeaNode::referenceShortText() const
{
    return m_bibRef.toHtmlTable(false);
}

IdeaNode* addReferenceIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    // Opened before the idea is created, so that the creation and the visibility changes below
    // fall within one operation.
    const OrbelUtil::OperationHandle operation = parent->startOperation(
        QCoreApplication::translate("Orbel::Document::IdeaNode", "add bibliography reference idea"));
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::BibRef, parent, layer, position);
    if (!idea)
        return nullptr;
    const LayeredNode* layers = layeredNodeCast(parent);
    if (!layers)
        return idea;
    // References belong on the References layers: where the map has any,
    // the new reference shows there and nowhere else.
    QList<int> referenceLayers;
    // Both lists are filled before any visibility changes. With layer 0 shown, layer 1 a
    // references layer and layer 2 hidden, they become {0} and {1}, and the idea ends up on layer
    // 1 alone, even if the caller asked for layer 0.
    QList<int> otherShownLayers;
    for (int index = 0; index < layers->layerCount(); ++index) {
        if (layers->layerType(index) == Global::Enums::AllReferencesLayer)
            referenceLayers.append(index);
        else if (idea->isVisible(index))
            otherShownLayers.append(index);
    }
    if (referenceLayers.isEmpty())
        return idea;
    for (const int index : std::as_const(otherShownLayers))
        idea->setVisible(index, false);
    for (const int index : std::as_const(referenceLayers))
        idea->setVisible(index, true);
    return idea;
}

} // namespace Orbel::Document
