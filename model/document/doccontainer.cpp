#include "model/document/doccontainer.h"

#include "model/document/doc.h"

namespace Orbel::DocLib {

DocContainer::DocContainer(Doc* doc, int kind)
    : m_useKind(kind)
    , m_doc(doc)
{
    if (m_doc)
        m_doc->addUse(m_useKind);
}

DocContainer::~DocContainer()
{
    if (!m_doc)
        return;
    m_doc->removeUse(m_useKind);
    // The last holder of this kind takes the document with it, whatever the
    // other kinds hold.
    if (m_doc->useCount(m_useKind) == 0)
        delete m_doc.data();
}

Doc* DocContainer::doc() const
{
    return m_doc.data();
}

void DocContainer::setDoc(Doc* doc)
{
    QPointer<Doc> oldDoc = m_doc;
    m_doc = doc;
    if (m_doc)
        m_doc->addUse(m_useKind);
    onDocPtrChanged(oldDoc.data(), doc);
    if (!oldDoc)
        return;
    oldDoc->removeUse(m_useKind);
    if (oldDoc->totalUseCount() == 0)
        delete oldDoc.data();
}

} // namespace Orbel::DocLib
