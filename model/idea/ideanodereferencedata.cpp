// The reference record every idea carries; a reference idea shows it, image
// and table ideas cite it in their captions.
#include "model/idea/ideanode.h"

#include "core/ops/operationhandle.h"
#include "model/ops/bibreffieldvalueop.h"
#include "model/ops/bibrefreftypeop.h"

namespace Orbel::Document {

void IdeaNode::setRefType_p(int type)
{
    if (type == m_bibRef.refType())
        return;
    m_bibRef.setRefType(type);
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
    if (state() == Active)
        notifyNodeChanged(emitRefFieldValueChanged(field));
}

void IdeaNode::setRefType(int type)
{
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

void IdeaNode::setBibRef(const BibRefLib::BibRefStruct& record)
{
    setRefType(record.refType());
    const QList<int> fields = record.fieldIds();
    for (const int field : fields)
        setRefFieldValue(field, record.fieldValue(field));
}

int IdeaNode::emitRefTypeChanged()
{
    emit refTypeChanged(id(), BibRefLib::BibUtils::RefType(m_bibRef.refType()));
    return ChangeContent;
}

int IdeaNode::emitRefFieldValueChanged(int field)
{
    emit refFieldValueChanged(id(), BibRefLib::BibUtils::FieldType(field), m_bibRef.fieldValue(field));
    return ChangeContent;
}

int IdeaNode::emitRefFieldValuesChanged()
{
    const QList<int> fields = m_bibRef.fieldIds();
    for (const int field : fields)
        emitRefFieldValueChanged(field);
    return fields.isEmpty() ? 0 : ChangeContent;
}

} // namespace Orbel::Document
