#include "model/idea/ideanode.h"

#include "core/ops/operationhandle.h"
#include "model/ops/hyperlinknodeblobop.h"
#include "model/ops/hyperlinknodefilecontainedop.h"
#include "model/ops/hyperlinknodepreviewop.h"
#include "model/ops/hyperlinknodeurlop.h"

// The hyperlink content of an idea: its target, the held file and a preview.

namespace Orbel::Document {

namespace {

// Pushes the executed operation that carries the new value inside the named
// step.
template <typename Op, typename Value>
void pushHyperlinkChange(IdeaNode* idea, const QString& operation, const Value& value)
{
    OrbelUtil::OperationHandle handle = idea->startOperation(operation);
    idea->pushOp(new Op(idea, value), true);
}

} // namespace

void IdeaNode::setURL_p(const QUrl& url)
{
    if (url == m_url)
        return;
    m_url = url;
    // The kind's icon follows the scheme: chosen again on next use.
    clearKindCaches();
    emit contentsChanged();
    emit contentsChanged(id());
    if (state() == Active) {
        emit urlChanged(m_url);
        notifyNodeChanged(ChangeContent);
    }
}

void IdeaNode::setFileContained_p(bool contained)
{
    if (contained == m_fileContained)
        return;
    m_fileContained = contained;
    clearKindCaches();
    emit contentsChanged();
    emit contentsChanged(id());
    if (state() == Active) {
        emit fileContainedChanged(m_fileContained);
        notifyNodeChanged(ChangeContent);
    }
}

void IdeaNode::setFileBlob_p(const QByteArray& blob)
{
    // Two empty arrays are the same, whether null or not.
    if (blob.size() == m_fileBlob.size() && blob == m_fileBlob)
        return;
    m_fileBlob = blob;
    emit contentsChanged();
    emit contentsChanged(id());
    if (state() == Active) {
        emit fileBlobChanged(m_fileBlob);
        notifyNodeChanged(ChangeContent);
    }
}

void IdeaNode::setPreview_p(const QImage& preview)
{
    if (preview == m_preview)
        return;
    m_preview = preview;
    emit contentsChanged();
    emit contentsChanged(id());
    if (state() == Active) {
        emit previewChanged(m_preview);
        notifyNodeChanged(ChangeContent);
    }
}

void IdeaNode::setURL(const QUrl& url)
{
    if (url != m_url)
        pushHyperlinkChange<HyperlinkNodeURLOp>(this, tr("change url"), url);
}

void IdeaNode::setFileContained(bool contained)
{
    if (contained != m_fileContained)
        pushHyperlinkChange<HyperlinkNodeFileContainedOp>(this, tr("change file contained"), contained);
}

void IdeaNode::setFileBlob(const QByteArray& blob)
{
    if (blob.size() != m_fileBlob.size() || blob != m_fileBlob)
        pushHyperlinkChange<HyperlinkNodeBlobOp>(this, tr("change data"), blob);
}

void IdeaNode::setPreview(const QImage& preview)
{
    if (preview != m_preview)
        pushHyperlinkChange<HyperlinkNodePreviewOp>(this, tr("change preview"), preview);
}

} // namespace Orbel::Document
