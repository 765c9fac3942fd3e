// A small hand-written HTML scanner: plain text from HTML, and the pieces
// (characters, words, tags, entities) that the program's own HTML readers use.
//
// Every reader works on an array of UTF-16 characters with its length and a
// position that it reads from and advances. A position equal to the length is
// the end of the text.
#pragma once

#include <QChar>
#include <QMap>
#include <QString>

namespace Orbel::Util {

// The plain text of an HTML text: tags, comments and declarations vanish,
// entities are decoded, a line feed becomes U+2028 and other whitespace stays.
QString htmlToPlainText(const QString& html);

// Decodes the entity whose "&" is at pos. Returns the character it stands for,
// or "&" with pos just after the "&" when there is no such entity. Character
// numbers are decimal ("&#65;") or hexadecimal ("&#x41;", "&#X41;") over the
// whole Unicode range; one that names no character (zero, a surrogate, above
// U+10FFFF) gives U+FFFD, so that callers never mistake it for a tag start.
// 151 gives "-".
char32_t readHtmlEntity(const QChar* text, int length, int& pos);

// Reads a word or an attribute value at pos: a double-quoted text (entities
// decoded), an apostrophe-quoted text (taken as is), or an unquoted word up to
// ">", "/>", "<", "=", whitespace or the end (entities decoded, lower-cased when
// asked).
QString readHtmlWord(const QChar* text, int length, int& pos, bool lowerCase);

// Reads the tag whose "<" is at pos and moves pos past it. Returns the tag name
// in lower case, or the empty text for a comment or a declaration. The
// attributes are added to the map (lower-case key to value; a key without a
// value gets "true"). emptyTag tells whether the tag closed itself with "/>"
// (it is also set for a comment).
QString readHtmlTag(const QChar* text, int length, int& pos, QMap<QString, QString>& attributes,
                    bool& emptyTag);

// Reads the end tag whose "</" is at pos and moves pos past it; returns the tag
// name in lower case.
QString readHtmlEndTag(const QChar* text, int length, int& pos);

// Returns the next text character, a whole one also above U+FFFF, and
// advances pos. Zero means that a tag starts (pos is then past its "<") or
// that the text has ended.
// Without preformatted, a run of whitespace (other than U+00A0) reads as one
// U+00A0; with it, a line feed reads as U+2028 and other whitespace unchanged.
char32_t readHtmlChar(const QChar* text, int length, int& pos, bool preformatted);

// Whether a character exists at pos and equals c, ignoring letter case.
bool htmlCharIs(const QChar* text, int length, int pos, QChar c);

} // namespace Orbel::Util
