/*
 * Parses settings text into a DOM document and passes it to the virtual importXml(), so a store
 * implements only the document import.
 */
#include "core/uiutil/settingsvariablecontainer.h"

#include <QDomDocument>

namespace Orbel::UIUtil {

SettingsVariableContainer::~SettingsVariableContainer() = default;

bool SettingsVariableContainer::importXml(const QByteArray& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return false;
    return importXml(&document);
}

} // namespace Orbel::UIUtil
