// An answer of the AI service, as the map's AI commands read it: the bytes
// are the reply text, parsed as JSON and read by every command's plan
// reader with a subject count taken from the first byte; the split plan is
// then built below an idea of a small document, and the same answer is
// delivered to the editable text view as the split of a text idea's body.
// The run stops on a crash, on a plan that breaks a cap or names a subject
// outside the count, when undoing the map's split does not give back the
// node count the map started with, or when the text view's split takes more
// than one undo step or its undo does not give back the document's saved
// bytes.
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "mapview/ai/aianswers.h"
#include "mapview/ai/aihelpers.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "textview/view/texteditimpl.h"

#include <QJsonDocument>
#include <QVariantList>

#include <cstdlib>
#include <memory>

using namespace Orbel;
namespace Answers = MMView::AIAnswers;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool fits(const QString& text, int length)
{
    return text.size() <= length;
}

// The answer as the reply to the text view's split of Child's body.
void splitInTheTextView(const QJsonDocument& answer, qsizetype units)
{
    auto owned = std::make_unique<Document::DocumentObj>();
    Document::IdeaNode* child = Fuzz::makeRootAndChild(owned.get());
    child->setText(QStringLiteral("<p>A first sentence. A second one, \"quoted\".</p><p>A third.</p>"));
    // The view holds the document and takes it with it.
    Document::DocumentObj* document = owned.release();
    document->clearUndoStack();
    TView::TextEditImpl view(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    Document::LayeredNode* map = document->documentNode();
    const QByteArray saved = Fuzz::nativeText(document);
    const int nodesBefore = Fuzz::countNodes(map);
    const QVariantList cookie{document->uuid(), child->id(),
                              TView::TextEditImpl::splitInstruction(child->plainText())};
    view.onAISplitTextReceived(cookie, answer);
    // Each unit is one idea and its link at most.
    require(Fuzz::countNodes(map) <= nodesBefore + 2 * int(units));
    const int steps = document->undoStack()->count();
    require(steps <= 1);
    if (steps == 1) {
        document->undoStack()->undo();
        require(Fuzz::nativeText(document) == saved);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The text view's path needs the window services.
    Fuzz::startWindowServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const int count = std::uint8_t(bytes.at(0)) % 12;
    const QJsonDocument answer = QJsonDocument::fromJson(bytes.mid(1));

    const Answers::BrainstormPlan brainstorm = Answers::readBrainstormAnswer(answer);
    require(brainstorm.items.size() <= Answers::maxBrainstormItems);
    for (const Answers::BrainstormItem& item : brainstorm.items) {
        require(fits(item.title, Answers::maxTitleLength) && fits(item.description, Answers::maxBodyLength));
        require(!item.connection || fits(*item.connection, Answers::maxTitleLength));
    }

    const Answers::GroupPlan groups = Answers::readGroupAnswer(answer, count);
    require(groups.groups.size() <= Answers::maxGroups);
    for (const Answers::Group& group : groups.groups) {
        require(fits(group.name, Answers::maxTitleLength) && group.members.size() <= count);
        for (int member : group.members)
            require(member >= 0 && member < count);
    }
    for (const Answers::Priority& priority : Answers::readReorderAnswer(answer, count))
        require(priority.position >= 0 && priority.position < count && priority.priority >= 0);
    for (int position : Answers::readMarkAnswer(answer, count))
        require(position >= 0 && position < count);
    for (const Answers::Strength& strength : Answers::readStrengthsAnswer(answer, count))
        require(strength.position >= 0 && strength.position < count && strength.width >= 1 && strength.width <= 9);
    if (const std::optional<QString> title = Answers::readLinkTitleAnswer(answer))
        require(fits(*title, Answers::maxTitleLength));
    if (const std::optional<QString> summary = Answers::readSummaryAnswer(answer))
        require(fits(*summary, Answers::maxBodyLength));

    const Answers::SplitAnswer split = Answers::readSplitAnswer(answer);
    require(split.plan.units.size() <= Answers::maxSplitUnits);
    for (qsizetype i = 0; i < split.plan.units.size(); ++i) {
        const Answers::SplitUnit& unit = split.plan.units.at(i);
        require(unit.parent >= -1 && unit.parent < i && fits(unit.title, Answers::maxTitleLength));
        require(!unit.body || fits(*unit.body, Answers::maxBodyLength));
    }
    // Building a large plan costs seconds; the readers' bounds are what the
    // run is for, so only small plans go into the document.
    if (!split.usable || split.plan.units.size() > 40)
        return 0;
    auto document = std::make_unique<Document::DocumentObj>();
    Document::IdeaNode* child = Fuzz::makeRootAndChild(document.get());
    Document::LayeredNode* map = document->documentNode();
    const int nodesBefore = Fuzz::countNodes(map);
    {
        const OrbelUtil::OperationHandle step = map->startOperation(QStringLiteral("split text"));
        const MMView::SplitOutcome outcome = MMView::applySplitPlan(child, 0, split.plan);
        require(outcome.created <= split.plan.units.size());
    }
    document->undoStack()->undo();
    require(Fuzz::countNodes(map) == nodesBefore);
    document.reset();
    Fuzz::flushDeletes();
    splitInTheTextView(answer, split.plan.units.size());
    Fuzz::flushDeletes();
    return 0;
}
