#pragma once

class QString;
class QStringView;

namespace Orbel::Util {

// The number of words in a plain text, in any script: the text is split at
// Unicode word boundaries and every piece that holds a letter or a digit is
// one word. So "naïve" and "don't" are one word each, Cyrillic, Greek or
// Arabic words count as they are spaced, and each Chinese character counts
// as a word of its own. Idea titles, captions and body texts are all counted
// with this one function.
int countWords(const QString& text);

// The same count found by QTextBoundaryFinder alone. countWords gives the
// same answer on every text; it takes this way only for texts holding
// characters its own scan does not know.
int countWordsAtBoundaries(const QString& text);

// The words of an HTML body as countWords counts the plain text a
// QTextDocument makes of it, when the body is simple enough to be counted
// without one: paragraphs and line breaks (<p>, </p>, <br>, <br/>, <br />)
// around text without entities, of characters the scan knows. -1 otherwise.
int countSimpleHtmlWords(QStringView html);

// The same for a body in the form a QTextDocument writes it: a document type
// and a head (its meta tags, style sheet and title hold no text), then a body
// of paragraphs, headings, lists and line breaks around text runs in spans,
// links and the like, with character references. -1 for anything else
// (tables, pictures, comments, other tags, styles that may hide text).
int countDocumentHtmlWords(QStringView html);

} // namespace Orbel::Util
