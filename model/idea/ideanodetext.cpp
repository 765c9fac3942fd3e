// IdeaNode's text content: the body of a text idea with its live document,
// the undo steps recorded from that document, the phrase path, whole-body
// formatting and the text kind's content entries.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/util/exception.h"
#include "core/util/wordcount.h"
#include "media/markup/htmlcleanup.h"
#include "media/markup/htmltagfinders.h"
#include "media/markup/uuidanchortag.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/modellog.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/deferredstep.h"
#include "model/ops/documentundostack.h"
#include "model/ops/textnodephrasepathop.h"
#include "model/ops/textnodetextop.h"
#include "model/ops/textnodetextpatchop.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QBrush>
#include <QHash>
#include <QList>
#include <QPair>
#include <QScopedValueRollback>
#include <QStringView>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

#include <algorithm>
#include <utility>

namespace Orbel::Document {

namespace DeferredStep = OpMan::DeferredStep;

namespace {

// Whether "<a" stands in the body, found through its "<"s: indexOf() looks
// for one character many at a time, and a body of rich text holds a tag
// every few dozen characters.
bool holdsAnchorStart(QStringView html)
{
    const qsizetype last = html.size() - 1;
    for (qsizetype at = html.indexOf(u'<'); at >= 0 && at < last; at = html.indexOf(u'<', at + 1)) {
        if (html[at + 1] == u'a')
            return true;
    }
    return false;
}

// The change flag of the content, and the one that marks a change of the
// ideas the body links to.
constexpr int ContentFlag = 0x40;
constexpr int ReferencesFlag = 0x400;

// Whether the document's undo stack is running an undo or redo (or is held
// by the operation manager): what the body does meanwhile is the effect of
// an operation already on the stack.
bool undoStackBusy(const IdeaNode* idea)
{
    const DocumentObj* owner = idea->document();
    const DocumentUndoStack* stack = owner ? owner->undoStack() : nullptr;
    return stack && stack->isBusy();
}

// The diff kit refuses null texts; an empty body is an empty text.
QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool sameAnchors(const QList<UIUtil::UuidAnchorTag>& a, const QList<UIUtil::UuidAnchorTag>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.at(i).isEqual(b.at(i)))
            return false;
    }
    return true;
}

// Whether two exports of a body differ only in text between tags, so that
// every tag, and with it every link to an idea, is as it was. A keystroke
// changes a few characters of a long export: comparing the ends is far
// cheaper than reading every tag again.
bool onlyTextBetweenTags(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    const QChar* first = before.constData();
    const QChar* second = after.constData();
    const qsizetype prefix = std::mismatch(first, first + shorter, second).first - first;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && first[before.size() - 1 - suffix] == second[after.size() - 1 - suffix])
        ++suffix;
    const QStringView removed = QStringView(before).sliced(prefix, before.size() - prefix - suffix);
    const QStringView added = QStringView(after).sliced(prefix, after.size() - prefix - suffix);
    for (const QStringView changed : { removed, added }) {
        if (changed.contains(QLatin1Char('<')) || changed.contains(QLatin1Char('>')))
            return false;
    }
    // Outside every tag: the nearest tag mark before the change closes one.
    const QStringView head = QStringView(before).first(prefix);
    return head.lastIndexOf(QLatin1Char('>')) >= head.lastIndexOf(QLatin1Char('<'));
}

// Typing held back from the undo stack (see handleTextDocumentChanged): when
// it began and where its last change left the cursor, by idea. An entry
// counts only while the idea's step is held on its stack.
struct HeldEdit
{
    QTime since;
    int position = -1;
    int anchor = -1;
};
QHash<const IdeaNode*, HeldEdit> g_heldEdits;
// The idea whose held step is being made.
const IdeaNode* g_makingHeldStep = nullptr;

// Where a live body's changes since its last change notice began and ended
// (GUI thread: a change and its notice come together).
struct ChangeSpan
{
    const QTextDocument* document = nullptr;
    int from = -1;
    int to = -1;
};
ChangeSpan g_changeSpan;

void noteChange(const QTextDocument* document, int position, int added)
{
    if (g_changeSpan.document != document || g_changeSpan.from < 0) {
        g_changeSpan = { document, position, position + added };
        return;
    }
    g_changeSpan.from = std::min(g_changeSpan.from, position);
    g_changeSpan.to = std::max(g_changeSpan.to, position + added);
}

ChangeSpan takeChangeSpan(const QTextDocument* document)
{
    const ChangeSpan span = g_changeSpan.document == document ? g_changeSpan : ChangeSpan();
    if (g_changeSpan.document == document)
        g_changeSpan = ChangeSpan();
    return span;
}

// Whether the paragraphs of the body from one position to the other link to
// an idea.
bool paragraphsLinkToIdea(const QTextDocument* body, int from, int to)
{
    const int end = std::max(0, body->characterCount() - 1);
    const QTextBlock last = body->findBlock(std::clamp(to, 0, end));
    for (QTextBlock block = body->findBlock(std::clamp(from, 0, end)); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor())
                continue;
            UIUtil::UuidAnchorTag tag;
            tag.attributes.insert(QStringLiteral("href"), format.anchorHref());
            if (tag.hasUuid())
                return true;
        }
        if (block == last)
            break;
    }
    return false;
}

// Whether a change of the idea's body starting from its last HTML may be held
// back at the time given: it merges into the typing step on top of the
// stack, which nothing is to be redone above, and the document is modified
// already (the first change after a save goes on the stack, since that is
// what marks the document modified).
bool mayHoldBack(const IdeaNode* idea, const QString& lastHtml, const QTime& at)
{
    const DocumentObj* owner = idea->document();
    const DocumentUndoStack* stack = owner ? owner->undoStack() : nullptr;
    if (!stack || !stack->isActive() || !stack->isRecording() || stack->isBusy() || stack->macroDepth() > 0 ||
        !owner->isDirty())
        return false;
    const int top = stack->index();
    if (top < 1 || top != stack->count())
        return false;
    const auto* step = dynamic_cast<const TextNodeTextPatchOp*>(DeferredStep::commandAsItStands(stack, top - 1));
    return step && step->nodeId() == idea->id() && step->documentId() == owner->uuid() &&
           step->mergesChangeFrom(lastHtml, at);
}

} // namespace

// The body -----------------------------------------------------------------

bool IdeaNode::hasBody() const
{
    return m_textDocument ? !m_textDocument->isEmpty() : !m_text.isEmpty();
}

bool IdeaNode::bodyMayHoldAnchors() const
{
    // A live document's HTML is not at hand for each of its edits: it is
    // taken to hold one. The stored text needs an anchor's opening for the
    // link rewriting to find one.
    if (m_textDocument)
        return !m_textDocument->isEmpty();
    return m_storedTextMayHoldAnchors;
}

QString IdeaNode::text() const
{
    if (m_textDocument)
        return m_textDocument->toHtml();
    return m_text;
}

void IdeaNode::setText(const QString& html)
{
    if (html == text())
        return;
    const OrbelUtil::OperationHandle handle = startOperation(tr("change text"));
    pushOp(new TextNodeTextOp(this, html), true);
}

void IdeaNode::setText_p(const QString& html)
{
    if (html == text())
        return;
    // Typing held back goes on the stack before the body is replaced: its
    // step ends at the text the replacement starts from.
    if (DocumentObj* owner = document(); owner && !undoStackBusy(this))
        DeferredStep::make(owner->undoStack());
    m_text = html;
    m_storedTextMayHoldAnchors = holdsAnchorStart(html);
    m_storedPlainTextValid = false;
    if (m_textDocument) {
        // The document's change notice comes back at once; it is this
        // change, announced below, and no edit to record.
        const QScopedValueRollback<bool> setting(m_settingText, true);
        m_textDocument->setHtml(html);
    }
    countInParent(hasBody(), bodyMayHoldAnchors());
    // After the live document took the text: the ids are read from text().
    updateAllReferencedNodeIds();
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    emit textChanged(text());
    notifyNodeChanged(ContentFlag);
    if (!m_hasSeparateTitle)
        emit titleChanged(id(), title());
    recountWords();
}

UIUtil::SharedTextDocument* IdeaNode::textDocument()
{
    if (m_textDocument)
        return m_textDocument;
    auto* live = new UIUtil::TextDocumentRC(document(), this);
    // The default font goes first: the document then records its HTML with
    // it, and its own patches and the idea's start from the same text.
    if (const DocumentSettings* settings = documentSettings()) {
        if (const TextViewStyle* style = settings->textViewStyle())
            live->setDefaultFont(style->textViewTextFont());
    }
    live->setHtml(m_text);
    m_textDocument = live;
    m_lastDocumentHtml = live->toHtml();
    m_bodyAnchors = UIUtil::findUuidAnchorTags(m_lastDocumentHtml);
    countInParent(hasBody(), bodyMayHoldAnchors());
    connect(live, &QTextDocument::contentsChange, this,
            [live](int position, int, int added) { noteChange(live, position, added); });
    connect(live, &QTextDocument::contentsChanged, this, &IdeaNode::handleTextDocumentChanged,
            Qt::UniqueConnection);
    connect(live, &UIUtil::SharedTextDocument::cursorChanged, this, &IdeaNode::handleTextCursorChanged,
            Qt::UniqueConnection);
    return live;
}

void IdeaNode::handleTextDocumentChanged()
{
    // Counted in any state: the body is what siblings look at.
    countInParent(hasBody(), bodyMayHoldAnchors());
    const ChangeSpan span = takeChangeSpan(m_textDocument);
    if (state() != Active || !m_textDocument)
        return;

    // Typing on into the step on top is held back: the export of the whole
    // body and its patches wait until the stack makes the step, which then
    // goes from the text before the typing to the text after it. A body that
    // links to ideas, or a change that links to one, is recorded at once, so
    // that the links stay current.
    DocumentUndoStack* stack = document() ? document()->undoStack() : nullptr;
    const bool makingHeldStep = g_makingHeldStep == this;
    if (stack && !makingHeldStep && !m_settingText && !undoStackBusy(this)) {
        const bool held = DeferredStep::isHeldBy(stack, this);
        const bool linksToIdeas = !m_bodyAnchors.isEmpty() || span.from < 0 ||
                                  paragraphsLinkToIdea(m_textDocument, span.from, span.to);
        const QTime at = TextNodeTextPatchOp::clockTime();
        if (!linksToIdeas && (held || mayHoldBack(this, m_lastDocumentHtml, at))) {
            HeldEdit& edit = g_heldEdits[this];
            if (!held)
                edit.since = at;
            edit.position = m_textDocument->cursorPosition();
            edit.anchor = m_textDocument->cursorAnchor();
            DeferredStep::defer(stack, this, [this] {
                const QScopedValueRollback<const IdeaNode*> making(g_makingHeldStep, this);
                handleTextDocumentChanged();
            });
            // Announced as any edit is; the HTML waits for the step.
            emit contentsChanged();
            emit contentsChanged(id());
            notifyNodeChanged(ContentFlag);
            if (!m_hasSeparateTitle)
                emit titleChanged(id(), title());
            recountWords();
            return;
        }
        // The held step takes this change too.
        if (held) {
            DeferredStep::make(stack);
            return;
        }
    }

    const QString html = m_textDocument->toHtml();
    if (html == m_lastDocumentHtml)
        return;
    const QString previous = m_lastDocumentHtml;
    m_lastDocumentHtml = html;

    int flags = ContentFlag;
    if (!onlyTextBetweenTags(previous, html)) {
        const QList<UIUtil::UuidAnchorTag> anchors = UIUtil::findUuidAnchorTags(html);
        if (!sameAnchors(anchors, m_bodyAnchors)) {
            m_bodyAnchors = anchors;
            flags |= ReferencesFlag;
        }
    }
    if (m_settingText)
        return;

    // An undo or redo of a patch step changes the body through here too:
    // it is announced like an edit, but not recorded again.
    const bool record = !undoStackBusy(this);
    QPair<QString, QString> patches;
    if (record) {
        try {
            patches = UIUtil::SharedTextDocument::makePatches(nonNull(previous), html);
        } catch (const Util::Exception& error) {
            qCWarning(lcModel, "IdeaNode::handleTextDocumentChanged: %s", qUtf8Printable(error.message()));
        }
    }

    emit contentsChanged();
    emit contentsChanged(id());
    notifyNodeChanged(flags);
    emit textChanged(m_lastDocumentHtml);
    if (!m_hasSeparateTitle)
        emit titleChanged(id(), title());
    recountWords();
    // The ideas the body links to follow from its anchors alone.
    if (flags & ReferencesFlag)
        updateAllReferencedNodeIds();

    if (!record)
        return;
    // The cursor before the change comes from the before report pushed just
    // ahead of this step, which absorbs it.
    // Held-back typing counts from its first change and ends where its last
    // change left the cursor (the cursor may have moved on since).
    const HeldEdit heldEdit = makingHeldStep ? g_heldEdits.take(this) : HeldEdit();
    auto* step = new TextNodeTextPatchOp(this, patches.first, patches.second, 0, 0,
                                         makingHeldStep ? heldEdit.position : m_textDocument->cursorPosition(),
                                         makingHeldStep ? heldEdit.anchor : m_textDocument->cursorAnchor(), true);
    if (makingHeldStep)
        step->setCreationTime(heldEdit.since);
    // Typing on merges into the step before: it does so from these texts.
    step->setBodyHtml(previous, html);
    pushOp(step, true);
}

void IdeaNode::handleTextCursorChanged(bool before, int position, int anchor)
{
    if (state() != Active)
        return;
    const DocumentObj* owner = document();
    if (!owner || !owner->undoStack() || undoStackBusy(this))
        return;
    if (DeferredStep::isHeldBy(owner->undoStack(), this)) {
        // As on the stack: an after report leaves a typing step as it is,
        // and a start where the step left the cursor continues it while its
        // merge window is open.
        const bool continues =
            !before || (position == g_heldEdits.value(this).position &&
                        mayHoldBack(this, m_lastDocumentHtml, TextNodeTextPatchOp::clockTime()));
        if (continues)
            return;
        DeferredStep::make(owner->undoStack());
    }
    if (before)
        pushOp(new TextNodeTextPatchOp(this, QString(), QString(), position, anchor, -1, -1, true), true);
    else
        pushOp(new TextNodeTextPatchOp(this, QString(), QString(), -1, -1, position, anchor, true), true);
}

int IdeaNode::emitTextChanged()
{
    if (mayBeHeard<&IdeaNode::textChanged>())
        emit textChanged(text());
    return ContentFlag;
}

QString IdeaNode::plainText() const
{
    if (m_textDocument)
        return m_textDocument->toPlainText();
    if (!m_storedPlainTextValid) {
        if (m_text.isEmpty()) {
            m_storedPlainText.clear();
        } else {
            QTextDocument scratch;
            scratch.setHtml(m_text);
            m_storedPlainText = scratch.toPlainText();
        }
        m_storedPlainTextValid = true;
    }
    return m_storedPlainText;
}

int IdeaNode::countBodyWords() const
{
    if (m_textDocument)
        return m_textDocument->wordCount();
    // A body of paragraphs of plain text is counted without making a
    // document of it.
    if (const int simple = Util::countSimpleHtmlWords(m_text); simple >= 0)
        return simple;
    // Nor is a body as the program writes it: reading a map counts every
    // body, and a document per body was most of the read.
    if (const int written = Util::countDocumentHtmlWords(m_text); written >= 0)
        return written;
    return Util::countWords(plainText());
}

QStringList IdeaNode::htmlTexts() const
{
    QStringList texts = DrawableNode::htmlTexts();
    const QString body = text();
    if (!body.isEmpty())
        texts.append(body);
    return texts;
}

// Phrase path ----------------------------------------------------------------

void IdeaNode::setPhrasePath(const QString& path)
{
    if (path == m_phrasePath)
        return;
    const OrbelUtil::OperationHandle handle = startOperation(tr("change phrase path"));
    pushOp(new TextNodePhrasePathOp(this, path), true);
}

void IdeaNode::setPhrasePath_p(const QString& path)
{
    if (path == m_phrasePath)
        return;
    m_phrasePath = path;
    emit contentsChanged();
    emit contentsChanged(id());
    if (state() != Active)
        return;
    emit phrasePathChanged(m_phrasePath);
    notifyNodeChanged(ContentFlag);
}

int IdeaNode::emitPhrasePathChanged()
{
    if (mayBeHeard<&IdeaNode::phrasePathChanged>())
        emit phrasePathChanged(m_phrasePath);
    return ContentFlag;
}

// Edits of the whole body ------------------------------------------------------

void IdeaNode::replaceInTitle(const QString& before, const QString& after)
{
    // An empty pattern would match between every two characters.
    if (m_kind != IdeaNodeTypes::Text || before.isEmpty())
        return;
    const QString current = text();
    QString replaced = current;
    replaced.replace(before, after, Qt::CaseSensitive);
    if (replaced == current)
        return;
    const OrbelUtil::OperationHandle handle = startOperation(tr("change text"));
    pushOp(new TextNodeTextOp(this, replaced), true);
}

void IdeaNode::updateReferencesToTitle()
{
    Node* parent = parentNode();
    if (!parent || parent->childrenWithBody() == 0)
        return;
    // Only bodies with an anchor can link to this idea: on a large map a
    // walk over every sibling for each new title made pasting and typing
    // many ideas grow with the square of the map.
    const QList<Node*> candidates = parent->childrenWithAnchors();
    if (candidates.isEmpty())
        return;
    const QString title = this->title();
    const QString idText = id().toString(QUuid::WithoutBraces);
    QList<QPointer<IdeaNode>> ideas;
    ideas.reserve(candidates.size());
    for (Node* node : candidates) {
        if (IdeaNode* idea = ideaNodeCast(node))
            ideas.append(idea);
    }
    // A rewritten body may leave or join the list: the ideas are taken first.
    const QUuid ownId = id();
    for (const QPointer<IdeaNode>& idea : std::as_const(ideas)) {
        if (!idea || !idea->hasBody())
            continue;
        // A live body's links are kept up to date as it changes, and most
        // name no idea: writing out the HTML of every body the text view
        // ever showed, on every retitle, cost the most of a retitle.
        if (idea->m_textDocument && idea->state() == Active
            && std::none_of(idea->m_bodyAnchors.cbegin(), idea->m_bodyAnchors.cend(),
                            [&ownId](const UIUtil::UuidAnchorTag& tag) { return tag.uuid() == ownId; }))
            continue;
        const QString body = idea->text();
        // Most bodies name no idea at all.
        if (!body.contains(idText, Qt::CaseInsensitive))
            continue;
        // The title is plain text; the link rewriting escapes it.
        idea->setText(UIUtil::replaceIdeaLinkTexts(body, id(), title));
    }
}

// Formatting ---------------------------------------------------------------

void IdeaNode::applyTextCharFormat(const QTextCharFormat& format)
{
    if (m_kind != IdeaNodeTypes::Text || !m_textDocument)
        return;
    // The ranges are taken first: merging formats splits and joins fragments.
    QList<QPair<int, int>> ranges;
    for (QTextBlock block = m_textDocument->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                ranges.append({ fragment.position(), fragment.length() });
        }
    }
    // One edit block: the document reports one change, recorded as one step.
    QTextCursor cursor(m_textDocument);
    cursor.beginEditBlock();
    for (const auto& [position, length] : std::as_const(ranges)) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void IdeaNode::setTextFont(const QFont& font)
{
    if (m_kind != IdeaNodeTypes::Text)
        return;
    textDocument();
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    applyTextCharFormat(format);
}

void IdeaNode::setTextFontFamily(const QString& family)
{
    if (m_kind != IdeaNodeTypes::Text)
        return;
    textDocument();
    QTextCharFormat format;
    format.setFontFamilies(QStringList{ family });
    applyTextCharFormat(format);
}

void IdeaNode::setTextPointSize(int size)
{
    // A size below 1 is no font size.
    if (m_kind != IdeaNodeTypes::Text || size <= 0)
        return;
    textDocument();
    QTextCharFormat format;
    format.setFontPointSize(double(size));
    applyTextCharFormat(format);
}

void IdeaNode::clearTextBackground()
{
    if (m_kind != IdeaNodeTypes::Text)
        return;
    textDocument();
    QTextCharFormat format;
    format.setBackground(QBrush());
    applyTextCharFormat(format);
}

void IdeaNode::setDefaultTextFont(const QFont& font)
{
    UIUtil::SharedTextDocument* live = textDocument();
    if (font != live->defaultFont())
        live->onDefaultFontChanged(font);
}

void IdeaNode::setDefaultTextFontFamily(const QString& family)
{
    UIUtil::SharedTextDocument* live = textDocument();
    QFont font = live->defaultFont();
    font.setFamily(family);
    if (font != live->defaultFont())
        live->onDefaultFontChanged(font);
}

void IdeaNode::setDefaultTextPointSize(int size)
{
    if (size <= 0)
        return;
    UIUtil::SharedTextDocument* live = textDocument();
    QFont font = live->defaultFont();
    font.setPointSize(size);
    if (font != live->defaultFont())
        live->onDefaultFontChanged(font);
}

void IdeaNode::applySubtreeTextFont(int layer, IdeaNode* other)
{
    if (!other || m_kind != IdeaNodeTypes::Text || other->parentIdea(layer) != this)
        return;
    const QFont font = textDocument()->defaultFont();
    beginMacro(QStringLiteral("change subtree font"));
    // The walk starts at other itself and meets each idea below it once.
    for (IdeaNodeSubtreeIterator it(other, layer); !it.atEnd(); it.next()) {
        if (IdeaNode* idea = it.current())
            idea->setTextFont(font);
    }
    endMacro();
}

// The text kind's content entries ---------------------------------------------

QString IdeaNode::textContentHtml(int layer, int flags) const
{
    Q_UNUSED(layer)
    Q_UNUSED(flags)
    if (m_kind != IdeaNodeTypes::Text)
        return QString();
    QString html = text();
    html.remove(QStringLiteral("<html>"));
    html.remove(QStringLiteral("</html>"));
    return UIUtil::removeHtmlElements(html, QStringLiteral("head"));
}

bool IdeaNode::isTextContentEmpty(int layer) const
{
    Q_UNUSED(layer)
    if (m_kind != IdeaNodeTypes::Text)
        return false;
    return plainText().trimmed().isEmpty();
}

QString IdeaNode::textShortText(int layer, int flags) const
{
    Q_UNUSED(layer)
    Q_UNUSED(flags)
    const QString plain = plainText();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, plain);
    qsizetype start = 0;
    if (!finder.isAtBoundary()) {
        start = finder.toNextBoundary();
        if (start < 0)
            return QString();
    }
    qsizetype end = finder.toNextBoundary();
    if (end < 0)
        end = plain.size();
    return plain.mid(start, end - start);
}

QList<QUuid> IdeaNode::textReferencedNodeIds(int layer) const
{
    Q_UNUSED(layer)
    QList<QUuid> ids;
    if (!m_textDocument && !m_storedTextMayHoldAnchors)
        return ids;
    const QList<UIUtil::UuidAnchorTag> anchors = UIUtil::findUuidAnchorTags(text());
    for (const UIUtil::UuidAnchorTag& anchor : anchors) {
        const QUuid target = anchor.uuid();
        if (!target.isNull())
            ids.append(target);
    }
    return ids;
}

} // namespace Orbel::Document
