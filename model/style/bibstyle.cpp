#include "model/style/bibstyle.h"

#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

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
}

BibStyle::~BibStyle() = default;

QString BibStyle::elementName() const
{
    return QStringLiteral("BibStyle");
}

Util::VersionId BibStyle::styleVersion() const
{
    return Util::VersionId("1.4");
}

void BibStyle::setBibTitle(const QString& value)
{
    if (assignIfChanged(m_bibTitle, value))
        emit bibTitleChanged(value);
}

void BibStyle::setSortOrder(SortOrder value)
{
    if (assignIfChanged(m_sortOrder, value))
        emit sortOrderChanged(value);
}

void BibStyle::setSortOrder(const QString& key)
{
    setSortOrder(SortOrder(BibRefLib::sortOrderFromName(key)));
}

void BibStyle::setRefStyle(RefStyle value)
{
    if (assignIfChanged(m_refStyle, value))
        emit refStyleChanged(value);
}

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

void BibStyle::setInTextQuoteStyleString(const QString& value)
{
    if (assignIfChanged(m_inTextQuoteStyleString, value))
        emit inTextQuoteStyleStringChanged(value);
}

void BibStyle::copyFrom(const BibStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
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

void BibStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    const auto write = [writer](const char* name, const QString& value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("bibtitle", m_bibTitle);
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

bool BibStyle::readDom(const QDomNode& node)
{
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

// The attributes of the first form are read always, a missing one as the
// empty text; those added later only when present.
bool BibStyle::readElement(const QDomNode& node)
{
    const QDomElement element = elementNamed(node, elementName());
    if (element.isNull())
        return true;
    StyleBase::readDom(element);
    const auto has = [&element](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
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
