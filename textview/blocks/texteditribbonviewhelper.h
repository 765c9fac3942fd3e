#pragma once

#include "windows/ribbon/ribbonview.h"

#include <QStringList>

namespace Orbel::TView {

// The ribbon answer the parts of an idea block share: the page that fits
// the kind of their idea.
class TextEditRibbonViewHelper : public RibbonMan::RibbonView
{
public:
    explicit TextEditRibbonViewHelper(OrbelBase::Container* container);
    ~TextEditRibbonViewHelper() override;

    // "table" for a table idea (32), "image" for an image idea (128), "text"
    // for every other kind.
    static QStringList ribbonContexts(int ideaKind);
};

} // namespace Orbel::TView
