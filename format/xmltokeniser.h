#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <string_view>
#include <vector>

namespace Orbel::Persistence {

// Tokenises XML in UTF-8 of the form the native writer writes, each token a
// view into the text: ASCII names, quoted attribute values, the predefined
// entities and character references, CDATA sections and (where the rules
// say so) comments; no document type and no processing instruction. Text
// outside the root element may be white space alone and makes no token.
// next() answers false for anything else, well-formed or not: the readers
// that use it hand such a text to Qt's reader, which reads it or names its
// fault. The text's characters are checked apart (plainCharacters()).
class XMLTokeniser
{
public:
    enum class Kind { StartElement, EndElement, Characters, CData, Comment, EndDocument };

    struct Attribute
    {
        std::string_view name;
        // As written: references unresolved.
        std::string_view value;
    };

    // Which character references are taken.
    enum class References {
        // Any character XML allows, in at most six digits.
        AnyCharacter,
        // Characters below the surrogates (of the controls tab, line feed
        // and carriage return), the ";" within eleven characters of the "&".
        BelowSurrogates,
    };

    struct Rules
    {
        // Comments are tokens; otherwise left to Qt's reader.
        bool comments = true;
        // Tab and line feed in attribute values, which readers turn into
        // spaces (appendResolved() does).
        bool valueWhiteSpace = false;
        // Attribute names beginning with "xml", which XML reserves.
        bool reservedNames = false;
        // The most attributes a start tag may have; 0 for any number.
        int maxAttributes = 0;
        References references = References::AnyCharacter;
    };

    // From the start of the text; checked: the text is known to be taken
    // whole with these rules (a first pass said so), so what only finds
    // faults is skipped.
    XMLTokeniser(std::string_view text, const Rules& rules, bool checked = false);

    // Whether every character of the text may stand in a token: well-formed
    // UTF-8 without U+FFFE and U+FFFF, no control character but tab and line
    // feed (a carriage return would be normalised).
    static bool plainCharacters(std::string_view text);
    // The length of the well-formed UTF-8 sequence (no overlong form, no
    // surrogate, nothing above U+10FFFF) at data, whose first byte is 0x80 or
    // above; 0 when it is malformed or cut short.
    static qsizetype utf8SequenceLength(const unsigned char* data, qsizetype available);

    // The XML declaration at the start of the text as Qt's reader reads it,
    // with its parts; false without one and for an encoding other than
    // UTF-8 (by that name). Tokens follow it.
    bool readDeclaration(QString* version, QString* encoding, bool* standalone);

    // The next token; false at what the rules do not take.
    bool next();

    Kind kind() const { return m_kind; }
    // The element's name (start and end).
    std::string_view name() const { return m_name; }
    // The start tag's attributes in the order of the text.
    const std::vector<Attribute>& attributes() const { return m_attributes; }
    // A text's, a CDATA section's or a comment's characters.
    std::string_view value() const { return m_value; }
    // Whether the start tag just read was an empty-element tag: its end
    // element is the next token.
    bool endsAtOnce() const { return m_pendingEnd; }
    // Where the token begins and where it ends in the text; the end of an
    // empty-element tag begins and ends where the tag ends.
    std::size_t tokenStart() const { return m_tokenStart; }
    std::size_t tokenEnd() const { return m_pos; }
    // The names of the elements open after the last token, outermost
    // first, and whether the root element has been closed: where a reader
    // that takes the text over from tokenStart() stands.
    const std::vector<std::string_view>& openElements() const { return m_open; }
    bool rootClosed() const { return m_rootClosed; }

    // A taken text or attribute value with its references resolved (and an
    // attribute value's tabs and line feeds as spaces), as a reader gives it.
    static void appendResolved(std::string_view written, bool value, QByteArray* out);
    static QString resolved(std::string_view written, bool value);
    // The characters of UTF-8 text, a byte-order mark at its start among them.
    static QString decoded(std::string_view text);

private:
    std::size_t nameEnd(std::size_t from) const;
    void skipSpace();
    bool readStartTag();
    bool readEndTag();
    bool closeElement();
    // The length of the reference at the start of the text (its "&") when
    // the rules take it; 0 otherwise.
    std::size_t referenceLength(std::string_view text) const;
    // Where the attribute value from "from" on ends (the position of its
    // closing quote) when every character up to there may stand in a value;
    // npos when one may not or no quote closes it.
    std::size_t acceptableValueEnd(std::size_t from, char quote) const;
    bool acceptableText(std::string_view text) const;

    std::string_view m_text;
    Rules m_rules;
    bool m_checked;
    std::size_t m_pos = 0;
    std::size_t m_tokenStart = 0;
    Kind m_kind = Kind::EndDocument;
    std::string_view m_name;
    std::string_view m_value;
    std::vector<Attribute> m_attributes;
    std::vector<std::string_view> m_open;
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    bool m_rootClosed = false;
};

} // namespace Orbel::Persistence
