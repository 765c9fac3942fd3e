// Document windows as the program makes them, with the map view, the editing
// managers and the text view in each, over the test's own options store.
#pragma once

#include <QString>

#include <memory>

namespace Orbel::DocWindowMan {
class DocWindow;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
} // namespace Orbel::Document

namespace Orbel::TView {
class IdeaEditor;
class TextEditImpl;
} // namespace Orbel::TView

namespace Orbel::Test {

class ProgramOptionsFixture;

class TextWindowFixture
{
public:
    TextWindowFixture();
    ~TextWindowFixture();

    TextWindowFixture(const TextWindowFixture&) = delete;
    TextWindowFixture& operator=(const TextWindowFixture&) = delete;

    // A new active document with its default nodes and an undo stack.
    static Document::DocumentObj* newDocument();
    // A window showing the document (a new one when none is given), shown
    // as Map|Text at 1280 x 800; the window owns the document.
    static DocWindowMan::DocWindow* openWindow(Document::DocumentObj* document = nullptr);
    static Document::DocumentObj* documentOf(const DocWindowMan::DocWindow* window);
    static TView::TextEditImpl* textViewOf(const DocWindowMan::DocWindow* window);
    // openWindow, shown and exposed: its text view, none when the window did
    // not show.
    static TView::TextEditImpl* showTextView(Document::DocumentObj* document);
    // Deletes what the deletions of the model left for later.
    static void flushDeletes();

private:
    std::unique_ptr<ProgramOptionsFixture> m_options;
};

// A titled text idea at (x, 0) on the first layer, one undo step.
Document::IdeaNode* addIdea(Document::DocumentObj* document, const QString& title, double x = 0.0);
// A titled text sub-idea of the parent on the first layer.
Document::IdeaNode* addSubIdea(Document::IdeaNode* parent, const QString& title);
// The titles of the text view's blocks in display order, each after its
// number ("1.1. Read"), the number left out where none shows.
QStringList blockTexts(TView::TextEditImpl* view);
// The block's title and number as the user sees them.
QString blockText(TView::IdeaEditor* editor);

} // namespace Orbel::Test
