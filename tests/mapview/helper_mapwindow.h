// Document windows as the program makes them, with the real map view in
// each: the application, window, document-manager and map view libraries
// registered, over the test's own options store.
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

namespace Orbel::MMView {
class MindmapViewImpl;
}

namespace Orbel::Test {

class ProgramOptionsFixture;

class MapWindowFixture
{
public:
    MapWindowFixture();
    ~MapWindowFixture();

    MapWindowFixture(const MapWindowFixture&) = delete;
    MapWindowFixture& operator=(const MapWindowFixture&) = delete;

    // A new active document with its default nodes and an undo stack.
    static Document::DocumentObj* newDocument();
    // A window showing the document (a new one when none is given); the
    // window owns the document.
    static DocWindowMan::DocWindow* openWindow(Document::DocumentObj* document = nullptr);
    // The window's map view; none when it has none.
    static MMView::MindmapViewImpl* mapViewOf(const DocWindowMan::DocWindow* window);
    // One undoable text idea at (x, y) on layer 0.
    static Document::IdeaNode* addIdea(Document::DocumentObj* document, const QString& title, double x, double y);
    // Whether the view still scrolls smoothly, as it does for about a second
    // to bring a newly selected idea into view: its centre and the places of
    // its items move until then.
    static bool isScrolling(const MMView::MindmapViewImpl* view);

private:
    std::unique_ptr<ProgramOptionsFixture> m_options;
};

} // namespace Orbel::Test
