// An img tag: source, alternative text, title and alignment.
#pragma once

#include "media/markup/xmltag.h"

namespace Orbel::UIUtil {

class ImgTag : public XMLTag
{
public:
    ImgTag();
    explicit ImgTag(const QString& text);
    // A copy of any tag, whatever its name.
    ImgTag(const XMLTag& tag);
    ~ImgTag() override;

    QString toString() const override;
    // With a folder, an absolute src is written as its bare file name; the
    // folder's value is not used. The tag itself is not changed.
    virtual QString toString(const QString& folder) const;

    QString src() const;
    QString alt() const;
    QString title() const;
    void setSrc(const QString& value);

    // "left" 1, "right" 2, "top" 3, "bottom" 4, "middle" 5, exactly so.
    int align() const;
    // Any other code stores an empty value.
    void setAlign(int code);
};

} // namespace Orbel::UIUtil
