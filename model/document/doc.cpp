#include "model/document/doc.h"

#include "model/document/docregistrysingleton.h"

namespace Orbel::DocLib {

Doc::Doc(QObject* windowContainer, QObject* parent)
    : DocMetaObject(parent)
    , m_windowContainer(windowContainer)
{
    m_registryIndex = DocRegistrySingleton::Instance()->registerDoc(this);
}

Doc::~Doc()
{
    // Leave the registry before the members go; a registry that is already
    // torn down is not made again for this.
    if (DocRegistrySingleton::hasInstance())
        DocRegistrySingleton::Instance()->unregisterDoc(this);
}

void Doc::setWindowContainer(QObject* container)
{
    m_windowContainer = container;
}

void Doc::setAutoSaveFileName(const QString& fileName)
{
    if (fileName == m_autoSaveFileName)
        return;
    m_autoSaveFileName = fileName;
    emit autoSaveFileNameChanged(uuid(), m_autoSaveFileName);
}

} // namespace Orbel::DocLib
