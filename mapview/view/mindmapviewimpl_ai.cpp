// The AI assistant commands of the map view: each entry checks the AI
// service, may ask for parameters, and sends prompts with a context that
// names the document and the nodes by id; each answer comes back through
// that context, is read into a plan, and is applied as one named step
// under the same rules as every other map command.
#include "mapview/view/mindmapviewimpl.h"

#include "app/ai/airequest.h"
#include "app/ai/aiservice.h"
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/ai/aianswers.h"
#include "mapview/ai/aihelpers.h"
#include "mapview/ai/aimarkideasdialog.h"
#include "mapview/ai/aiqualifylinksdialog.h"
#include "mapview/ai/aisummarizeideasdialog.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/ideanodeneighbourconstiterator.h"
#include "model/node/layerednode.h"

#include <QInputDialog>
#include <QJsonDocument>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace Orbel::MMView {

namespace {

namespace Answers = AIAnswers;

// Status-bar messages of the view's commands.
constexpr int statusFlags = 2048;

// Yields the null id for a view with no document. Senders put this id first in each context and
// the readers compare it again, so an answer that was asked for another document is dropped.
QUuid documentIdOf(const MindmapViewImpl* view)
{
    const Document::DocumentObj* document = view->documentObj();
    return document ? document->uuid() : QUuid();
}

// Asked by every command the user starts, before it opens a dialog or builds a prompt. The
// overloads that take the dialog's values do not ask again.
bool cloudAvailable(const QString& actionText)
{
    return AI::AIService::Instance()->checkAICloudAvailable(actionText);
}

// The request is the view's child: it goes with the view, and its answer
// with it.
template <typename AnswerSlot>
void sendRequest(MindmapViewImpl* view, const QVariant& context, const QString& prompt, AnswerSlot answerSlot)
{
    AI::AIRequest* request = AI::AIService::Instance()->createRequest(view);
    // Both connections stand before the message goes out, so an answer or error that comes at once
    // still finds its receiver. Qt::UniqueConnection works with member functions only, so
    // answerSlot must be a pointer to a member of the view and not a lambda.
    QObject::connect(request, &AI::AIRequest::aiResponseReceived, view, answerSlot, Qt::UniqueConnection);
    QObject::connect(request, &AI::AIRequest::error, view, &MindmapViewImpl::onAIError, Qt::UniqueConnection);
    request->sendMessage(context, prompt);
}

// Whether a command of count requests may go; says why not.
bool requestCountAllowed(MindmapViewImpl* view, qsizetype count)
{
    // The limit itself is still allowed. Callers ask before their first send, so a command over
    // the limit sends nothing at all instead of a part. Commands that pack their whole selection
    // into one request have no need to ask.
    if (count <= Answers::maxRequests)
        return true;
    emit view->logMessage(statusFlags, MindmapViewImpl::tr("Select at most %1 ideas or links for this AI command.")
                                           .arg(Answers::maxRequests));
    return false;
}

// Contexts carry ids and not pointers because a node may be deleted while the answer is on its
// way. The result is null without a document node, for a null id, for an id that is not found and
// for a node of another type, so every caller has to test it.
template <typename T>
T* nodeById(const MindmapViewImpl* view, const QUuid& id)
{
    const Document::LayeredNode* documentNode = view->documentNode();
    if (!documentNode || id.isNull())
        return nullptr;
    return qobject_cast<T*>(documentNode->childById(id));
}

// Compares the exact type: QVariant would also convert a text into a uuid, and such an entry must
// not pass.
bool isUuid(const QVariant& value)
{
    return value.typeId() == QMetaType::QUuid;
}

// Exactly int, although QVariant could convert other numbers too. A sender that put a 64-bit
// number or a double into its context would have its own answer refused here.
bool isInt(const QVariant& value)
{
    return value.typeId() == QMetaType::Int;
}

// A list-form context of exactly the types given ('u' uuid, 'i' int, 's'
// text) whose document is the view's; anything else is not ours.
bool readListContext(const MindmapViewImpl* view, const QVariant& context, const char* types, QVariantList& entries)
{
    // Example: "uius" takes document id, layer, node id and prompt, as the focused brainstorm and
    // link title commands send them. The types text must begin with 'u', as entry 0 is read as the
    // document id. On false, entries may already be filled and must not be used.
    if (context.typeId() != QMetaType::QVariantList)
        return false;
    entries = context.toList();
    // The exact length is needed: it keeps types[i] within the text below and makes at(0) valid at
    // the end.
    if (entries.size() != static_cast<qsizetype>(qstrlen(types)))
        return false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariant& entry = entries.at(i);
        // Any letter besides 'u' and 'i' counts as text.
        const bool ok = types[i] == 'u' ? isUuid(entry) : types[i] == 'i' ? isInt(entry)
                                                                          : entry.typeId() == QMetaType::QString;
        if (!ok)
            return false;
    }
    return entries.at(0).toUuid() == documentIdOf(view);
}

// The map-form context's entries, when "docId" names the view's document
// and each key asked for has its type.
struct MapContext
{
    // The whole map is kept, keys nobody asked for included. The accessors do not report a missing
    // key but give a null id, 0, an empty text or an empty list, so read only keys that were named
    // to readMapContext.
    QVariantMap entries;

    QUuid uuid(const char* key) const { return entries.value(QLatin1String(key)).toUuid(); }
    int integer(const char* key) const { return entries.value(QLatin1String(key)).toInt(); }
    QString text(const char* key) const { return entries.value(QLatin1String(key)).toString(); }
    QList<QUuid> uuids(const char* key) const
    {
        // Order and length stay as they were sent, because the answer's positions are indexes into
        // this list.
        QList<QUuid> ids;
        for (const QVariant& id : entries.value(QLatin1String(key)).toList())
            ids.append(id.toUuid());
        return ids;
    }
};

// Fills read before it checks, so read means something only when this returns true. A missing key
// gives an invalid variant, whose type matches none of those asked for, and so fails just like a
// key of the wrong type.
bool readMapContext(const MindmapViewImpl* view, const QVariant& context, std::initializer_list<const char*> uuidKeys,
                    std::initializer_list<const char*> intKeys, std::initializer_list<const char*> textKeys,
                    std::initializer_list<const char*> uuidListKeys, MapContext& read)
{
    if (context.typeId() != QMetaType::QVariantMap)
        return false;
    read.entries = context.toMap();
    const QVariant documentId = read.entries.value(QStringLiteral("docId"));
    if (!isUuid(documentId) || documentId.toUuid() != documentIdOf(view))
        return false;
    for (const char* key : uuidKeys) {
        if (!isUuid(read.entries.value(QLatin1String(key))))
            return false;
    }
    for (const char* key : intKeys) {
        if (!isInt(read.entries.value(QLatin1String(key))))
            return false;
    }
    for (const char* key : textKeys) {
        if (read.entries.value(QLatin1String(key)).typeId() != QMetaType::QString)
            return false;
    }
    for (const char* key : uuidListKeys) {
        const QVariant list = read.entries.value(QLatin1String(key));
        if (list.typeId() != QMetaType::QVariantList)
            return false;
        const QVariantList ids = list.toList();
        // Each id is checked because toUuid() would quietly turn a wrong entry into a null id. An
        // empty list passes.
        if (!std::all_of(ids.cbegin(), ids.cend(), isUuid))
            return false;
    }
    return true;
}

// Whether the answer may change the map now: the map takes edits (not
// read-only, not locked by another holder). Says why not.
bool answerAllowed(MindmapViewImpl* view, const QString& operation)
{
    // Tested when the answer arrives and not only when the command starts, as the map's state can
    // change in between. True also promises a document node, which the handlers then use without a
    // test of their own.
    if (!view->isReadOnly() && view->documentNode())
        return true;
    emit view->logMessage(statusFlags,
                          MindmapViewImpl::tr("Could not %1: the map cannot be changed at the moment.").arg(operation));
    return false;
}

// The text names the cap twice; one arg() call fills both places, as it replaces every occurrence
// of the lowest-numbered marker.
void reportCapped(MindmapViewImpl* view, bool capped, int cap)
{
    if (capped)
        emit view->logMessage(statusFlags, MindmapViewImpl::tr("The AI answer held more than %1 entries, only the "
                                                               "first %1 were used.")
                                               .arg(cap));
}

void reportInvalidAnswer(MindmapViewImpl* view)
{
    emit view->logMessage(statusFlags, MindmapViewImpl::tr("Failed to receive valid response from AI."));
}

// A new central text idea at the free spot nearest the view's centre;
// asked anew for each idea, which stands in the scene before the next ask.
Document::IdeaNode* newCentralIdea(MindmapViewImpl* view, int layer, const QString& title)
{
    const QPointF at = view->viewCentreScenePoint();
    Document::IdeaNode* idea = Document::createTextIdeaAt(view->documentNode(), layer, UIUtil::Vec2D(at.x(), at.y()));
    if (!idea)
        return nullptr;
    idea->setCentral(layer, true);
    idea->setState(Document::Node::Active);
    idea->setTitle(title);
    return idea;
}

// Lays out from the tree's central idea, so that the whole tree makes room and not just the branch
// below the given idea. An idea without a central one on this layer is its own start; null is
// accepted and does nothing.
void arrangeTreeOf(Document::IdeaNode* idea, int layer)
{
    if (!idea)
        return;
    Document::IdeaNode* central = idea->centralIdea(layer);
    (central ? central : idea)->autoArrangeQuietly(layer, true, 0.0, false);
}

// The order of the arguments is the direction of the link: the first idea is the from end, the
// second the to end. The subgroup handler depends on this direction when it looks for links that
// start at the asking idea.
Document::LinkNode* linkIdeas(MindmapViewImpl* view, Document::IdeaNode* from, Document::IdeaNode* to)
{
    return Document::addLinkBetween(view->documentNode(), view->currentLayer(), from->id(), to->id(),
                                    UIUtil::Vec2DList(), from->id());
}

// "1. title" entries of the group prompts: quoted, ", " between, " " last.
QString numberedGroupSubjects(const QList<Document::IdeaNode*>& ideas)
{
    // Two ideas A and B give "1. A", "2. B" and a closing space. The numbers start at 1 while list
    // positions start at 0. Number and title go into one arg() call, so a title that contains a
    // text such as %1 is not taken for a marker.
    QString text;
    for (qsizetype i = 0; i < ideas.size(); ++i) {
        text += QStringLiteral("\"%1. %2\"").arg(QString::number(i + 1), ideas.at(i)->title());
        text += i + 1 < ideas.size() ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return text;
}

// Shared by both grouping commands, so one reader serves both answers. Subjects are to come back
// as their numbers and not as titles, since titles may repeat or be reworded.
QString groupPrompt(const QList<Document::IdeaNode*>& subjects)
{
    return QStringLiteral("Please suggest groups for the following list of subjects: ") + numberedGroupSubjects(subjects)
           + QStringLiteral(" and as answer only return a JSON document which contains an array called 'groups' which "
                            "contains objects called 'group' which have a 'name' and inside each group an array with "
                            "'subject' objects which each contain the original subject index as variable 'index'.");
}

// Must be given the same list, in the same order, as the prompt: the id at position n belongs to
// the subject numbered n + 1.
QVariantList idList(const QList<Document::IdeaNode*>& ideas)
{
    QVariantList ids;
    for (const Document::IdeaNode* idea : ideas)
        ids.append(idea->id());
    return ids;
}

// The links of a link command: the down links of the target ideas, then
// the selected links, each once, only those with both ends.
QList<Document::LinkNode*> linkSetOf(const MindmapViewImpl* view, bool withSubtree)
{
    const Document::LayeredNode* documentNode = view->documentNode();
    const int layer = view->currentLayer();
    QList<Document::LinkNode*> links;
    QSet<const Document::LinkNode*> taken;
    // A link is marked as taken even if it lacks an end, so it is looked at once only. Both ends
    // are required because the prompts read the titles of both ideas without a test.
    auto take = [&](Document::LinkNode* link) {
        if (!link || taken.contains(link))
            return;
        taken.insert(link);
        if (link->constFromIdea() && link->constToIdea())
            links.append(link);
    };
    for (Document::IdeaNode* idea : aiTargetIdeas(documentNode, layer, withSubtree)) {
        Document::LinkNode* link = idea->firstDownLink(layer);
        // Stops the walk if the chain of down links comes back to a link it has passed. The set is
        // new for each idea; repeats between ideas are caught by taken.
        QSet<const Document::LinkNode*> walked;
        while (link && !walked.contains(link)) {
            walked.insert(link);
            // Reference links are left out of the walk without being marked as taken, so one that
            // the user selected is still picked up by the loop over the selection below.
            if (!link->isReference())
                take(link);
            link = idea->nextDownLink(layer, link, true);
        }
    }
    forEachSelected(documentNode, [&take](Document::Node* node) {
        take(qobject_cast<Document::LinkNode*>(node));
        return true;
    });
    return links;
}

template <typename Slot>
void openTextDialog(MindmapViewImpl* view, Slot slot)
{
    if (!cloudAvailable(MindmapViewImpl::tr("do generate map from unstructured text")))
        return;
    // The canvas is the dialog's parent where there is one, otherwise the view itself.
    QWidget* parent = view->canvasView() ? static_cast<QWidget*>(view->canvasView()) : view;
    auto* dialog = new QInputDialog(parent);
    // The dialog is opened without waiting and nobody keeps its pointer, so it has to delete
    // itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(MindmapViewImpl::tr("Generate Ideamap from Unstructured Text"));
    dialog->setLabelText(MindmapViewImpl::tr("Paste the text to be split below:") + QLatin1Char('\n')
                         + MindmapViewImpl::tr("(This is an experimental feature and may fail.)"));
    dialog->setOption(QInputDialog::UsePlainTextEditForTextInput);
    // Emitted only when the dialog is accepted, so cancelling sends nothing. With the view as
    // receiver the connection ends when the view goes.
    QObject::connect(dialog, &QInputDialog::textValueSelected, view, slot);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

// The two templates differ in what they ask: the first follows sections and titles the text
// already has, the second also wants titles made up where none exist. Both ask for the same keys
// 'title', 'idea' and 'ideas', so one answer handler serves both. The text is put in by a single
// arg(), so percent signs within it stay as they are.
QString splitPrompt(bool structured, const QString& text)
{
    const QString structuredTemplate = QStringLiteral(
        "I have here a structured text document with titles, sections and subsections that I need to split into "
        "local units, called ideas, each expressing a single idea allowing for nested ideas, the smallest unit should "
        "be a section of the text. The resulting document needs to be in JSON format containing the logical units "
        "with variables for the title called 'title', the original text of the idea converted into simple html with "
        "numbers removed called 'idea' and nested ideas called 'ideas', and I need your answer to be a valid JSON "
        "document, (please do not add a note). Here is the text document: %1");
    const QString unstructuredTemplate = QStringLiteral(
        "I have here a text document that I need to split into local units, called ideas, each expressing a single "
        "idea allowing for nested ideas, the smallest unit should be a single sentence but could also be several "
        "paragraphs. The text document also needs a title if it is not already present. If a logical unit already "
        "has a title in the text use that title, otherwise please generate an appropriate title for the logical "
        "unit. The resulting document needs to be in JSON format containing the logical units with variables for "
        "the title called 'title', the original text of the idea converted into simple html with numbers removed "
        "called 'idea' and nested ideas called 'ideas', and I need your answer to be a valid JSON document, (please "
        "do not add a note). Here is the text document: %1");
    return (structured ? structuredTemplate : unstructuredTemplate).arg(text);
}

void sendSplitRequest(MindmapViewImpl* view, bool structured, const QString& text)
{
    // The dialog does not block, so the map may have gone by the time the text is accepted.
    if (!view->documentNode())
        return;
    const QString prompt = splitPrompt(structured, text);
    // The prompt is the third entry and matches the 's' of "uis". The handler needs it for the
    // type check only and never reads it.
    sendRequest(view, QVariantList{documentIdOf(view), view->currentLayer(), prompt}, prompt,
                &MindmapViewImpl::onAISplitTextResponseReceived);
}

// Creates the items of a brainstorm answer; below asking (linked, with the
// connections as link titles) when given.
void createBrainstormIdeas(MindmapViewImpl* view, int layer, const Answers::BrainstormPlan& plan,
                           Document::IdeaNode* asking)
{
    // Each item stands for itself: one whose idea cannot be created is left out and the others
    // still go in.
    for (const Answers::BrainstormItem& item : plan.items) {
        Document::IdeaNode* idea = newCentralIdea(view, layer, item.title);
        if (!idea)
            continue;
        // The description comes from the answer and is set as idea text, so it goes through
        // safeHtml before it gets there.
        idea->setText(Answers::safeHtml(item.description));
        if (!asking)
            continue;
        Document::LinkNode* link = Document::addLinkBetween(view->documentNode(), layer, asking->id(), idea->id(),
                                                            UIUtil::Vec2DList(), asking->id());
        // The connection is missing when the prompt did not ask for it or the answer left it out;
        // the link then stays without a title from here.
        if (link && item.connection)
            link->setTitle(*item.connection);
    }
}

} // namespace

// --- Brainstorming ---

void MindmapViewImpl::aiFreeBrainstorm()
{
    if (!cloudAvailable(tr("do free brainstorm")) || !m_documentNode)
        return;
    QStringList titles;
    // Any selection counts, also one of links only. That gives no titles and ends in the message
    // below, not in a brainstorm over the whole map.
    if (m_documentNode->selectionCount() > 0) {
        QList<std::pair<int, Document::IdeaNode*>> selected;
        forEachSelected(m_documentNode.data(), [&selected](Document::Node* node) {
            if (auto* idea = qobject_cast<Document::IdeaNode*>(node))
                selected.append({idea->selectionOrder(), idea});
            return true;
        });
        // The titles follow the order in which the user selected them. The stable sort keeps ideas
        // with equal order numbers in the order of the walk.
        std::stable_sort(selected.begin(), selected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : std::as_const(selected))
            titles.append(entry.second->title());
    } else {
        // With nothing selected, every idea among the document node's children gives its title.
        for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(1)) {
            if (auto* idea = qobject_cast<Document::IdeaNode*>(it.currentNode()))
                titles.append(idea->title());
        }
    }
    if (titles.isEmpty()) {
        emit logMessage(statusFlags, tr("Cannot brainstorm on empty ;-)"));
        return;
    }
    // All titles go into one subject and one request, so there is no request count to check here;
    // the focused brainstorm sends one request for each idea.
    const QString prompt =
        QStringLiteral("Please brainstorm on the subject of %1 and return only a JSON file which consists of an array "
                       "called 'items' which contains objects called 'item' with topic as variable 'title' and "
                       "description as variable 'description' so that your answer is a valid JSON document.")
            .arg(joinSubjects(titles));
    sendRequest(this, QVariantList{documentIdOf(this), currentLayer(), prompt}, prompt,
                &MindmapViewImpl::onAIFreeResponseReceived);
}

// Each selected idea gets its own request and thus its own answer, which is applied as a separate
// step. Ten ideas mean ten answers, in whatever order they arrive. An empty selection ends without
// a message.
void MindmapViewImpl::aiFocusedBrainstorm(bool withLinkTitles)
{
    if (!cloudAvailable(tr("do focused brainstorm")) || !m_documentNode)
        return;
    const QList<Document::IdeaNode*> ideas = selectedIdeasInSelectionOrder(m_documentNode.data());
    if (ideas.isEmpty() || !requestCountAllowed(this, ideas.size()))
        return;
    const int layer = currentLayer();
    const QString linkTemplate = QStringLiteral(
        "Please brainstorm on the subject of %1 and return only a JSON file which consists of an array called 'items' "
        "which contains objects called 'item' with topic as variable 'title' and topic description as variable "
        "'description' and also a short description (ideally a maximum of 4 words) as variable 'connection' which "
        "explains how the topic is related to the subject so that your answer is a valid JSON document.");
    const QString plainTemplate = QStringLiteral(
        "Please brainstorm on the subject of %1 and return only a JSON file which consists of an array called 'items' "
        "which contains objects called 'item' with topic as variable 'title' and topic description as variable "
        "'description' so that your answer is a valid JSON document.");
    for (Document::IdeaNode* idea : ideas) {
        // The subject is the idea's title path and not just its own title, so that a short title
        // is understood in its place in the map.
        const QString prompt =
            (withLinkTitles ? linkTemplate : plainTemplate).arg(joinSubjects(ideaTitlePath(idea, layer)));
        // Layer and asking idea are fixed now. By the time the answer comes, the user may have
        // selected something else or changed layers.
        sendRequest(this, QVariantList{documentIdOf(this), layer, idea->id(), prompt}, prompt,
                    &MindmapViewImpl::onAIFocusedResponseReceived);
    }
}

void MindmapViewImpl::onAIFreeResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    QVariantList entries;
    // A context that does not fit is dropped without a message: it is not an answer to this
    // command on this document.
    if (!readListContext(this, context, "uis", entries))
        return;
    const QString name = tr("AI free brainstorm");
    if (!answerAllowed(this, name))
        return;
    const int layer = entries.at(1).toInt();
    const Answers::BrainstormPlan plan = Answers::readBrainstormAnswer(answer);
    // Opened only after the edit check. It stays in scope to the end of the method, so everything
    // created below belongs to the one step.
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    if (!plan.hasItems) {
        reportInvalidAnswer(this);
        return;
    }
    // Without an asking idea, the new ideas stay unlinked central ideas and no tree is arranged.
    createBrainstormIdeas(this, layer, plan, nullptr);
    reportCapped(this, plan.capped, Answers::maxBrainstormItems);
}

void MindmapViewImpl::onAIFocusedResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    QVariantList entries;
    if (!readListContext(this, context, "uius", entries))
        return;
    const Answers::BrainstormPlan plan = Answers::readBrainstormAnswer(answer);
    // Judged before the edit check and before the frame, so a useless answer is reported as such
    // even when the map takes no edits, and no frame is opened for it.
    if (!plan.hasItems) {
        reportInvalidAnswer(this);
        return;
    }
    const QString name = tr("AI focused brainstorm");
    if (!answerAllowed(this, name))
        return;
    const int layer = entries.at(1).toInt();
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    Document::IdeaNode* asking = nodeById<Document::IdeaNode>(this, entries.at(2).toUuid());
    // The asking idea was deleted while the request ran. Its items would have nothing to hang on,
    // so none are made.
    if (!asking)
        return;
    // New links would start at the asking idea, so a lock on it stops the whole answer; the user
    // is told its title.
    if (asking->isLocked()) {
        frame.addLockedTitle(asking->title());
        frame.reportLocked(CommandFrame::IdeaFamily);
        return;
    }
    createBrainstormIdeas(this, layer, plan, asking);
    // One layout after all items are linked, instead of one for each item.
    arrangeTreeOf(asking, currentLayer());
    reportCapped(this, plan.capped, Answers::maxBrainstormItems);
}

// --- Grouping ---

void MindmapViewImpl::aiGroupIdeas()
{
    if (!cloudAvailable(tr("group ideas")) || !m_documentNode)
        return;
    const int layer = currentLayer();
    QList<Document::IdeaNode*> subjects;
    // Only ideas that are central on this layer take part. The others are passed over without a
    // message as long as two remain: of three selected ideas with one already in a tree, two are
    // sent.
    for (Document::IdeaNode* idea : selectedIdeasInSelectionOrder(m_documentNode.data())) {
        if (idea->isCentral(layer))
            subjects.append(idea);
    }
    if (subjects.size() < 2) {
        emit logMessage(statusFlags, tr("Please select 2 or more central ideas or ideas that are not already connected."));
        return;
    }
    // ideaIds is made from the same list as the prompt's numbers. This is the only tie between the
    // answer's indexes and the nodes.
    const QVariantMap context{{QStringLiteral("docId"), documentIdOf(this)},
                              {QStringLiteral("layer"), layer},
                              {QStringLiteral("ideaIds"), idList(subjects)}};
    sendRequest(this, context, groupPrompt(subjects), &MindmapViewImpl::onAIGroupIdeasResponseReceived);
}

void MindmapViewImpl::aiInsertSubgroupIdeas()
{
    if (!cloudAvailable(tr("find subgroup ideas")) || !m_documentNode)
        return;
    const int layer = currentLayer();
    QList<Document::IdeaNode*> found;
    // Counts only the selected ideas that qualify, so other ideas may be selected too. A central
    // idea selected together with the ideas below it still passes, as those are not central
    // themselves.
    for (Document::IdeaNode* idea : selectedIdeasInSelectionOrder(m_documentNode.data())) {
        if (idea->isCentral(layer) && idea->subtreeIdeaCount(layer) >= 2)
            found.append(idea);
    }
    if (found.size() != 1) {
        emit logMessage(statusFlags, tr("Please select a single central idea that has other ideas connected to it."));
        return;
    }
    QList<Document::IdeaNode*> subjects;
    // The walk gives const ideas while the prompt helpers take plain pointers. Nothing is changed
    // through them here; only title and id are read. The answer handler will move only those that
    // hang directly below the asking idea.
    for (const Document::IdeaNode* child : found.first()->constSubtreeIdeas(layer, true))
        subjects.append(const_cast<Document::IdeaNode*>(child));
    const QVariantMap context{{QStringLiteral("docId"), documentIdOf(this)},
                              {QStringLiteral("layer"), layer},
                              {QStringLiteral("ideaId"), found.first()->id()},
                              {QStringLiteral("ideaIds"), idList(subjects)}};
    sendRequest(this, context, groupPrompt(subjects), &MindmapViewImpl::onAIInsertSubgroupIdeasResponseReceived);
}

void MindmapViewImpl::onAIGroupIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    MapContext read;
    if (!readMapContext(this, context, {}, {"layer"}, {}, {"ideaIds"}, read))
        return;
    const QString name = tr("group ideas");
    if (!answerAllowed(this, name))
        return;
    const int layer = read.integer("layer");
    const QList<QUuid> ids = read.uuids("ideaIds");
    // The reader is told how many subjects were sent. Its positions go straight into ids.at(), so
    // each must lie from 0 to size - 1; keep this count in step with the list.
    const Answers::GroupPlan plan = Answers::readGroupAnswer(answer, static_cast<int>(ids.size()));
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    QList<Document::IdeaNode*> roots;
    for (const Answers::Group& group : plan.groups) {
        QList<Document::IdeaNode*> members;
        for (int position : group.members) {
            Document::IdeaNode* member = nodeById<Document::IdeaNode>(this, ids.at(position));
            if (!member)
                continue;
            // A locked member is left out and named at the end; the rest of its group still goes
            // ahead.
            if (member->isLocked()) {
                frame.addLockedTitle(member->title());
                continue;
            }
            members.append(member);
        }
        // A group no subject is found for stays out of the map.
        if (members.isEmpty())
            continue;
        Document::IdeaNode* groupIdea = newCentralIdea(this, layer, group.name);
        if (!groupIdea)
            continue;
        for (Document::IdeaNode* member : std::as_const(members))
            linkIdeas(this, groupIdea, member);
        // Asked only after the members are linked, because those links decide which tree the group
        // idea stands in.
        Document::IdeaNode* parent = groupIdea->parentIdea(layer);
        roots.append(parent ? parent : groupIdea);
    }
    // Each tree once, after every group is in: a later group may join an
    // earlier one's tree.
    QSet<Document::IdeaNode*> arranged;
    for (Document::IdeaNode* root : std::as_const(roots)) {
        if (arranged.contains(root))
            continue;
        arranged.insert(root);
        root->autoArrangeQuietly(layer, true, 0.0, false);
    }
    // Called once after all groups, so that locked ideas from several groups appear in one report.
    frame.reportLocked(CommandFrame::IdeaFamily);
    reportCapped(this, plan.capped, Answers::maxGroups);
}

void MindmapViewImpl::onAIInsertSubgroupIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    MapContext read;
    if (!readMapContext(this, context, {"ideaId"}, {"layer"}, {}, {"ideaIds"}, read))
        return;
    const QString name = tr("insert sub-group ideas");
    if (!answerAllowed(this, name))
        return;
    const int layer = read.integer("layer");
    const QList<QUuid> ids = read.uuids("ideaIds");
    const Answers::GroupPlan plan = Answers::readGroupAnswer(answer, static_cast<int>(ids.size()));
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    // Everything is moved below this idea, so the handler stops if it has been deleted or is
    // locked, before any link is touched.
    Document::IdeaNode* asking = nodeById<Document::IdeaNode>(this, read.uuid("ideaId"));
    if (!asking)
        return;
    if (asking->isLocked()) {
        frame.addLockedTitle(asking->title());
        frame.reportLocked(CommandFrame::IdeaFamily);
        return;
    }
    for (const Answers::Group& group : plan.groups) {
        // The members still linked below the asking idea; one that is not
        // (moved meanwhile, or by an earlier group) is passed over.
        QList<std::pair<Document::IdeaNode*, Document::LinkNode*>> members;
        UIUtil::Vec2D sum;
        for (int position : group.members) {
            Document::IdeaNode* member = nodeById<Document::IdeaNode>(this, ids.at(position));
            if (!member)
                continue;
            Document::LinkNode* found = nullptr;
            // Only a link that runs from the asking idea straight to the member counts. Deeper
            // ideas of its subtree, and links running the other way, are not regrouped.
            for (Document::LinkNode* link : asking->links(layer)) {
                if (link->fromIdea() == asking && link->toIdea() == member) {
                    found = link;
                    break;
                }
            }
            if (!found)
                continue;
            // Moving a member deletes its link and gives it a new one, so both the link and the
            // member must be free of locks. In either case it is the member's title that is
            // reported.
            if (found->isLocked() || member->isLocked()) {
                frame.addLockedTitle(member->title());
                continue;
            }
            // Adds up the middle of each link, for the group idea's place. With the asking idea at
            // (0, 0) and members at (100, 0) and (100, 80), the middles are (50, 0) and (50, 40),
            // the sum is (100, 40) and the group idea goes to (50, 20).
            const UIUtil::Vec2D from = asking->position(layer);
            const UIUtil::Vec2D to = member->position(layer);
            sum.x += (from.x + to.x) / 2.0;
            sum.y += (from.y + to.y) / 2.0;
            members.append({member, found});
        }
        if (members.isEmpty())
            continue;
        // Cannot be zero, since a group without members was passed over just above.
        const double count = static_cast<double>(members.size());
        Document::IdeaNode* groupIdea =
            Document::createTextIdeaAt(m_documentNode.data(), layer, UIUtil::Vec2D(sum.x / count, sum.y / count));
        // Up to here no link has been deleted, so if the idea cannot be created the members stay
        // where they were.
        if (!groupIdea)
            continue;
        // The same setup as in newCentralIdea, which cannot be used here because it places its
        // idea near the view's centre and not between the asking idea and the members.
        groupIdea->setCentral(layer, true);
        groupIdea->setState(Document::Node::Active);
        groupIdea->setTitle(group.name);
        linkIdeas(this, asking, groupIdea);
        for (const auto& [member, link] : std::as_const(members)) {
            // The old link has to go, or the member would hang below both the asking idea and the
            // group. The new link starts afresh: nothing of the old one, such as its title, is
            // carried over. The pointer in members is not used after this.
            Document::LinkNode::deleteLink(link);
            linkIdeas(this, groupIdea, member);
        }
    }
    // One layout for all groups, started at the asking idea's parent if it has one, otherwise at
    // the asking idea itself.
    Document::IdeaNode* parent = asking->parentIdea(layer);
    (parent ? parent : asking)->autoArrangeQuietly(layer, true, 0.0, false);
    frame.reportLocked(CommandFrame::IdeaFamily);
    reportCapped(this, plan.capped, Answers::maxGroups);
}

// --- Link titles and strengths ---

void MindmapViewImpl::aiFindLinkTitles()
{
    if (!cloudAvailable(tr("find link titles")) || !m_documentNode)
        return;
    if (m_documentNode->selectionCount() == 0) {
        emit logMessage(statusFlags, tr("Must select at least one idea or link"));
        return;
    }
    // The dialog gets the overload with theme and subtree flag as its slot, and the command goes
    // on there. qOverload is needed because the method's name stands for both versions.
    AIQualifyLinksDialog::showDialog(canvasView(), selectedIdeasAreCentral(m_documentNode.data(), currentLayer()),
                                     tr("Find Link Titles"), relationPhrases(), this,
                                     qOverload<const QString&, bool>(&MindmapViewImpl::aiFindLinkTitles));
}

void MindmapViewImpl::aiFindLinkStrengths()
{
    if (!cloudAvailable(tr("find link strengths")) || !m_documentNode)
        return;
    if (m_documentNode->selectionCount() == 0) {
        emit logMessage(statusFlags, tr("Must select at least one idea or link"));
        return;
    }
    // The same dialog as for link titles, with another heading and another slot. It hands over a
    // theme here too, which the strengths command does not use.
    AIQualifyLinksDialog::showDialog(canvasView(), selectedIdeasAreCentral(m_documentNode.data(), currentLayer()),
                                     tr("Find Link Strengths"), relationPhrases(), this,
                                     qOverload<const QString&, bool>(&MindmapViewImpl::aiFindLinkStrengths));
}

void MindmapViewImpl::aiFindLinkTitles(const QString& theme, bool useSubtree)
{
    if (!m_documentNode)
        return;
    // Collected after the dialog and not before it, so the selection as it is at this moment
    // decides.
    const QList<Document::LinkNode*> links = linkSetOf(this, useSubtree);
    if (links.isEmpty()) {
        emit logMessage(statusFlags, tr("Please select links for which the titles need to be found."));
        return;
    }
    if (!requestCountAllowed(this, links.size()))
        return;
    // The theme comes from the dialog and is cut to the limit before it goes into the prompts.
    const QString relation = theme.left(Answers::maxDialogTextLength);
    for (Document::LinkNode* link : links) {
        // The theme stands between the two titles and must read as a relation: for a link from A
        // to B and the theme "depends on", the prompt asks how A depends on B.
        const QString prompt =
            QStringLiteral("Please tell me in a maximum of 4 words how %1 %2 %3 and return only a JSON file which "
                           "contains the answer in an object with a variable called \"relationship\" so that your "
                           "answer is a valid JSON document.")
                .arg(link->constFromIdea()->title(), relation, link->constToIdea()->title());
        sendRequest(this, QVariantList{documentIdOf(this), link->linkLayer(), link->id(), prompt}, prompt,
                    &MindmapViewImpl::onAIFindLinkTitlesResponseReceived);
    }
}

// The theme parameter is there only because the dialog's slot has this form.
void MindmapViewImpl::aiFindLinkStrengths(const QString& /*theme*/, bool useSubtree)
{
    if (!m_documentNode)
        return;
    const QList<Document::LinkNode*> links = linkSetOf(this, useSubtree);
    if (links.isEmpty()) {
        emit logMessage(statusFlags, tr("Please select links for which the titles need to be found."));
        return;
    }
    // All pairs share one request, so the number of links is not held against the request limit.
    // The pairs are numbered so that the answer can name them.
    QString prompt = QStringLiteral("Please assign to the following pairs of words a value from 1 to 9 which is a "
                                    "value for the strength of association of the word pairs: ");
    QVariantList linkIds;
    for (Document::LinkNode* link : links) {
        // The number is taken before the link's id is appended, so the first pair is 1 and its id
        // is at position 0. Escaping turns quotation marks in a title into entities, so a title
        // cannot end its quoted part early.
        prompt += QStringLiteral("pair %1:\"%2\",\"%3 ")
                      .arg(QString::number(linkIds.size() + 1), link->constFromIdea()->title().toHtmlEscaped(),
                           link->constToIdea()->title().toHtmlEscaped());
        linkIds.append(link->id());
    }
    prompt += QStringLiteral(" and as answer only return a JSON document which contains an array called \"strengths\" "
                             "with the word pair number as variable \"pair\" and the strength as integer value called "
                             "\"strength\".");
    const QVariantMap context{{QStringLiteral("docId"), documentIdOf(this)},
                              {QStringLiteral("layer"), currentLayer()},
                              {QStringLiteral("linkIds"), linkIds}};
    sendRequest(this, context, prompt, &MindmapViewImpl::onAIFindLinkStrengthsResponseReceived);
}

void MindmapViewImpl::onAIFindLinkTitlesResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    QVariantList entries;
    if (!readListContext(this, context, "uius", entries))
        return;
    const QString name = tr("find link titles");
    if (!answerAllowed(this, name))
        return;
    // This handler and the one for strengths only change a value on links that already exist; they
    // create nothing and arrange nothing. Both open their frame with NoBracket.
    CommandFrame frame(this, name, CommandFrame::NoBracket);
    const std::optional<QString> title = Answers::readLinkTitleAnswer(answer);
    Document::LinkNode* link = nodeById<Document::LinkNode>(this, entries.at(2).toUuid());
    // An answer without a title, or a link deleted meanwhile, changes nothing and is not reported.
    if (!title || !link)
        return;
    if (link->isLocked()) {
        frame.addLockedTitle(link->title());
        frame.reportLocked(CommandFrame::LinkFamily);
        return;
    }
    link->setTitle(*title);
}

void MindmapViewImpl::onAIFindLinkStrengthsResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    MapContext read;
    if (!readMapContext(this, context, {}, {"layer"}, {}, {"linkIds"}, read))
        return;
    const QString name = tr("determine strength of association");
    if (!answerAllowed(this, name))
        return;
    const QList<QUuid> ids = read.uuids("linkIds");
    CommandFrame frame(this, name, CommandFrame::NoBracket);
    // Works link by link: one that is gone is skipped, one that is locked is collected for the
    // report, and the rest get their width. As with groups, the count passed in is what keeps the
    // positions within ids.
    for (const Answers::Strength& strength : Answers::readStrengthsAnswer(answer, static_cast<int>(ids.size()))) {
        Document::LinkNode* link = nodeById<Document::LinkNode>(this, ids.at(strength.position));
        if (!link)
            continue;
        if (link->isLocked()) {
            frame.addLockedTitle(link->title());
            continue;
        }
        // The strength is shown as the link's line width; its title is left alone.
        link->setLineWidth(strength.width);
    }
    frame.reportLocked(CommandFrame::LinkFamily);
}

// --- Map from text ---

void MindmapViewImpl::aiGenerateMapFromStructuredText()
{
    // The dialog's text goes to the overload of the same name that takes a text, which picks the
    // prompt for structured text.
    openTextDialog(this, qOverload<const QString&>(&MindmapViewImpl::aiGenerateMapFromStructuredText));
}

void MindmapViewImpl::aiGenerateMapFromUnstructuredText()
{
    openTextDialog(this, qOverload<const QString&>(&MindmapViewImpl::aiGenerateMapFromUnstructuredText));
}

void MindmapViewImpl::aiGenerateMapFromStructuredText(const QString& text)
{
    sendSplitRequest(this, true, text);
}

void MindmapViewImpl::aiGenerateMapFromUnstructuredText(const QString& text)
{
    sendSplitRequest(this, false, text);
}

void MindmapViewImpl::onAISplitTextResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    QVariantList entries;
    if (!readListContext(this, context, "uis", entries))
        return;
    // Nothing usable makes nothing: no empty central idea is left behind.
    const Answers::SplitAnswer split = Answers::readSplitAnswer(answer);
    if (!split.usable) {
        reportInvalidAnswer(this);
        return;
    }
    const QString name = tr("split text");
    if (!answerAllowed(this, name))
        return;
    const int layer = entries.at(1).toInt();
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    const QPointF at = viewCentreScenePoint();
    Document::IdeaNode* top =
        Document::createTextIdeaAt(m_documentNode.data(), layer, UIUtil::Vec2D(at.x(), at.y()));
    if (!top)
        return;
    top->setCentral(layer, true);
    top->setState(Document::Node::Active);
    // Without a title in the answer, the top idea keeps the one it was created with. That is why
    // newCentralIdea, which always sets a title, is not used here.
    if (split.topTitle)
        top->setTitle(*split.topTitle);
    // The top idea has to exist first, as the plan is built below it. The outcome tells whether
    // the cap cut the plan short, which is reported once the tree is arranged.
    const SplitOutcome outcome = applySplitPlan(top, currentLayer(), split.plan);
    arrangeTreeOf(top, currentLayer());
    reportCapped(this, outcome.capped, Answers::maxSplitUnits);
}

// --- Reordering ---

void MindmapViewImpl::aiReorderIdeas()
{
    if (!cloudAvailable(tr("re-prioritise ideas")))
        return;
    QWidget* parent = canvasView() ? static_cast<QWidget*>(canvasView()) : this;
    auto* dialog = new QInputDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Re-Prioritise Ideas"));
    dialog->setLabelText(tr("Select what criterion should be used to re-prioritise the ideas:"));
    dialog->setOption(QInputDialog::UseListViewForComboBoxItems);
    // The four entries are suggestions only; the user may type a criterion of their own. That is
    // why the overload receiving it cuts its length.
    dialog->setComboBoxEditable(true);
    dialog->setComboBoxItems({tr("importance (high to low)"), tr("importance (low to high)"),
                              tr("urgency (low to high)"), tr("urgency (high to low)")});
    // Emitted on acceptance only. Which idea is meant is settled in the overload, from the
    // selection at that time.
    connect(dialog, &QInputDialog::textValueSelected, this, qOverload<const QString&>(&MindmapViewImpl::aiReorderIdeas));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void MindmapViewImpl::aiReorderIdeas(const QString& criterion)
{
    Document::IdeaNode* idea = firstSelectedIdea();
    if (!idea)
        return;
    const int layer = currentLayer();
    if (idea->subtreeIdeaCount(layer) < 2) {
        emit logMessage(statusFlags, tr("Please select a single idea that has other ideas connected to it."));
        return;
    }
    QList<Document::IdeaNode*> subjects;
    for (Document::IdeaNodeNeighbourConstIterator it(idea, layer, 0, true); !it.atEnd(); it.next()) {
        const Document::LinkNode* link = it.currentLink();
        // Reference links and links not visible on this layer do not make a neighbour a subject.
        if (link->isReference() || !link->isVisible(layer))
            continue;
        const Document::IdeaNode* neighbour = it.neighbourIdea();
        // A link without an idea at its other end, or one that leads back to the idea itself,
        // gives no subject.
        if (!neighbour || neighbour == idea)
            continue;
        // The iterator gives only const ideas; the lookup by id gives the same node for the list
        // of subjects and leaves out any that the document node does not find.
        if (auto* found = nodeById<Document::IdeaNode>(this, neighbour->id()))
            subjects.append(found);
    }
    const QString theme = criterion.left(Answers::maxDialogTextLength);
    // The title path gives the context in which the subjects are to be compared, as in the focused
    // brainstorm.
    QString prompt = QStringLiteral("Please can order the following subjects by %1 in the context of %2: ")
                         .arg(theme, joinSubjects(ideaTitlePath(idea, layer)));
    for (qsizetype i = 0; i < subjects.size(); ++i)
        prompt += QStringLiteral("\"%1. '%2'\" ").arg(QString::number(i + 1), subjects.at(i)->title());
    prompt += QStringLiteral("and as answer only return a JSON document which contains an array called subjects which "
                             "only contains the indices of the subjects in the new order.");
    // The theme travels along only to name the step when the answer comes; the ordering itself
    // needs just the ids.
    const QVariantMap context{{QStringLiteral("docId"), documentIdOf(this)},
                              {QStringLiteral("theidea"), idea->id()},
                              {QStringLiteral("layer"), layer},
                              {QStringLiteral("theme"), theme},
                              {QStringLiteral("ideaIds"), idList(subjects)}};
    sendRequest(this, context, prompt, &MindmapViewImpl::aiReorderIdeasResponseReceived);
}

void MindmapViewImpl::aiReorderIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    MapContext read;
    if (!readMapContext(this, context, {"theidea"}, {"layer"}, {"theme"}, {"ideaIds"}, read))
        return;
    // Looked up first because the tree is arranged from this idea at the end. If it is gone, the
    // answer is dropped without a message, even if subjects of it still exist.
    Document::IdeaNode* idea = nodeById<Document::IdeaNode>(this, read.uuid("theidea"));
    if (!idea)
        return;
    const QString name = tr("Reorder ideas by '%1'").arg(read.text("theme"));
    if (!answerAllowed(this, name))
        return;
    const int layer = read.integer("layer");
    const QList<QUuid> ids = read.uuids("ideaIds");
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    // Each entry pairs a subject's position in the list that was sent with its new priority. The
    // new order is stored only as priorities on this layer; no link is changed. A locked subject
    // keeps its old priority while the others still get theirs.
    for (const Answers::Priority& entry : Answers::readReorderAnswer(answer, static_cast<int>(ids.size()))) {
        Document::IdeaNode* subject = nodeById<Document::IdeaNode>(this, ids.at(entry.position));
        if (!subject)
            continue;
        if (subject->isLocked()) {
            frame.addLockedTitle(subject->title());
            continue;
        }
        subject->setPriority(layer, entry.priority);
    }
    // Runs after all priorities are set, so the layout sees the complete new order at once.
    arrangeTreeOf(idea, currentLayer());
    frame.reportLocked(CommandFrame::IdeaFamily);
}

// --- Marking ---

void MindmapViewImpl::aiMarkIdeas()
{
    if (!cloudAvailable(tr("mark ideas")) || !m_documentNode)
        return;
    AIMarkIdeasDialog::showDialog(canvasView(), selectedIdeasAreCentral(m_documentNode.data(), currentLayer()), this,
                                  qOverload<const QString&, int, bool>(&MindmapViewImpl::aiMarkIdeas));
}

void MindmapViewImpl::aiMarkIdeas(const QString& theme, int statusMarker, bool useSubtree)
{
    if (!m_documentNode || m_documentNode->selectionCount() == 0)
        return;
    const int layer = currentLayer();
    // Keeps the central ideas in the order they were first met, since a QHash has no order of its
    // own. Ideas a and c below X and b below Y, met as a, b, c, give centrals X, Y and the
    // subjects X: a, c and Y: b, so two requests.
    QList<const Document::IdeaNode*> centrals;
    QHash<const Document::IdeaNode*, QList<Document::IdeaNode*>> subjectsOf;
    for (Document::IdeaNode* idea : aiTargetIdeas(m_documentNode.data(), layer, useSubtree)) {
        const Document::IdeaNode* central = idea->constCentralIdea(layer);
        // Without a central idea there is no title to give as context, so the idea is left out.
        if (!central)
            continue;
        // Must be tested before the next statement: operator[] creates the entry, and after that
        // no central idea would ever be added to the list.
        if (!subjectsOf.contains(central))
            centrals.append(central);
        subjectsOf[central].append(idea);
    }
    // The limit counts trees and not ideas, as each central idea takes one request with all of its
    // subjects.
    if (centrals.isEmpty() || !requestCountAllowed(this, centrals.size()))
        return;
    const QString search = theme.left(Answers::maxDialogTextLength);
    for (const Document::IdeaNode* central : std::as_const(centrals)) {
        QString prompt = QStringLiteral("Please can you tell me which of the following subjects is %1 in the context "
                                        "of %2: ")
                             .arg(search, central->title());
        // New for each central idea, so the numbers start at 1 again in every prompt and match the
        // ids in that request's own context.
        QVariantList ids;
        for (Document::IdeaNode* idea : subjectsOf.value(central)) {
            prompt += QStringLiteral("\"%1. '%2'\" ").arg(QString::number(ids.size() + 1), idea->title());
            ids.append(idea->id());
        }
        prompt += QStringLiteral("and as answer only return a JSON document which contains an array called subjects "
                                 "which only contains the indices of the subjects.");
        const QVariantMap context{{QStringLiteral("docId"), documentIdOf(this)},
                                  {QStringLiteral("layer"), layer},
                                  {QStringLiteral("theme"), search},
                                  {QStringLiteral("ideaIds"), ids},
                                  {QStringLiteral("ideastatusmarker"), statusMarker}};
        sendRequest(this, context, prompt, &MindmapViewImpl::onAIMarkIdeasResponseReceived);
    }
}

void MindmapViewImpl::onAIMarkIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    MapContext read;
    if (!readMapContext(this, context, {}, {"layer", "ideastatusmarker"}, {"theme"}, {"ideaIds"}, read))
        return;
    const int status = read.integer("ideastatusmarker");
    // The marker must be one of the known values before it is used to name the step or set on an
    // idea.
    if (!Global::Enums::ideaStatusMarkerValues().contains(status))
        return;
    const QString name = tr("Mark ideas which are '%1' as '%2'")
                             .arg(read.text("theme"), Global::Enums::ideaStatusMarkerDisplayName(status));
    if (!answerAllowed(this, name))
        return;
    const QList<QUuid> ids = read.uuids("ideaIds");
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    // Only ideas the answer names are marked. The others keep the status they have; nothing is
    // cleared.
    for (int position : Answers::readMarkAnswer(answer, static_cast<int>(ids.size()))) {
        Document::IdeaNode* idea = nodeById<Document::IdeaNode>(this, ids.at(position));
        if (!idea)
            continue;
        if (idea->isLocked()) {
            frame.addLockedTitle(idea->title());
            continue;
        }
        idea->setStatus(status);
    }
    frame.reportLocked(CommandFrame::IdeaFamily);
}

// --- Summaries ---

void MindmapViewImpl::aiSummarizeIdeas()
{
    if (!cloudAvailable(tr("summarize ideas")) || !m_documentNode)
        return;
    AISummarizeIdeasDialog::showDialog(canvasView(), selectedIdeasAreCentral(m_documentNode.data(), currentLayer()),
                                       this, qOverload<const QString&, bool>(&MindmapViewImpl::aiSummarizeIdeas));
}

void MindmapViewImpl::aiSummarizeIdeas(const QString& theme, bool useSubtree)
{
    if (!m_documentNode || m_documentNode->selectionCount() == 0)
        return;
    // Each target idea takes its own request, as its full text goes into the prompt, so the limit
    // here counts ideas.
    const QList<Document::IdeaNode*> ideas = aiTargetIdeas(m_documentNode.data(), currentLayer(), useSubtree);
    if (ideas.isEmpty() || !requestCountAllowed(this, ideas.size()))
        return;
    const QString relevance = theme.left(Answers::maxDialogTextLength);
    for (Document::IdeaNode* idea : ideas) {
        // Theme, title and text go in by one arg() call, so percent signs in the idea's text are
        // not taken for markers. The closing instruction is added after that and stays outside the
        // replacement.
        const QString prompt =
            QStringLiteral("Please can you summarize the following text in a single sentence by %1 in the context of "
                           "%2: %3")
                .arg(relevance, idea->title(), idea->plainText())
            + QStringLiteral("and as answer only return a JSON document which contains a single object with the "
                             "variable 'summary' containing the summary.");
        // No layer is carried here, because the summary is set on the idea as a whole. The reader
        // is therefore given an empty list of int keys.
        const QVariantMap context{{QStringLiteral("docId"), documentIdOf(this)},
                                  {QStringLiteral("theme"), relevance},
                                  {QStringLiteral("ideaId"), idea->id()}};
        sendRequest(this, context, prompt, &MindmapViewImpl::onAISummarizeIdeasResponseReceived);
    }
}

void MindmapViewImpl::onAISummarizeIdeasResponseReceived(const QVariant& context, const QJsonDocument& answer)
{
    MapContext read;
    if (!readMapContext(this, context, {"ideaId"}, {}, {"theme"}, {}, read))
        return;
    const QString name = tr("Summarize ideas using theme '%1'").arg(read.text("theme"));
    if (!answerAllowed(this, name))
        return;
    CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    const std::optional<QString> summary = Answers::readSummaryAnswer(answer);
    Document::IdeaNode* idea = nodeById<Document::IdeaNode>(this, read.uuid("ideaId"));
    // No summary in the answer, or no idea left to put it on: the map stays as it is.
    if (!summary || !idea)
        return;
    if (idea->isLocked()) {
        frame.addLockedTitle(idea->title());
        frame.reportLocked(CommandFrame::IdeaFamily);
        return;
    }
    // The summary becomes the idea's tip, replacing the one it had; the text it was made from is
    // not touched. Like a brainstorm description, it goes through safeHtml first.
    idea->setTip(Answers::safeHtml(*summary));
}

// --- Errors ---

void MindmapViewImpl::onAIError(const QVariant& /*context*/, int code)
{
    // Reports one failed request; the other requests of the same command go on and may still
    // succeed. Nothing has to be undone, as the commands change the map only when an answer is
    // applied.
    emit logMessage(statusFlags, tr("Error %1 received when executing AI command.").arg(code));
}

} // namespace Orbel::MMView
