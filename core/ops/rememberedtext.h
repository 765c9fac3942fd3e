// The text of the item last picked in the phrase bank or the reference view,
// so that an editor receiving that text can tell it is the item.
#pragma once

#include <QString>

namespace Orbel::OrbelUtil {

void setRememberedText(const QString& text);
void clearRememberedText();

// True when text is the remembered text, or else when this program owns the
// clipboard and its plain text is text. Exact comparison.
bool isRememberedText(const QString& text);

} // namespace Orbel::OrbelUtil
