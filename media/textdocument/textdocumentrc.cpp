/*
 * Answers a text document's resource requests from a container held either as a watched QObject or
 * as a plain pointer.
 */
#include "media/textdocument/textdocumentrc.h"

#include "core/uiutil/resourcecontainer.h"

#include <QUrl>
#include <QVariant>

namespace Orbel::UIUtil {

TextDocumentRC::TextDocumentRC(ResourceContainer* container, QObject* parent)
    : SharedTextDocument(parent)
    , m_container(container)
{
    if (auto* object = dynamic_cast<QObject*>(container)) {
        m_guardedContainer = object;
        // Once the guarded object dies, loadResource falls back to this pointer, so it must be
        // null, not dangling.
        m_container = nullptr;
    }
}

QVariant TextDocumentRC::loadResource(int type, const QUrl& name)
{
    const ResourceContainer* container = m_guardedContainer
        ? dynamic_cast<const ResourceContainer*>(m_guardedContainer.data())
        : m_container;
    if (!container)
        return QVariant();
    return container->resource(type, name);
}

} // namespace Orbel::UIUtil
