#include "model/ops/textnodetextpatchop.h"

#include "core/uiutil/valuetext.h"
#include "core/util/exception.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/idea/ideanode.h"
#include "model/modellog.h"
#include "model/ops/nodevalueop.h"
#include "platform/diffpatch/diffmatchpatch.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QObject>
#include <QPair>
#include <QScopeGuard>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

TextNodeTextPatchOp::Clock g_clock = nullptr;
// The steps that keep the body's HTML (GUI thread only): the one typing
// may merge into next, and the change just made until it is pushed.
std::vector<TextNodeTextPatchOp*> g_htmlKeepers;

QTime now()
{
    return g_clock ? g_clock() : QTime::currentTime();
}

// The kit refuses null texts; an empty body is an empty text.
QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The text with the patches applied, or nothing when the patch text does
// not read or a patch does not fit.
std::optional<QString> applied(const QString& patchText, const QString& text)
{
    const DiffPatch::DiffMatchPatch kit;
    const DiffPatch::PatchApplyResult result = kit.patch_apply(kit.patch_fromText(patchText), text);
    if (result.applied.contains(false))
        return std::nullopt;
    return result.text;
}

} // namespace

TextNodeTextPatchOp::TextNodeTextPatchOp(IdeaNode* idea, const QString& redoPatch, const QString& undoPatch,
                                         int positionBefore, int anchorBefore, int positionAfter, int anchorAfter,
                                         bool alreadyApplied)
    : TypedNodeOp(idea, menuText(), alreadyApplied)
    , m_redoPatch(redoPatch)
    , m_undoPatch(undoPatch)
    , m_positionBefore(positionBefore)
    , m_anchorBefore(anchorBefore)
    , m_positionAfter(positionAfter)
    , m_anchorAfter(anchorAfter)
    , m_creationTime(now())
{
}

TextNodeTextPatchOp::TextNodeTextPatchOp()
{
    setText(menuText());
}

TextNodeTextPatchOp::~TextNodeTextPatchOp()
{
    dropBodyHtml();
}

void TextNodeTextPatchOp::setBodyHtml(const QString& before, const QString& after)
{
    // A step this change does not follow is merged into no more.
    const std::vector<TextNodeTextPatchOp*> keepers = g_htmlKeepers;
    for (TextNodeTextPatchOp* keeper : keepers) {
        if (keeper != this && keeper->m_bodyAfter.constData() != before.constData())
            keeper->dropBodyHtml();
    }
    keepBodyHtml(before, after);
}

void TextNodeTextPatchOp::keepBodyHtml(QString before, QString after)
{
    if (before.isNull() || after.isNull()) {
        dropBodyHtml();
        return;
    }
    m_bodyBefore = std::move(before);
    m_bodyAfter = std::move(after);
    if (std::find(g_htmlKeepers.cbegin(), g_htmlKeepers.cend(), this) == g_htmlKeepers.cend())
        g_htmlKeepers.push_back(this);
}

void TextNodeTextPatchOp::dropBodyHtml()
{
    m_bodyBefore = QString();
    m_bodyAfter = QString();
    g_htmlKeepers.erase(std::remove(g_htmlKeepers.begin(), g_htmlKeepers.end(), this), g_htmlKeepers.end());
}

void TextNodeTextPatchOp::setClock(Clock clock)
{
    g_clock = clock;
}

QTime TextNodeTextPatchOp::clockTime()
{
    return now();
}

bool TextNodeTextPatchOp::mergesChangeFrom(const QString& bodyHtml, const QTime& at) const
{
    return !isCursorOperation() && !m_bodyBefore.isNull() && !m_bodyAfter.isNull() &&
           m_bodyAfter.constData() == bodyHtml.constData() && m_creationTime.isValid() &&
           m_creationTime.secsTo(at) <= MergeWindowSeconds;
}

bool TextNodeTextPatchOp::readAttributes(const QDomElement& element)
{
    // Every attribute present is taken over, even when another is missing.
    bool complete = readAttribute(element, QStringLiteral("redopatch"), &textAsIs, &m_redoPatch);
    complete = readAttribute(element, QStringLiteral("undopatch"), &textAsIs, &m_undoPatch) && complete;
    complete = readAttribute(element, QStringLiteral("positionbefore"), &UIUtil::stringToInt, &m_positionBefore) &&
               complete;
    complete = readAttribute(element, QStringLiteral("anchorbefore"), &UIUtil::stringToInt, &m_anchorBefore) &&
               complete;
    complete = readAttribute(element, QStringLiteral("positionafter"), &UIUtil::stringToInt, &m_positionAfter) &&
               complete;
    complete = readAttribute(element, QStringLiteral("anchorafter"), &UIUtil::stringToInt, &m_anchorAfter) &&
               complete;
    return complete;
}

void TextNodeTextPatchOp::writeAttributes(QXmlStreamWriter* writer) const
{
    DrawableNodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("redopatch"), m_redoPatch);
    writer->writeAttribute(QStringLiteral("undopatch"), m_undoPatch);
    writer->writeAttribute(QStringLiteral("positionbefore"), QString::number(m_positionBefore));
    writer->writeAttribute(QStringLiteral("anchorbefore"), QString::number(m_anchorBefore));
    writer->writeAttribute(QStringLiteral("positionafter"), QString::number(m_positionAfter));
    writer->writeAttribute(QStringLiteral("anchorafter"), QString::number(m_anchorAfter));
}

void TextNodeTextPatchOp::redoValue(DrawableNode* node)
{
    apply(node, true);
}

void TextNodeTextPatchOp::undoValue(DrawableNode* node)
{
    apply(node, false);
}

void TextNodeTextPatchOp::apply(DrawableNode* node, bool forward)
{
    // Undone or redone, the step is merged into no more.
    dropBodyHtml();
    IdeaNode* idea = ideaNodeCast(node);
    if (!idea)
        return;
    UIUtil::SharedTextDocument* document = idea->textDocument();
    const QString& patch = forward ? m_redoPatch : m_undoPatch;
    if (!patch.isEmpty()) {
        QString failure;
        const QMetaObject::Connection watch =
            QObject::connect(document, &UIUtil::SharedTextDocument::htmlPatchFailed, document,
                             [&failure](const QString& message) { failure = message; });
        const auto unwatch = qScopeGuard([&watch] { QObject::disconnect(watch); });
        if (!document->patchHtml(patch)) {
            if (failure.isEmpty())
                failure = QCoreApplication::translate("Orbel::Document::TextNodeTextPatchOp",
                                                      "The change to the text could not be applied.");
            throw Util::Exception(failure);
        }
    }
    // The editors put their cursor back where it was.
    if (forward)
        document->onCursorChanged(false, m_positionAfter, m_anchorAfter);
    else
        document->onCursorChanged(true, m_positionBefore, m_anchorBefore);
}

bool TextNodeTextPatchOp::mergeWith(const QUndoCommand* command)
{
    // A step that absorbs nothing now lies below the next one for good.
    const bool merged = mergeStep(command);
    if (!merged)
        dropBodyHtml();
    return merged;
}

bool TextNodeTextPatchOp::mergeStep(const QUndoCommand* command)
{
    if (DrawableNodeOp::mergeWith(command))
        return true;
    const auto* other = dynamic_cast<const TextNodeTextPatchOp*>(command);
    if (!other || other->documentId() != documentId() || other->nodeId() != nodeId())
        return false;

    if (isCursorOperation()) {
        if (other->isCursorOperation()) {
            // The latest report wins: a before report the start, an after
            // report the end.
            if (other->m_positionBefore != -1) {
                m_positionBefore = other->m_positionBefore;
                m_anchorBefore = other->m_anchorBefore;
            } else {
                m_positionAfter = other->m_positionAfter;
                m_anchorAfter = other->m_anchorAfter;
            }
            return true;
        }
        // The cursor reported before the first change of a step: where
        // only an after report came, the change started there.
        if (m_positionBefore == -1) {
            m_positionBefore = m_positionAfter;
            m_anchorBefore = m_anchorAfter;
        }
        m_redoPatch = other->m_redoPatch;
        m_undoPatch = other->m_undoPatch;
        m_positionAfter = other->m_positionAfter;
        m_anchorAfter = other->m_anchorAfter;
        keepBodyHtml(other->m_bodyBefore, other->m_bodyAfter);
        return true;
    }

    if (other->isCursorOperation()) {
        // An after report, or a new start where the step left the cursor,
        // continues the step; a start elsewhere begins a new one.
        return (other->m_positionBefore == -1 && other->m_anchorBefore == -1) ||
               other->m_positionBefore == m_positionAfter;
    }

    if (m_creationTime.secsTo(other->m_creationTime) > MergeWindowSeconds)
        return false;
    return mergePatches(*other);
}

bool TextNodeTextPatchOp::mergePatches(const TextNodeTextPatchOp& other)
{
    // The two changes follow each other exactly: the patches go from the
    // text before this step to the text after the other.
    const bool chained = !m_bodyBefore.isNull() && !m_bodyAfter.isNull() && !other.m_bodyAfter.isNull() &&
                         (other.m_bodyBefore.constData() == m_bodyAfter.constData() ||
                          other.m_bodyBefore == m_bodyAfter);
    if (chained) {
        try {
            const QPair<QString, QString> patches =
                UIUtil::SharedTextDocument::makePatches(m_bodyBefore, other.m_bodyAfter);
            m_redoPatch = patches.first;
            m_undoPatch = patches.second;
        } catch (const Util::Exception& error) {
            qCWarning(lcModel, "TextNodeTextPatchOp::mergeWith: %s", qUtf8Printable(error.message()));
            return false;
        }
        m_positionAfter = other.m_positionAfter;
        m_anchorAfter = other.m_anchorAfter;
        keepBodyHtml(m_bodyBefore, other.m_bodyAfter);
        return true;
    }

    IdeaNode* idea = ideaNodeCast(findNode(nodeId()));
    if (!idea)
        return false;

    // Both changes are taken back from the body as it is now, and one patch
    // pair made from the text before both to the text after both.
    const QString current = nonNull(idea->text());
    QPair<QString, QString> patches;
    QString start;
    try {
        const std::optional<QString> beforeOther = applied(other.m_undoPatch, current);
        if (!beforeOther)
            return false;
        const std::optional<QString> beforeBoth = applied(m_undoPatch, *beforeOther);
        if (!beforeBoth)
            return false;
        start = nonNull(*beforeBoth);
        patches = UIUtil::SharedTextDocument::makePatches(start, current);
    } catch (const DiffPatch::Error& error) {
        // A malformed patch from a stored history: the steps stay apart.
        qCWarning(lcModel, "TextNodeTextPatchOp::mergeWith: %s", qUtf8Printable(error.message()));
        return false;
    } catch (const Util::Exception& error) {
        qCWarning(lcModel, "TextNodeTextPatchOp::mergeWith: %s", qUtf8Printable(error.message()));
        return false;
    }
    m_redoPatch = patches.first;
    m_undoPatch = patches.second;
    m_positionAfter = other.m_positionAfter;
    m_anchorAfter = other.m_anchorAfter;
    // Typing on (after an undo and redo) merges from the texts from now on.
    if (!other.m_bodyAfter.isNull() && other.m_bodyAfter == current)
        keepBodyHtml(start, other.m_bodyAfter);
    return true;
}

} // namespace Orbel::Document
