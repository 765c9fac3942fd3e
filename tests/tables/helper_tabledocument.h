// A table idea in a real document, whose history counts a table's steps as
// the user sees them.
#pragma once

#include <QUndoStack>

#include <memory>

namespace Orbel::Document {
class DocumentObj;
class DocumentUndoStack;
class IdeaNode;
} // namespace Orbel::Document

namespace Orbel::TableLib {
class Table;
}

namespace Orbel::Test {

// Call once per test object, around the tests that use TableDocument.
void startTableDocumentServices();
void stopTableDocumentServices();

struct TableDocument
{
    // The idea's table, grown to the size, and an empty history.
    TableDocument(int rows = 20, int columns = 8);
    ~TableDocument();

    Orbel::TableLib::Table* table() const;
    Orbel::Document::DocumentUndoStack* history() const;

    std::unique_ptr<Orbel::Document::DocumentObj> document;
    Orbel::Document::IdeaNode* idea = nullptr;
};

} // namespace Orbel::Test
