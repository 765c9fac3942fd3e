// Set-up shared by the fuzz targets that read into documents.
#pragma once

#include <functional>
#include <memory>

class QByteArray;
class QString;

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
class Node;
}

namespace Orbel::Persistence {
class DocImporter;
}

namespace Orbel::Fuzz {

// Starts the application (startGuiApplication), then the document registry
// and the shapes factory, in the order the program's start-up makes them,
// and registers the tables library, so that table ideas hold real tables.
// Call from LLVMFuzzerInitialize.
void startDocumentServices();

// For the targets that show a map or an editor: the widgets' application
// (a graphics scene needs it), the document services, and the features the
// items ask, as the program's start-up makes them. Call from
// LLVMFuzzerInitialize.
void startMapServices();

// For the targets that show a document window's views or editor windows:
// the map services, then the icon databases and the window activation
// queue their frames ask for, as the program's start-up makes them. Call
// from LLVMFuzzerInitialize.
void startWindowServices();

// Makes the document active with its default nodes and a map of two ideas,
// "Root" linked to "Child", its undo stack empty; returns Child.
Document::IdeaNode* makeRootAndChild(Document::DocumentObj* document);

// The node and every node below it.
int countNodes(const Document::Node* node);

// Closes the message boxes a refusal or a question left open.
void closeMessageBoxes();

// Runs the deletions that nodes and documents leave posted, so that nothing
// of one input outlives its run.
void flushDeletes();

// Reads the bytes through the importer into a fresh document, which is then
// dropped. A damaged file is a reported error (Util::Exception), which the
// caller of a read handles by dropping the document; anything else escapes.
void importIntoNewDocument(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName);

// Merges the bytes through the importer into an open document of two ideas,
// as an import into the open map does; a merge the importer refuses
// (Util::Exception) must leave the document's nodes as they were.
void mergeIntoOpenDocument(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName);

// Reads the bytes through the importer into a fresh document and makes it
// active, as the program does with a file it opened; none when the importer
// refuses the file (Util::Exception).
std::unique_ptr<Document::DocumentObj> openInNewDocument(Persistence::DocImporter& importer, const QByteArray& bytes,
                                                         const QString& fileName);

// The document's native text as a save with its layers writes it.
QByteArray nativeText(Document::DocumentObj* document);

// A save must be what its next read gives back. Opens the bytes with open(),
// writes the document with save(), opens that again and ends the run when
// the two documents' native texts differ, or when the save does not open.
// Nothing happens to bytes that do not open.
using DocumentOpener = std::function<std::unique_ptr<Document::DocumentObj>(const QByteArray&)>;
using DocumentSaver = std::function<QByteArray(Document::DocumentObj*)>;
void checkSaveReadsBack(const QByteArray& bytes, const DocumentOpener& open, const DocumentSaver& save);

// Opens a document beside the ones being read, as a user has one open
// while opening another: a title, the default nodes, active and clean. Call
// once, after startDocumentServices; it stays open as long as the process.
void openDocumentBeside();

// Ends the run when a read changed the document opened beside: its title,
// its dirty state or the number of nodes under its document node.
void checkDocumentBesideUnchanged();

} // namespace Orbel::Fuzz
