// An a tag that links to an idea: its href is "#" and the idea's id.
#pragma once

#include "media/markup/anchortag.h"

class QUuid;

namespace Orbel::UIUtil {

class UuidAnchorTag : public AnchorTag
{
public:
    UuidAnchorTag();
    UuidAnchorTag(const XMLTag& tag);
    ~UuidAnchorTag() override;

    // From "#id" (braces optional) or "://#id"; null for any other href.
    QUuid uuid() const;
    // Writes "#{id}".
    void setUuid(const QUuid& id);
    bool hasUuid() const;
};

} // namespace Orbel::UIUtil
