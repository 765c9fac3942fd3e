// Set-up shared by the fuzz targets that read into documents.
#pragma once

class QByteArray;
class QString;

namespace Orbel::Persistence {
class DocImporter;
}

namespace Orbel::Fuzz {

// Starts the application (startGuiApplication), then the document registry
// and the shapes factory, in the order the program's start-up makes them,
// and registers the tables library, so that table ideas hold real tables.
// Call from LLVMFuzzerInitialize.
void startDocumentServices();

// Runs the deletions that nodes and documents leave posted, so that nothing
// of one input outlives its run.
void flushDeletes();

// Reads the bytes through the importer into a fresh document, which is then
// dropped. A damaged file is a reported error (Util::Exception), which the
// caller of a read handles by dropping the document; anything else escapes.
void importIntoNewDocument(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName);

// Opens a document beside the ones being read, as a user has one open
// while opening another: a title, the default nodes, active and clean. Call
// once, after startDocumentServices; it stays open as long as the process.
void openDocumentBeside();

// Ends the run when a read changed the document opened beside: its title,
// its dirty state or the number of nodes under its document node.
void checkDocumentBesideUnchanged();

} // namespace Orbel::Fuzz
