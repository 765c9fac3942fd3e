/*
 * Holds the citation and reference-list settings of a document, fills them with Harvard-like
 * defaults, and saves them to and loads them from XML. Changes from the constructor, from loading
 * and from copying all pass through the same setters, which store a value and emit its signal only
 * if it differs. The macros per reference type sit in two maps that are changed through storeMacro
 * alone. The attribute and element names written here must match those readElement looks for, so a
 * new setting needs a default, a setter, a line in copyFrom, a line in writeXmlAttributes and one
 * in readElement.
 */
#include "model/style/bibstyle.h"

#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

namespace {

// One row of the default table. The type is kept as a text key and resolved by name when a style
// is constructed, so the table does not depend on the numbers of the enum.
struct DefaultMacro
{
    const char* refType;
    const char* macro;
};

// The reference-list entry of each type, by type key.
constexpr DefaultMacro defaultListMacros[] = {
    { "article", "%author% (%year%). %title%. <i>%journal%</i>. %pages%" },
    { "book", "%author% (%year%). <i>%title%</i>. %address%: %publisher%" },
    { "booklet", "%author% (%year%). <i>%title%</i>. %address%: %publisher%" },
    { "booksection", "%author% (%year%). <i>%title%</i>. %address%: %publisher% %pages%" },
    { "bookpart",
      "%author% (%year%). %chapter% <i>%title%</i>, %address%: %publisher% %edition% %pages%" },
    { "mastersthesis", "%author% (%year%). <i>%title%</i>. MSc/MA Dissertation, %school%" },
    { "manual", "%author% (%year%). <i>%title%</i>." },
    { "misc", "%author% (%year%). <i>%title%</i>." },
    { "proceedings", "%author% (%year%). <i>%title%</i>." },
    { "proceedingsarticle", "%author% (%year%). <i>%title%</i>." },
    { "techreport", "%author% (%year%). <i>%title%</i>." },
    { "phdthesis", "%author% (%year%). <i>%title%</i>. PhD Thesis, %school%" },
    { "webpage", "%author% (%year%). <i>%title%</i> [Online]. %address%: %publisher%. "
                 "Available at: %url% [Accessed: %accessdate%]" },
    { "electronicarticle", "%author% (%year%). %title%. <i>%journal%</i> [Online]. "
                           "Available at: %url% [Accessed: %accessdate%]" },
    { "unpublished", "%author% (%year%). <i>%title%</i>." },
    { "artwork", "%artist% %year%, <i>%title%</i>, %medium%, %dimension%, %repository%" },
    { "advertisement",
      "%title%. (%year%) <i>%campaigntitle%</i>. [%medium%] At: %url% (Accessed: %accessdate%)" },
    { "filmstill", "%title%. (%year%) From: <i>%filmtitle%</i>. Directed by: %director% [%medium%] "
                   "%placeofproduction%: %studio% At: %url% (Accessed: %accessdate%)" },
    { "photographonline", "%artist% (%year%), <i>%title%</i> [%medium%] At: %url% (Accessed: %accessdate%)" },
    { "unpublishedphotograph", "%artist% (%year%) <i>%title%</i> [%medium%] In possession of: %owner%" },
    { "onlineimage", "<i>%title%</i> (%year%) [%medium%] At: %url% (Accessed: %accessdate%)" },
    { "bookimage", "%artist% (%year%) <i>%title%</i> [%medium%] In: %author% <i>%booktitle%</i> "
                   "Plate %plateno%. %address%: %publisher%" },
    { "magazineimage", "%artist% (%year%) <i>%title%</i> [%medium%] In: %journal% %volume% %pages%" },
};

// Captions start with this one template for each type in the table, while list entries differ by
// type.
constexpr char defaultCaptionMacro[] = "%caption% (%ref%)";

// The lambda runs once during static initialisation, before any style is built at run time.
// Registering the types lets queued connections carry them as arguments; the resulting 0 has no
// meaning.
const int bibMacroMetaTypes = [] {
    qRegisterMetaType<BibMacroForType>();
    qRegisterMetaType<QList<BibMacroForType>>();
    return 0;
}();

} // namespace

// Sets the text defaults here and the numeric and enum ones through the member initialisers in the
// class. The macros go through the public setters, whose signals reach no outside receiver yet,
// because nobody can connect to the object before it is constructed.
BibStyle::BibStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default Harvard Style"))
    , m_bibTitle(QStringLiteral("Reference List"))
    , m_dateFormat(QStringLiteral("dd.MM.yyyy"))
    , m_unknownAuthorString(QStringLiteral("Anonymous"))
    , m_andAuthorDirectString(QStringLiteral(" and "))
    , m_andAuthorIndirectString(QStringLiteral(" and "))
    , m_etalAuthorString(QStringLiteral(" et al."))
    , m_unknownYearString(QStringLiteral("n.d."))
    , m_inTextIdConcatString(QStringLiteral("; "))
    , m_inTextIdLastConcatString(QStringLiteral(" and "))
    , m_inTextQuoteStyleString(QStringLiteral("<i>\"%quote%\"</i>"))
{
    // Mentions the constant so that the compiler does not warn about an unused variable.
    Q_UNUSED(bibMacroMetaTypes);
    // A key that refTypeFromName does not know resolves to type 0 and its row is dropped silently,
    // so a misspelt key in the table shows up only as a missing default.
    for (const DefaultMacro& entry : defaultListMacros)
        setListTextMacroForType(QString::fromLatin1(entry.refType), QString::fromLatin1(entry.macro));
    // Runs over the same table, so that a type with a default list entry also has a default
    // caption.
    for (const DefaultMacro& entry : defaultListMacros)
        setCaptionStyleForType(QString::fromLatin1(entry.refType), QString::fromLatin1(defaultCaptionMacro));
}

BibStyle::~BibStyle() = default;

QString BibStyle::elementName() const
{
    return QStringLiteral("BibStyle");
}

// A fixed value to be raised by hand. readElement does not consult it: it recognises older content
// by the absence of attributes.
Util::VersionId BibStyle::styleVersion() const
{
    return Util::VersionId("1.4");
}

// The pattern of the plain setters below: assignIfChanged stores the value and reports whether it
// differed, and the signal follows only then. This keeps two objects that forward changes to each
// other from signalling endlessly.
void BibStyle::setBibTitle(const QString& value)
{
    if (assignIfChanged(m_bibTitle, value))
        emit bibTitleChanged(value);
}

// The lookup inserts nothing. For a type other than 0, a result with refType 0 means that no entry
// exists, whereas a stored entry with an empty macro carries its own type.
BibMacroForType BibStyle::listTextMacroForType(RefType type) const
{
    return m_listTextMacros.value(type);
}

BibMacroForType BibStyle::captionStyleForType(RefType type) const
{
    return m_captionMacros.value(type);
}

// Files the entry under its own refType, so a map key and the refType of its entry always agree.
// The result tells the caller whether to emit its signal.
bool BibStyle::storeMacro(MacroMap& map, const BibMacroForType& macro)
{
    const RefType type = RefType(macro.refType);
    const auto found = map.constFind(type);
    // The end check must come first, since the iterator may not be dereferenced there. As key and
    // refType agree, the comparison comes down to the macro text.
    if (found != map.constEnd() && *found == macro)
        return false;
    map.insert(type, macro);
    return true;
}

// Emits one signal per entry that changes, not one for the list. If a type occurs twice, the later
// entry wins.
void BibStyle::setListTextMacroForTypes(const QList<BibMacroForType>& macros)
{
    for (const BibMacroForType& macro : macros)
        setListTextMacroForType(macro);
}

// The last step of the overloads: a key is resolved to a type, the type and text are packed into
// an entry, and the entry is stored here.
void BibStyle::setListTextMacroForType(const BibMacroForType& macro)
{
    if (storeMacro(m_listTextMacros, macro))
        emit listTextStyleForTypeChanged(RefType(macro.refType), macro.macro);
}

void BibStyle::setListTextMacroForType(const QString& refType, const QString& style)
{
    // The cast selects the RefType overload, whose check for type 0 discards unknown keys.
    setListTextMacroForType(RefType(BibRefLib::refTypeFromName(refType)), style);
}

void BibStyle::setListTextMacroForType(RefType refType, const QString& style)
{
    // Type 0 stands for no type. Calling the entry overload directly bypasses this check, and an
    // entry stored that way is not written by writeXmlChildren.
    if (refType != 0)
        setListTextMacroForType(BibMacroForType(refType, style));
}

void BibStyle::setCaptionStyleForTypes(const QList<BibMacroForType>& macros)
{
    for (const BibMacroForType& macro : macros)
        setCaptionStyleForType(macro);
}

// Mirrors the list-text setters on the caption map; the two maps share storeMacro but have
// separate signals.
void BibStyle::setCaptionStyleForType(const BibMacroForType& macro)
{
    if (storeMacro(m_captionMacros, macro))
        emit captionMacroForTypeChanged(RefType(macro.refType), macro.macro);
}

void BibStyle::setCaptionStyleForType(const QString& refType, const QString& style)
{
    setCaptionStyleForType(RefType(BibRefLib::refTypeFromName(refType)), style);
}

void BibStyle::setCaptionStyleForType(RefType refType, const QString& style)
{
    if (refType != 0)
        setCaptionStyleForType(BibMacroForType(refType, style));
}

void BibStyle::setSortOrder(SortOrder value)
{
    if (assignIfChanged(m_sortOrder, value))
        emit sortOrderChanged(value);
}

void BibStyle::setSortOrder(const QString& key)
{
    // Unlike the macro setters, an unknown key is not ignored here: the value it resolves to
    // replaces the current order.
    setSortOrder(SortOrder(BibRefLib::sortOrderFromName(key)));
}

void BibStyle::setRefStyle(RefStyle value)
{
    if (assignIfChanged(m_refStyle, value))
        emit refStyleChanged(value);
}

// Applies to one of two independent algorithms: this one is saved as "authoralgorithm", the one
// for the list as "authorinlistalgorithm".
void BibStyle::setAuthorNameAlgorithm(AuthorNameAlgorithm value)
{
    if (assignIfChanged(m_authorNameAlgorithm, value))
        emit authorNameAlgorithmChanged(value);
}

void BibStyle::setAuthorNameInListAlgorithm(AuthorNameAlgorithm value)
{
    if (assignIfChanged(m_authorNameInListAlgorithm, value))
        emit authorNameInListAlgorithmChanged(value);
}

void BibStyle::setRefStyle(const QString& key)
{
    setRefStyle(RefStyle(BibRefLib::refStyleFromName(key)));
}

void BibStyle::setDateFormat(const QString& value)
{
    if (assignIfChanged(m_dateFormat, value))
        emit dateFormatChanged(value);
}

void BibStyle::setMaxNoAuthorsInText(int value)
{
    if (assignIfChanged(m_maxNoAuthorsInText, value))
        emit maxNoAuthorsInTextChanged(value);
}

void BibStyle::setMaxNoAuthorsInList(int value)
{
    if (assignIfChanged(m_maxNoAuthorsInList, value))
        emit maxNoAuthorsInListChanged(value);
}

void BibStyle::setUnknownAuthorString(const QString& value)
{
    if (assignIfChanged(m_unknownAuthorString, value))
        emit unknownAuthorStringChanged(value);
}

// Stored untrimmed, because spaces belong to the joining text: the default is " and " with a space
// on both sides.
void BibStyle::setAndAuthorDirectString(const QString& value)
{
    if (assignIfChanged(m_andAuthorDirectString, value))
        emit andAuthorDirectStringChanged(value);
}

void BibStyle::setAndAuthorIndirectString(const QString& value)
{
    if (assignIfChanged(m_andAuthorIndirectString, value))
        emit andAuthorIndirectStringChanged(value);
}

void BibStyle::setEtalAuthorString(const QString& value)
{
    if (assignIfChanged(m_etalAuthorString, value))
        emit etalAuthorStringChanged(value);
}

void BibStyle::setSortAuthorsInRef(bool value)
{
    if (assignIfChanged(m_sortAuthorsInRef, value))
        emit sortAuthorsInRefChanged(value);
}

void BibStyle::setUnknownYearString(const QString& value)
{
    if (assignIfChanged(m_unknownYearString, value))
        emit unknownYearStringChanged(value);
}

void BibStyle::setInTextIdStyleString(const QString& value)
{
    if (assignIfChanged(m_inTextIdStyleString, value))
        emit inTextIdStyleStringChanged(value);
}

void BibStyle::setInTextIdConcatString(const QString& value)
{
    if (assignIfChanged(m_inTextIdConcatString, value))
        emit inTextIdConcatStringChanged(value);
}

void BibStyle::setInTextIdLastConcatString(const QString& value)
{
    if (assignIfChanged(m_inTextIdLastConcatString, value))
        emit inTextIdLastConcatStringChanged(value);
}

void BibStyle::setInListIdStyleString(const QString& value)
{
    if (assignIfChanged(m_inListIdStyleString, value))
        emit inListIdStyleStringChanged(value);
}

void BibStyle::setInListIndent(int value)
{
    if (assignIfChanged(m_inListIndent, value))
        emit inListIndentChanged(value);
}

// The default puts %quote% in quotation marks and italics. The text is stored as given, without a
// check for the placeholder.
void BibStyle::setInTextQuoteStyleString(const QString& value)
{
    if (assignIfChanged(m_inTextQuoteStyleString, value))
        emit inTextQuoteStyleStringChanged(value);
}

// Copies through the setters, so listeners of this style hear of each value that really changes
// and of no other. The macros are merged: a type that only this style has keeps its entry. Copying
// a style onto itself changes none of the settings below.
void BibStyle::copyFrom(const BibStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
    setListTextMacroForTypes(other->m_listTextMacros.values());
    setCaptionStyleForTypes(other->m_captionMacros.values());
    setBibTitle(other->m_bibTitle);
    setRefStyle(other->m_refStyle);
    setAuthorNameAlgorithm(other->m_authorNameAlgorithm);
    setAuthorNameInListAlgorithm(other->m_authorNameInListAlgorithm);
    setSortOrder(other->m_sortOrder);
    setDateFormat(other->m_dateFormat);
    setMaxNoAuthorsInText(other->m_maxNoAuthorsInText);
    setMaxNoAuthorsInList(other->m_maxNoAuthorsInList);
    setUnknownAuthorString(other->m_unknownAuthorString);
    setAndAuthorDirectString(other->m_andAuthorDirectString);
    setAndAuthorIndirectString(other->m_andAuthorIndirectString);
    setEtalAuthorString(other->m_etalAuthorString);
    setSortAuthorsInRef(other->m_sortAuthorsInRef);
    setUnknownYearString(other->m_unknownYearString);
    setInTextIdStyleString(other->m_inTextIdStyleString);
    setInTextIdConcatString(other->m_inTextIdConcatString);
    setInTextIdLastConcatString(other->m_inTextIdLastConcatString);
    setInListIdStyleString(other->m_inListIdStyleString);
    setInListIndent(other->m_inListIndent);
    setInTextQuoteStyleString(other->m_inTextQuoteStyleString);
}

// Must be called while the style's start element is still open, before any child is written,
// because the stream writer accepts attributes only there. Some names differ from their setting:
// the in-text author limit is saved as "maxnoauthorsinid".
void BibStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    const auto write = [writer](const char* name, const QString& value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("bibtitle", m_bibTitle);
    // Enums are saved by name rather than by number, so renumbering them leaves saved styles
    // readable.
    write("listsortedby", BibRefLib::sortOrderName(m_sortOrder));
    write("dateformat", m_dateFormat);
    write("refstyle", BibRefLib::refStyleName(m_refStyle));
    write("authoralgorithm", BibRefLib::authorNameAlgorithmName(m_authorNameAlgorithm));
    write("authorinlistalgorithm", BibRefLib::authorNameAlgorithmName(m_authorNameInListAlgorithm));
    write("maxnoauthorsinid", intToString(m_maxNoAuthorsInText));
    write("maxnoauthorsinlist", intToString(m_maxNoAuthorsInList));
    write("unknownauthor", m_unknownAuthorString);
    write("andauthordirect", m_andAuthorDirectString);
    write("andauthorindirect", m_andAuthorIndirectString);
    write("etalauthor", m_etalAuthorString);
    write("sortauthorsinref", boolToString(m_sortAuthorsInRef));
    write("unknownyear", m_unknownYearString);
    write("intextidstyle", m_inTextIdStyleString);
    write("intextidconcat", m_inTextIdConcatString);
    write("intextidlastconcat", m_inTextIdLastConcatString);
    write("inlistidstyle", m_inListIdStyleString);
    write("inlistindent", intToString(m_inListIndent));
    write("intextquotestyle", m_inTextQuoteStyleString);
}

void BibStyle::writeXmlChildren(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlChildren(writer);
    // The list of known types drives the output, not the maps, so an entry whose type is not
    // listed is left out.
    const QList<int> types = BibRefLib::refTypes();
    const auto writeMacros = [writer, &types](const char* elementName, const MacroMap& macros) {
        for (const int type : types) {
            if (type == 0)
                continue;
            // An empty element still takes attributes until the next item is written.
            writer->writeEmptyElement(QLatin1String(elementName));
            writer->writeAttribute(QStringLiteral("reftype"), BibRefLib::refTypeName(type));
            // A type without an entry is written with an empty style. Loading that gives the type
            // an entry with an empty macro, which replaces a default.
            writer->writeAttribute(QStringLiteral("style"), macros.value(RefType(type)).macro);
        }
    };
    writeMacros("BibStyleListText", m_listTextMacros);
    writeMacros("BibStyleCaption", m_captionMacros);
}

// Hands readElement to the subtree walk as its visitor, so the style element and its macro
// children are handled by the same function, one node per call.
bool BibStyle::readDom(const QDomNode& node)
{
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

// The attributes of the first form are read always, a missing one as the
// empty text; those added later only when present.
bool BibStyle::readElement(const QDomNode& node)
{
    // Text and comments between elements are passed over. Each path of this function returns true,
    // so unknown content is never reported as a failure.
    if (!node.isElement())
        return true;
    const QDomElement element = node.toElement();
    // Only the macro tags are compared in lower case; the style's own tag below must match
    // elementName exactly.
    const QString tag = element.tagName().toLower();
    if (tag == QLatin1String("bibstylelisttext") || tag == QLatin1String("bibstylecaption")) {
        const RefType type = RefType(BibRefLib::refTypeFromName(element.attribute(QStringLiteral("reftype"))));
        // A macro for an unknown type is skipped and the remaining ones are still read.
        if (type == 0)
            return true;
        const QString style = element.attribute(QStringLiteral("style"));
        if (tag == QLatin1String("bibstylelisttext"))
            setListTextMacroForType(type, style);
        else
            setCaptionStyleForType(type, style);
        return true;
    }
    if (element.tagName() != elementName())
        return true;
    // The qualified call reads the part kept by the base class; an unqualified one would dispatch
    // back to BibStyle::readDom.
    StyleBase::readDom(element);
    const auto has = [&element](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    // From here to the list id template a missing attribute overwrites the current value: without
    // "bibtitle" the default "Reference List" is lost.
    setBibTitle(text("bibtitle"));
    setSortOrder(SortOrder(BibRefLib::sortOrderFromName(text("listsortedby"))));
    setDateFormat(text("dateformat"));
    setRefStyle(RefStyle(BibRefLib::refStyleFromName(text("refstyle"))));
    setMaxNoAuthorsInText(stringToInt(text("maxnoauthorsinid")));
    setUnknownAuthorString(text("unknownauthor"));
    setAndAuthorDirectString(text("andauthordirect"));
    setAndAuthorIndirectString(text("andauthorindirect"));
    setEtalAuthorString(text("etalauthor"));
    setSortAuthorsInRef(stringToBool(text("sortauthorsinref")));
    setUnknownYearString(text("unknownyear"));
    setInTextIdStyleString(text("intextidstyle"));
    setInTextIdConcatString(text("intextidconcat"));
    setInTextIdLastConcatString(text("intextidlastconcat"));
    setInListIdStyleString(text("inlistidstyle"));
    // The attributes from here on keep the current value when missing. On a newly built style that
    // is the default, such as an indent of 40; on a reused one it is whatever was set before.
    if (has("intextquotestyle"))
        setInTextQuoteStyleString(text("intextquotestyle"));
    if (has("inlistindent"))
        setInListIndent(stringToInt(text("inlistindent")));
    if (has("authoralgorithm"))
        setAuthorNameAlgorithm(AuthorNameAlgorithm(BibRefLib::authorNameAlgorithmFromName(text("authoralgorithm"))));
    if (has("authorinlistalgorithm"))
        setAuthorNameInListAlgorithm(
            AuthorNameAlgorithm(BibRefLib::authorNameAlgorithmFromName(text("authorinlistalgorithm"))));
    if (has("maxnoauthorsinlist"))
        setMaxNoAuthorsInList(stringToInt(text("maxnoauthorsinlist")));
    return true;
}

} // namespace Orbel::Document
