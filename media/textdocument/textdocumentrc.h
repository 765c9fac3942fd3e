#pragma once

#include "media/textdocument/sharedtextdocument.h"

#include <QPointer>

namespace Orbel::UIUtil {

class ResourceContainer;

// The shared text document of idea texts: the pictures and other resources
// its HTML names come from the owning document's resource container, and
// from nowhere else.
class TextDocumentRC : public SharedTextDocument
{
    Q_OBJECT

public:
    // The container is not owned. When it is a QObject (a document is), it is
    // watched, so that once destroyed it is no longer asked.
    explicit TextDocumentRC(ResourceContainer* container, QObject* parent = nullptr);

    // The container's resource of that type and URL; an invalid QVariant when
    // there is no container (any more).
    QVariant loadResource(int type, const QUrl& name) override;

private:
    ResourceContainer* m_container = nullptr;
    QPointer<QObject> m_guardedContainer;
};

} // namespace Orbel::UIUtil
