// Document windows as the program makes them, with the real map view and
// the editing managers in each, over the test's own options store.
#pragma once

#include <memory>

class QString;

namespace Orbel::DocWindowMan {
class DocWindow;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
}

namespace Orbel::EditMan {
class EditManager;
}

namespace Orbel::Test {

class ProgramOptionsFixture;

class EditWindowFixture
{
public:
    EditWindowFixture();
    ~EditWindowFixture();

    EditWindowFixture(const EditWindowFixture&) = delete;
    EditWindowFixture& operator=(const EditWindowFixture&) = delete;

    // A window showing a new active document, which the window owns.
    static DocWindowMan::DocWindow* openWindow();
    static Document::DocumentObj* documentOf(const DocWindowMan::DocWindow* window);
    static EditMan::EditManager* editManagerOf(const DocWindowMan::DocWindow* window);
    // Deletes what the deletions of the model left for later.
    static void flushDeletes();

private:
    std::unique_ptr<ProgramOptionsFixture> m_options;
};

// A titled text idea at (x, 0) on the first layer, added in one undoable
// step "add idea".
Document::IdeaNode* addIdea(Document::DocumentObj* document, const QString& title, double x);

} // namespace Orbel::Test
