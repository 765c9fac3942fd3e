// A link element of a web page head.
#pragma once

#include "media/markup/xmltag.h"

namespace Orbel::UIUtil {

class LinkTag : public XMLTag
{
public:
    LinkTag();
    LinkTag(const XMLTag& tag);
    ~LinkTag() override;

    QString href() const;
    QString rel() const;
    QString type() const;
};

} // namespace Orbel::UIUtil
