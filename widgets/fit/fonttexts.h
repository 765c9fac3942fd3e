// Fonts as short display texts for settings pages, and a font chooser that
// does not block its caller.
#pragma once

class QFont;
class QObject;
class QString;
class QWidget;

namespace Orbel::UIUtil {

// The translated style words "Bold" (weight above 500), "Underlined",
// "Italic" (italic or oblique), "Strikeout", "Overlined" that apply, in this
// order, joined by ","; empty for a plain font.
QString fontStyleToPrettyString(const QFont& font);

// The primary family, ",%1pt" with the point size in its shortest form, and
// "," and the style words when there are any: "DejaVu Sans,10.5pt,Bold".
QString fontToPrettyString(const QFont& font);

// Opens a window-modal font dialog and returns at once. The chosen font
// reaches the receiver's selectedMember, a cancel its rejectedMember (slot
// signatures as Qt's SLOT macro writes them); either may be null. The
// dialog deletes itself when closed.
void openFontDialog(QWidget* parent, const QString& title, const QFont& font, const QObject* receiver,
                    const char* selectedMember, const char* rejectedMember);

} // namespace Orbel::UIUtil
