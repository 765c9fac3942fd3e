#pragma once

#include "model/node/domattributes.h"
#include "model/node/nodetreereader.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orbel::Persistence {

class XMLTokeniser;

// Builds the DOM of a native file while the document reads it: one pass of
// a stream reader, each element handed to the readers once it is whole, so
// that a large file is never held as one whole tree (the tree reader lets
// go of each node's element once the node is made). The DOM built is the
// one QDomDocument::setContent() builds without namespace processing, as far
// as the readers look: elements with their attributes, text, CDATA sections,
// comments and processing instructions; text of nothing but white space
// (also no-break spaces) is left out, as there.
//
// Only for files the stream can read alone: UTF-8 without a document type
// declaration, with one "Orbel" element as the root (whose "version" is the
// file's). streamable() says whether the bytes are such a file.
//
// Qt's stream reader decodes the text a character at a time. A file as the
// writer writes it (no line feed in an attribute, no entity in a text, ASCII
// names, no processing instruction but the declaration) is tokenised by
// XMLTokeniser instead, checking each token as it goes. At the first token
// it is not sure of (a fault among them) Qt's reader takes the text over
// from that token on, standing in the same open elements, and builds, or
// fails, as always. Both give the same DOM.
class XMLStreamDomSource : public Document::NodeTreeReader::ChildSource
{
public:
    // Whether every character of the text may stand in a token
    // (XMLTokeniser::plainCharacters()), as far as it was looked at.
    enum class Characters { Unchecked, Plain, NotPlain };

    // With ownScanner false Qt's reader tokenises every text. characters is
    // what streamable() found of the same bytes, so that they are not
    // looked at again. scanned says that check() of the same bytes found
    // the own scanner takes the whole text: what only finds faults is
    // then skipped.
    explicit XMLStreamDomSource(const QByteArray& bytes, bool ownScanner = true,
                                Characters characters = Characters::Unchecked, bool scanned = false);
    ~XMLStreamDomSource() override;

    // Whether the bytes can be read this way; with characters, whether the
    // text's characters are plain (once it declares UTF-8).
    static bool streamable(const QByteArray& bytes, Characters* characters = nullptr);

    // What a pass over the whole text that builds nothing finds: whether
    // finish() of a source of the same bytes would succeed, and if not, its
    // fault as errorString() and the rest would name it.
    struct Check
    {
        bool wellFormed = false;
        // Whether the own scanner took the whole text (the constructor's
        // scanned).
        bool scanned = false;
        QString errorString;
        qint64 lineNumber = 0;
        qint64 columnNumber = 0;
    };
    static Check check(const QByteArray& bytes, bool ownScanner = true,
                       Characters characters = Characters::Unchecked);

    // Parses up to and with the root element's start tag; false when the
    // text is not well-formed up to there or the root is not "Orbel".
    bool start();
    // The document built so far; its root element carries its attributes
    // once start() has succeeded.
    QDomDocument& document() { return m_document; }
    // Parses the rest of the text; false when the text is not well-formed.
    bool finish();
    // Whether the parse has met a fault; the readers were handed no element
    // from the fault on.
    bool failed() const { return m_failed; }
    // Whether the text is tokenised by XMLTokeniser rather than Qt's reader
    // from its start, and whether Qt's reader has taken the rest over.
    bool usesOwnScanner() const { return m_ownScanner; }
    bool handedOver() const { return m_handedOver; }
    // The fault and where it is in the text.
    QString errorString() const { return m_reader->errorString(); }
    qint64 lineNumber() const { return m_reader->lineNumber(); }
    qint64 columnNumber() const { return m_reader->columnNumber(); }

    QDomElement firstChildOf(const QDomNode& parent) override;
    QDomElement nextSiblingOf(const QDomElement& element) override;
    bool attributesOf(const QDomNode& element, QList<Document::DomAttribute>* attributes) const override;

private:
    // Applies the next token to the DOM; false at the end or on a fault.
    bool advance();
    bool advanceTokeniser();
    // Gives the text from the token the tokeniser refused on to Qt's
    // reader, in the elements the tokeniser left open; false when that
    // reader cannot stand there.
    bool handOver();
    // Qt's reader of that text, standing in those elements; null when it
    // cannot stand there.
    static std::unique_ptr<QXmlStreamReader> takingOver(const QByteArray& bytes, std::size_t declarationEnd,
                                                        const XMLTokeniser& tokeniser);
    // Qt's reader of the whole text, read up to its fault, so that the
    // fault is named where the text has it.
    void locateFault();
    // What either tokeniser found, applied to the DOM.
    void appendDeclaration(const QString& version, const QString& encoding, bool standalone);
    struct Built;
    // The slot of the next element built, its last element settled.
    Built& nextBuilt();
    // The element, with the attributes the slot holds.
    void appendElement(const QString& name, Built& built);
    void appendCharacters(const QString& text, bool cdata);
    bool isOpen(const QDomNode& node) const;
    // Whether the element may be handed to the readers as it stands.
    bool handedOut(const QDomElement& element) const;
    // Whether an element of this name, opened where the elements are now,
    // is read through attributesOf() alone.
    bool keepsAttributesApart(const QString& name);

    std::unique_ptr<QXmlStreamReader> m_reader;
    // The text the tokeniser's views point into.
    QByteArray m_bytes;
    std::unique_ptr<XMLTokeniser> m_tokeniser;
    // Where the XML declaration ends in the text.
    std::size_t m_declarationEnd = 0;
    bool m_ownScanner = false;
    bool m_handedOver = false;
    // One string per element or attribute name the tokeniser met, shared by
    // every element that carries it.
    std::unordered_map<std::string_view, QString> m_names;
    using Name = std::unordered_map<std::string_view, QString>::value_type;
    // The element names met last, newest at no particular place.
    static constexpr int recentElementNames = 4;
    const Name* m_recentElementNames[recentElementNames] = {};
    int m_nextRecentElementName = 0;
    // The attributes of the last start tag of each element name, in order:
    // the writer writes the attributes of one kind of element in one order,
    // so comparing with the last tag's names spares hashing them. Many
    // values repeat from one element of a kind to the next (colours, flags,
    // dates, fonts): a value written as the last one at its place was takes
    // that one's string instead of decoding a string of its own.
    struct LastAttribute
    {
        const Name* name = nullptr;
        std::string_view written;
        QString value;
    };
    std::unordered_map<const Name*, std::vector<LastAttribute>> m_nameOrders;
    QDomDocument m_document;
    // The elements whose end tag has not been read, outermost first, behind
    // the document itself.
    QList<QDomNode> m_open;
    // keepsAttributesApart()'s last parent and name, with its answers.
    QDomNode m_apartParent;
    bool m_apartParentHoldsNodes = false;
    QString m_apartName;
    bool m_apartNameRead = false;
    // The attributes of the elements built last, newest at m_newest: the
    // readers ask for an element's attributes soon after it is built.
    // An idea's or a link's element in the node tree holds its attributes
    // here alone while it is among them (setting them on the DOM element,
    // two DOM nodes each, was the costliest part of the parse); they are set
    // on it only when it drops out of the list still in the tree.
    struct Built
    {
        QDomNode element;
        QList<Document::DomAttribute> attributes;
        bool apart = false;
    };
    // Sets the attributes kept apart on an element still in the tree.
    static void settle(Built& built);
    static constexpr int keptElements = 16;
    Built m_built[keptElements];
    int m_newest = 0;
    bool m_failed = false;
    bool m_ended = false;
};

} // namespace Orbel::Persistence
