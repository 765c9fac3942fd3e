// Splitting a text idea's body into sub-ideas with the AI service: each
// selected text idea goes out in its own request, and its answer comes back
// with a cookie naming the document, the idea and the very instruction sent,
// so that nothing of the view has to be kept in between.
#include "app/ai/airequest.h"
#include "app/ai/aiservice.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "mapview/ai/aianswers.h"
#include "mapview/ai/aihelpers.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "textview/view/texteditimpl.h"

#include <QJsonArray>
#include <QVariantList>

namespace Orbel::TView {

using Document::IdeaNode;
namespace Answers = MMView::AIAnswers;

namespace {

// Status-bar messages, shown for two seconds.
constexpr int statusFlags = 0x800;

constexpr qsizetype cookieEntries = 3;

bool documentChangeable(const DocLib::Doc* document)
{
    return document && !document->isLocked() && !document->isUserLocked();
}

} // namespace

// The idea's text goes in as the contents of a JSON string: quotes and line
// breaks in it cannot end the quoted part and speak to the service.
QString TextEditImpl::splitInstruction(const QString& text)
{
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."]: the escaped text lies between the first two and last two
    // characters.
    const QString escaped = QString::fromUtf8(quoted.mid(2, quoted.size() - 4));
    return QStringLiteral(
               "I have a text document that I need to split into local units, called ideas, each expressing a "
               "single idea allowing for nested ideas, the smallest unit should be a single sentence but could "
               "also be a paragraph. If a logical unit already has a title in the text use that title, otherwise "
               "please generate an appropriate title for the logical unit. The resulting document needs to be in "
               "JSON format containing the logical units with variables for the title called title, the contents "
               "of the idea called idea and nested ideas called ideas, and I need your answer to be a valid JSON "
               "document, (please do not add a note): \"%1\"")
        .arg(escaped);
}

void TextEditImpl::aiSplitText()
{
    if (!AI::AIService::hasInstance() || !AI::AIService::Instance()->checkAICloudAvailable(tr("split text")))
        return;
    const Document::DocumentObj* document = documentObj();
    if (!document || !m_documentNode)
        return;
    if (!documentChangeable(doc())) {
        emitLogMessage(statusFlags, tr("Could not split text: the document cannot be changed at the moment."));
        return;
    }
    QList<QUuid> ids;
    for (const QPointer<Document::Node>& entry : m_documentNode->selectionEntries()) {
        const IdeaNode* idea = entry ? Document::constIdeaNodeCast(entry.data()) : nullptr;
        if (idea && idea->ideaType() == Document::IdeaNodeTypes::Text && !idea->isLocked())
            ids.append(idea->id());
    }
    if (ids.size() > Answers::maxRequests) {
        emitLogMessage(statusFlags, tr("Select at most %1 text ideas to split.").arg(Answers::maxRequests));
        return;
    }
    for (const QUuid& id : std::as_const(ids)) {
        const IdeaNode* idea = Document::constIdeaNodeCast(m_documentNode->childById(id));
        if (!idea)
            continue;
        const QString instruction = splitInstruction(idea->plainText());
        // The request is the view's child: it goes with the view, and its
        // answer with it.
        AI::AIRequest* request = AI::AIService::Instance()->createRequest(this);
        connect(request, &AI::AIRequest::aiResponseReceived, this, &TextEditImpl::onAISplitTextReceived,
                Qt::UniqueConnection);
        connect(request, &AI::AIRequest::error, this, &TextEditImpl::onAIError, Qt::UniqueConnection);
        request->sendMessage(QVariantList{document->uuid(), id, instruction}, instruction);
    }
}

void TextEditImpl::onAISplitTextReceived(const QVariant& cookie, const QJsonDocument& answer)
{
    const Document::DocumentObj* document = documentObj();
    if (!document || !m_documentNode || cookie.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList entries = cookie.toList();
    if (entries.size() != cookieEntries || entries.at(0).typeId() != QMetaType::QUuid
        || entries.at(1).typeId() != QMetaType::QUuid || entries.at(2).typeId() != QMetaType::QString
        || entries.at(0).toUuid() != document->uuid())
        return;
    IdeaNode* idea = Document::ideaNodeCast(m_documentNode->childById(entries.at(1).toUuid()));
    if (!idea)
        return;
    const QString name = tr("split idea");
    if (!documentChangeable(doc()) || idea->isLocked()) {
        emitLogMessage(statusFlags, tr("Could not %1: \"%2\" cannot be changed at the moment.").arg(name, idea->title()));
        return;
    }
    // The answer was made from the text as it was sent; a text edited since
    // would be overwritten by it.
    if (splitInstruction(idea->plainText()) != entries.at(2).toString()) {
        emitLogMessage(statusFlags, tr("The text of \"%1\" changed while the AI was splitting it; its answer was "
                                       "not used.")
                                        .arg(idea->title()));
        return;
    }
    const Answers::SplitAnswer split = Answers::readSplitAnswer(answer);
    const Answers::SplitPlan& plan = split.plan;
    if (!split.usable || (plan.units.isEmpty() && !plan.rootBody && plan.rootTitle.isEmpty())) {
        emitLogMessage(statusFlags, tr("The AI answer held no titled part of the text; nothing was split."));
        return;
    }
    const int layer = m_currentLayer;
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(name);
    const MMView::SplitOutcome outcome = MMView::applySplitPlan(idea, layer, plan, MMView::SplitTitles::InTextOnly);
    if (outcome.created > 0) {
        // Its text now lives in the sub-ideas.
        idea->setText(QString());
        if (IdeaNode* central = idea->centralIdea(layer))
            central->autoArrangeQuietly(layer, true, 0.0, false);
    }
    if (outcome.capped)
        emitLogMessage(statusFlags, tr("The AI answer held more than %1 parts or was nested deeper than %2; only "
                                       "the first were used.")
                                        .arg(Answers::maxSplitUnits)
                                        .arg(Answers::maxSplitDepth));
}

void TextEditImpl::onAIError(const QVariant&, int code)
{
    emitLogMessage(statusFlags, tr("Error %1 received when executing AI command.").arg(code));
}

} // namespace Orbel::TView
