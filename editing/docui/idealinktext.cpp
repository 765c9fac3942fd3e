/*
 * Turns "#" and an id into readable text by searching the children of the edited idea's parent;
 * whatever cannot be resolved comes back unchanged.
 */
#include "editing/docui/idealinktext.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"

#include <QUuid>

namespace Orbel::DocUI {

QString ideaLinkDisplayText(const Document::IdeaNode* edited, const QString& href)
{
    if (!edited || !href.startsWith(QLatin1Char('#')))
        return href;
    // Text after "#" that is no UUID, as in "#top", parses to a null id.
    const QUuid id = QUuid::fromString(href.mid(1));
    Document::Node* parent = edited->parentNode();
    if (id.isNull() || !parent)
        return href;
    const Document::IdeaNode* other = Document::ideaNodeCast(parent->childById(id));
    if (!other)
        return href;
    // Both values go in at once, so a title containing "%1" stays intact.
    return QStringLiteral("%1 \"%2\"").arg(Document::IdeaNodeTypes::ideaTypeTitle(other->ideaType()), other->title());
}

} // namespace Orbel::DocUI
