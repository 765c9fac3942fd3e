// Opening the links that documents carry in their texts.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace Orbel::UIUtil {

// Asked before a link other than a web or mail address opens; true opens.
// The text names the full target.
using LinkQuestion = std::function<bool(QWidget* parent, const QString& target)>;

// Opens a link from a document's text: http, https and mailto addresses at
// once; a file or any other scheme only after the question naming the full
// target; what openLink refuses (a program, script or launcher) never. True
// when the desktop accepted the link.
bool openDocumentLink(const QString& text, QWidget* parent);

// Replaces the question (a message box by default); an empty one restores
// it. For tests.
void setLinkQuestion(LinkQuestion question);

} // namespace Orbel::UIUtil
