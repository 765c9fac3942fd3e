// Document windows as the program makes them, with the real map view and
// the editing managers in each, over the test's own options store.
#pragma once

#include <memory>

namespace Orbel::DocWindowMan {
class DocWindow;
}

namespace Orbel::Document {
class DocumentObj;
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

} // namespace Orbel::Test
