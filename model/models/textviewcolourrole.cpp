/*
 * Picks a colour from the settings' text view style by item role, and gives an invalid value,
 * meaning the view's default, when there is none.
 */
#include "model/models/textviewcolourrole.h"

#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

namespace Orbel::Document {

QVariant textViewColourRole(const DocumentSettings* settings, int role)
{
    const TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
    if (!style)
        return {};
    if (role == Qt::BackgroundRole)
        return style->textViewBackgroundColor();
    if (role == Qt::ForegroundRole)
        return style->textViewTextColor();
    return {};
}

} // namespace Orbel::Document
