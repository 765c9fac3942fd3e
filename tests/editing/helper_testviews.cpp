/*
 * Implements the parts of the two test views that need full types or some logic. The edit view
 * changes nothing: it writes each command with its argument into a list that tests compare. The
 * document view works on a real model, walking the node tree afresh for every question, so its
 * answers follow the current titles, selection and markers.
 */
#include "tests/editing/helper_testviews.h"

#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"

#include <QMimeData>

namespace Orbel::Test {

// With registerNow false the widget exists but is not announced, so a test can do the registration
// itself.
TestEditView::TestEditView(QObject* container, QWidget* parent, bool registerNow)
    : QWidget(parent)
    , EditMan::EditView(container)
{
    setFocusPolicy(Qt::StrongFocus);
    if (registerNow)
        registerFocusWidget(this, this, true);
}

TestEditView::~TestEditView() = default;

bool TestEditView::canPasteMimeData(const QMimeData*) const
{
    // The interface makes this query const, hence the cast to count the question.
    ++const_cast<TestEditView*>(this)->pasteQuestions;
    return pasteMimeAnswer;
}

void TestEditView::editPaste(const QMimeData* data)
{
    // Null data is recorded as "editPaste(none)"; data with the text abc gives "editPaste(abc)".
    calls << QStringLiteral("editPaste(%1)").arg(data ? data->text() : QStringLiteral("none"));
}

void TestEditView::editPasteAtPos(const QMimeData* data)
{
    calls << QStringLiteral("editPasteAtPos(%1)").arg(data ? data->text() : QStringLiteral("none"));
}

void TestEditView::setTextFont(const QFont& chosen)
{
    // Only the family is recorded, so fonts differing in size or weight look the same in calls.
    calls << QStringLiteral("setTextFont(%1)").arg(chosen.family());
}

void TestEditView::setTextFontFamily(const QString& chosen)
{
    calls << QStringLiteral("setTextFontFamily(%1)").arg(chosen);
}

void TestEditView::setTextColor(const QColor& chosen)
{
    // QColor::name() gives the #rrggbb form without alpha: red is recorded as
    // "setTextColor(#ff0000)".
    calls << QStringLiteral("setTextColor(%1)").arg(chosen.name());
}

void TestEditView::setTextBackgroundColor(const QColor& chosen)
{
    calls << QStringLiteral("setTextBackgroundColor(%1)").arg(chosen.name());
}

void TestEditView::setSubtreeTextFont(const QFont& chosen)
{
    calls << QStringLiteral("setSubtreeTextFont(%1)").arg(chosen.family());
}

void TestEditView::setSubtreeTextFontFamily(const QString& chosen)
{
    calls << QStringLiteral("setSubtreeTextFontFamily(%1)").arg(chosen);
}

void TestEditView::setSubtreeTextPointSize(int size)
{
    calls << QStringLiteral("setSubtreeTextPointSize(%1)").arg(size);
}

void TestEditView::setCharVerticalAlignment(int value)
{
    calls << QStringLiteral("setCharVerticalAlignment(%1)").arg(value);
}

void TestEditView::setShowParagraphStructure(bool show)
{
    // The flag is written as 1 or 0, and structureShown is left as it was.
    calls << QStringLiteral("setShowParagraphStructure(%1)").arg(show);
}

TestDocumentView::TestDocumentView(QObject* container, Document::DocumentObj* document, QWidget* parent)
    : QWidget(parent)
    , FindMan::FindView(container)
    , IdeaStatusMan::IdeaStatusView(container)
    , TableMan::TableEditView(container)
    , m_document(document)
{
    setFocusPolicy(Qt::StrongFocus);
    // Each base has its own registerFocusWidget(), so the calls must be qualified to avoid
    // ambiguity.
    FindMan::FindView::registerFocusWidget(this, this, true);
    IdeaStatusMan::IdeaStatusView::registerFocusWidget(this, this, true);
    TableMan::TableEditView::registerFocusWidget(this, this, true);
}

TestDocumentView::~TestDocumentView() = default;

// Walks the tree level by level: nodes are taken from the front and their children added at the
// back. Nodes that are not ideas are left out, but their children are still visited. Without a
// document the list is empty.
QList<Document::IdeaNode*> TestDocumentView::ideas(bool selectedOnly) const
{
    QList<Document::IdeaNode*> found;
    if (!m_document || !m_document->documentNode())
        return found;
    QList<Document::Node*> pending = m_document->documentNode()->childNodes();
    while (!pending.isEmpty()) {
        Document::Node* node = pending.takeFirst();
        if (Document::IdeaNode* idea = Document::ideaNodeCast(node)) {
            if (!selectedOnly || idea->isSelected())
                found.append(idea);
        }
        pending.append(node->childNodes());
    }
    return found;
}

// Bit 2 of how makes the search case sensitive, and bit 8 asks for the number of matches instead
// of 1 or 0. With the titles "Plan" and "plan plan", searching "plan" gives 3 for how 8, 2 for how
// 10 and 1 for how 2.
int TestDocumentView::find(const QString& what, int how)
{
    calls << QStringLiteral("find(%1,%2)").arg(what).arg(how);
    const Qt::CaseSensitivity sensitivity = (how & 2) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int matches = 0;
    for (Document::IdeaNode* idea : ideas(false))
        matches += int(idea->title().count(what, sensitivity));
    return (how & 8) ? matches : (matches > 0 ? 1 : 0);
}

// Gives -1 both for no selection and for mixed markers: selected ideas with 2 and 2 answer 2, with
// 2 and 3 they answer -1.
int TestDocumentView::ideaStatus() const
{
    const QList<Document::IdeaNode*> selected = ideas(true);
    if (selected.isEmpty())
        return -1;
    const int first = selected.first()->status();
    for (Document::IdeaNode* idea : selected) {
        if (idea->status() != first)
            return -1;
    }
    return first;
}

bool TestDocumentView::canSetIdeaStatus() const
{
    return !ideas(true).isEmpty();
}

void TestDocumentView::setIdeaStatus(int status)
{
    calls << QStringLiteral("setIdeaStatus(%1)").arg(status);
    for (Document::IdeaNode* idea : ideas(true))
        idea->setStatus(status);
    // Emitted once after all ideas are changed, so listeners never read a half-changed selection.
    // It is emitted even when nothing was selected.
    emit stateChanged();
}

Document::IdeaMapStyle* TestDocumentView::ideaMapStyle() const
{
    Document::DocumentSettings* settings = m_document ? m_document->documentSettings() : nullptr;
    return settings ? settings->ideaMapStyle() : nullptr;
}

} // namespace Orbel::Test
