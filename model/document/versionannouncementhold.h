#pragma once

#include <QPointer>

namespace Orbel::DocLib {

class DocMetaObject;

// While one lives on a document (they nest), a new version of it is stored
// but not announced; the last to end announces the version and the dirty
// state once, when the version changed meanwhile. One change made of
// thousands of steps (an import into an open map) would otherwise have every
// listener, the window's title among them, answer each step.
class VersionAnnouncementHold
{
public:
    explicit VersionAnnouncementHold(DocMetaObject* document);
    ~VersionAnnouncementHold();
    VersionAnnouncementHold(const VersionAnnouncementHold&) = delete;
    VersionAnnouncementHold& operator=(const VersionAnnouncementHold&) = delete;

    // Whether a hold lives on the document; when one does, the change is
    // noted for the announcement at its end.
    static bool holdsChangeOf(const DocMetaObject* document);

private:
    QPointer<DocMetaObject> m_document;
    // The hold's entry is found by the address, even after the document
    // went.
    const DocMetaObject* m_key = nullptr;
};

} // namespace Orbel::DocLib
