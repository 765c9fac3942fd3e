/*
 * Finds the document manager interface behind a plain QObject by casting across to it, since the
 * interface is no QObject that findChild could look for.
 */
#include "model/document/documentmanagerdocif.h"

#include <QObject>

namespace Orbel::DocLib {

DocumentManagerDocIF::~DocumentManagerDocIF() = default;

DocumentManagerDocIF* DocumentManagerDocIF::fromContainer(QObject* container)
{
    if (!container)
        return nullptr;
    if (auto* manager = dynamic_cast<DocumentManagerDocIF*>(container))
        return manager;
    const QList<QObject*> children = container->children();
    for (QObject* child : children) {
        if (auto* manager = dynamic_cast<DocumentManagerDocIF*>(child))
            return manager;
    }
    return nullptr;
}

} // namespace Orbel::DocLib
