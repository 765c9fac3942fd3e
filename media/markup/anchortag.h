// An a tag and the URL of its href.
#pragma once

#include "media/markup/xmltag.h"

class QUrl;

namespace Orbel::UIUtil {

class AnchorTag : public XMLTag
{
public:
    AnchorTag();
    explicit AnchorTag(const QString& text);
    AnchorTag(const XMLTag& tag);
    ~AnchorTag() override;

    // Read in tolerant mode; an href of "#..." or "://#..." gives a URL whose
    // fragment is the rest. Empty when there is no href.
    QUrl href() const;
    virtual void setHref(const QUrl& url);
};

} // namespace Orbel::UIUtil
