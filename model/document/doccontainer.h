#pragma once

#include <QPointer>

namespace Orbel::DocLib {

class Doc;

// The holder of the document a window (kind 0) or a view inside it (kind 1)
// shows. Each holder counts as one use of its kind in the document; the
// document is deleted when the last holder of a kind goes (destructor) or
// when a holder switches away and no use of any kind is left (setDoc).
class DocContainer
{
public:
    DocContainer(Doc* doc, int kind);
    virtual ~DocContainer();

    DocContainer(const DocContainer&) = delete;
    DocContainer& operator=(const DocContainer&) = delete;

    // None when no document is shown or it is gone.
    virtual Doc* doc() const;
    // A refresh without arguments; the window passes it on to its views.
    virtual void resetView() = 0;
    virtual void setDoc(Doc* doc);
    // Runs inside setDoc, after the new document counts this use and before
    // the old one loses it.
    virtual void onDocPtrChanged(Doc* oldDoc, Doc* newDoc) = 0;

    int useKind() const { return m_useKind; }

private:
    int m_useKind;
    QPointer<Doc> m_doc;
};

} // namespace Orbel::DocLib
