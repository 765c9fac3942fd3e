/*
 * Reads and writes an idea's id in the href of an anchor; the id is not stored apart, so each
 * query parses the current href again.
 */
#include "media/markup/uuidanchortag.h"

#include "core/uiutil/valuetext.h"

#include <QUuid>

namespace Orbel::UIUtil {

UuidAnchorTag::UuidAnchorTag() = default;

UuidAnchorTag::UuidAnchorTag(const XMLTag& tag)
    : AnchorTag(tag)
{
}

UuidAnchorTag::~UuidAnchorTag() = default;

QUuid UuidAnchorTag::uuid() const
{
    const QString h = attributes.value(QStringLiteral("href"));
    if (h.startsWith(QLatin1Char('#'))) {
        const QUuid id = stringToUuid(h.mid(1));
        if (!id.isNull())
            return id;
    }
    if (h.startsWith(QLatin1String("://#")))
        return stringToUuid(h.mid(4));
    return QUuid();
}

void UuidAnchorTag::setUuid(const QUuid& id)
{
    // Replaces the whole href, so a link read in the "://#" form is written in the "#" form
    // afterwards.
    attributes.insert(QStringLiteral("href"), QStringLiteral("#%1").arg(uuidToString(id)));
}

bool UuidAnchorTag::hasUuid() const
{
    return !uuid().isNull();
}

} // namespace Orbel::UIUtil
