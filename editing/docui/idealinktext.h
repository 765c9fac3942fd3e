// How a link to another idea reads in an idea's editors.
#pragma once

#include <QString>

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::DocUI {

// For "#" and the id of an idea beside the edited one: that idea's kind
// and its title in quotation marks ("Image \"Map\""); any other href, or
// no edited idea, as it stands.
QString ideaLinkDisplayText(const Document::IdeaNode* edited, const QString& href);

} // namespace Orbel::DocUI
