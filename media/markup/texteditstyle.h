// Style sheets, text colour and search marks of the program's text edits.
#pragma once

#include <QFont>

class QColor;
class QString;
class QTextEdit;

namespace Orbel::UIUtil {

// The edit's font with the background and selection colours as its style
// sheet; the background also becomes the Base colour of the active and
// inactive palette.
void setTextEditColors(QTextEdit* edit, const QColor& background,
                       const QColor& selectionBackground, const QColor& selectionColor);
// The same colours in the edit's palette alone, without a style sheet: a
// sheet polishes the edit and its children anew, which is dear where there
// are thousands of edits. The edit's font stays as it is set.
void setTextEditPalette(QTextEdit* edit, const QColor& background, const QColor& selectionBackground,
                        const QColor& selectionColor);
// The font with the edit's current text background as its style sheet
// ("transparent" when the text has no background).
void setTextEditFontStyle(QTextEdit* edit, QFont font);
// The edit's font with the selection colours as its style sheet.
// The edit's text steps points larger (negative: smaller). An edit whose
// style sheet sets the font size has that size changed, since the sheet
// wins over the font that QTextEdit::zoomIn sets.
void zoomTextEdit(QTextEdit* edit, int steps);

void setTextEditSelectionColors(QTextEdit* edit, const QColor& selectionBackground,
                                const QColor& selectionColor);

// Gives every block of the edit the colour as its block character format:
// empty blocks and text typed at a block's start take it; characters that
// carry their own format keep it.
void setTextEditTextColor(QTextEdit* edit, const QColor& color);

void clearExtraSelections(QTextEdit* edit);

// Places a hidden edit and its viewport at the width now, as its first show
// would: a text given afterwards is laid out once, for that width. Qt lays
// an edit's text out for its viewport's width when the text arrives, and
// again at every resize with another width, the first show's included.
void placeHiddenTextEdit(QTextEdit* edit, int width);

// Keeps an edit's text laid out when the edit is shown again at the width
// its text is laid out for. A size given while hidden reaches the edit at
// its show as a resize from no size, and Qt lays the text out anew for it
// even when the width is the same.
void keepTextLayoutAcrossShows(QTextEdit* edit);

// Finds the text from the edit's cursor on (or back); the cursor then
// selects the hit.
bool findInTextEdit(QTextEdit* edit, const QString& text, bool caseSensitive, bool wholeWords,
                    bool forward);

// Marks every occurrence with full-width extra selections in the colours and
// returns how many there are; the edit's cursor stays where it was.
int highlightTextOccurrences(QTextEdit* edit, const QString& text, bool caseSensitive,
                             bool wholeWords, const QColor& textColor,
                             const QColor& backgroundColor);

} // namespace Orbel::UIUtil
