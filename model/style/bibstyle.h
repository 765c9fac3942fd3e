#pragma once

#include "model/bibref/bibutils.h"
#include "model/style/bibmacrofortype.h"
#include "model/style/stylebase.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Orbel::Document {

// How the citations and the reference list of a document are written: the
// list's title and order, the citation style, how author names are written,
// shortened and joined, the stand-ins for a missing author or year, and the
// templates of citation ids and quotations, and per reference type the
// macros of a list entry and of a caption that cites a reference.
class BibStyle : public StyleBase
{
    Q_OBJECT

public:
    using SortOrder = BibRefLib::BibUtils::SortOrder;
    using RefStyle = BibRefLib::BibUtils::RefStyle;
    using AuthorNameAlgorithm = BibRefLib::BibUtils::AuthorNameAlgorithm;
    using RefType = BibRefLib::BibUtils::RefType;
    using MacroMap = QMap<RefType, BibMacroForType>;

    explicit BibStyle(QObject* parent = nullptr);
    ~BibStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    // One "BibStyleListText" and then one "BibStyleCaption" element per
    // listed reference type.
    void writeXmlChildren(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    QString bibTitle() const { return m_bibTitle; }
    const MacroMap& listTextMacros() const { return m_listTextMacros; }
    const MacroMap& captionMacros() const { return m_captionMacros; }
    // The entry stored for the type, or one of type 0 with an empty macro.
    BibMacroForType listTextMacroForType(RefType type) const;
    BibMacroForType captionStyleForType(RefType type) const;
    RefStyle refStyle() const { return m_refStyle; }
    AuthorNameAlgorithm authorNameAlgorithm() const { return m_authorNameAlgorithm; }
    AuthorNameAlgorithm authorNameInListAlgorithm() const { return m_authorNameInListAlgorithm; }
    SortOrder sortOrder() const { return m_sortOrder; }
    QString dateFormat() const { return m_dateFormat; }
    int maxNoAuthorsInText() const { return m_maxNoAuthorsInText; }
    int maxNoAuthorsInList() const { return m_maxNoAuthorsInList; }
    QString unknownAuthorString() const { return m_unknownAuthorString; }
    QString andAuthorDirectString() const { return m_andAuthorDirectString; }
    QString andAuthorIndirectString() const { return m_andAuthorIndirectString; }
    QString etalAuthorString() const { return m_etalAuthorString; }
    bool sortAuthorsInRef() const { return m_sortAuthorsInRef; }
    QString unknownYearString() const { return m_unknownYearString; }
    QString inTextIdStyleString() const { return m_inTextIdStyleString; }
    QString inTextIdConcatString() const { return m_inTextIdConcatString; }
    QString inTextIdLastConcatString() const { return m_inTextIdLastConcatString; }
    QString inListIdStyleString() const { return m_inListIdStyleString; }
    int inListIndent() const { return m_inListIndent; }
    QString inTextQuoteStyleString() const { return m_inTextQuoteStyleString; }

    void copyFrom(const BibStyle* other);

signals:
    void bibTitleChanged(const QString& value);
    void listTextStyleForTypeChanged(Orbel::BibRefLib::BibUtils::RefType type, const QString& macro);
    void captionMacroForTypeChanged(Orbel::BibRefLib::BibUtils::RefType type, const QString& macro);
    void sortOrderChanged(SortOrder value);
    void refStyleChanged(RefStyle value);
    void authorNameAlgorithmChanged(AuthorNameAlgorithm value);
    void authorNameInListAlgorithmChanged(AuthorNameAlgorithm value);
    void dateFormatChanged(const QString& value);
    void maxNoAuthorsInTextChanged(int value);
    void maxNoAuthorsInListChanged(int value);
    void unknownAuthorStringChanged(const QString& value);
    void andAuthorDirectStringChanged(const QString& value);
    void andAuthorIndirectStringChanged(const QString& value);
    void etalAuthorStringChanged(const QString& value);
    void sortAuthorsInRefChanged(bool value);
    void unknownYearStringChanged(const QString& value);
    void inTextIdStyleStringChanged(const QString& value);
    void inTextIdConcatStringChanged(const QString& value);
    void inTextIdLastConcatStringChanged(const QString& value);
    void inListIdStyleStringChanged(const QString& value);
    void inListIndentChanged(int value);
    void inTextQuoteStyleStringChanged(const QString& value);

public slots:
    void setBibTitle(const QString& value);
    // Applied in list order; types the list does not name keep their entry.
    void setListTextMacroForTypes(const QList<Orbel::Document::BibMacroForType>& macros);
    // Stored under its own type, type 0 included.
    void setListTextMacroForType(const Orbel::Document::BibMacroForType& macro);
    // A key that names no reference type changes nothing.
    void setListTextMacroForType(const QString& refType, const QString& style);
    // Type 0 changes nothing.
    void setListTextMacroForType(Orbel::BibRefLib::BibUtils::RefType refType, const QString& style);
    void setCaptionStyleForTypes(const QList<Orbel::Document::BibMacroForType>& macros);
    void setCaptionStyleForType(const Orbel::Document::BibMacroForType& macro);
    void setCaptionStyleForType(const QString& refType, const QString& style);
    void setCaptionStyleForType(Orbel::BibRefLib::BibUtils::RefType refType, const QString& style);
    void setSortOrder(SortOrder value);
    // The key of the value; an unknown key stores 0.
    void setSortOrder(const QString& key);
    void setRefStyle(RefStyle value);
    void setAuthorNameAlgorithm(AuthorNameAlgorithm value);
    void setAuthorNameInListAlgorithm(AuthorNameAlgorithm value);
    // The key of the value; an unknown key stores 0.
    void setRefStyle(const QString& key);
    void setDateFormat(const QString& value);
    void setMaxNoAuthorsInText(int value);
    void setMaxNoAuthorsInList(int value);
    void setUnknownAuthorString(const QString& value);
    void setAndAuthorDirectString(const QString& value);
    void setAndAuthorIndirectString(const QString& value);
    void setEtalAuthorString(const QString& value);
    void setSortAuthorsInRef(bool value);
    void setUnknownYearString(const QString& value);
    void setInTextIdStyleString(const QString& value);
    void setInTextIdConcatString(const QString& value);
    void setInTextIdLastConcatString(const QString& value);
    void setInListIdStyleString(const QString& value);
    void setInListIndent(int value);
    void setInTextQuoteStyleString(const QString& value);

private:
    bool readElement(const QDomNode& node);
    // Stores the entry; true when the map held none or a different one.
    static bool storeMacro(MacroMap& map, const BibMacroForType& macro);

    QString m_bibTitle;
    MacroMap m_listTextMacros;
    MacroMap m_captionMacros;
    RefStyle m_refStyle = BibRefLib::BibUtils::RefStyleHarvard;
    AuthorNameAlgorithm m_authorNameAlgorithm = BibRefLib::BibUtils::LastNameIfNotUniqueInitials;
    AuthorNameAlgorithm m_authorNameInListAlgorithm = BibRefLib::BibUtils::LastNameInitials;
    SortOrder m_sortOrder = BibRefLib::BibUtils::SortByAuthorYear;
    QString m_dateFormat;
    int m_maxNoAuthorsInText = 3;
    int m_maxNoAuthorsInList = 0;
    QString m_unknownAuthorString;
    QString m_andAuthorDirectString;
    QString m_andAuthorIndirectString;
    QString m_etalAuthorString;
    bool m_sortAuthorsInRef = false;
    QString m_unknownYearString;
    QString m_inTextIdStyleString;
    QString m_inTextIdConcatString;
    QString m_inTextIdLastConcatString;
    QString m_inListIdStyleString;
    int m_inListIndent = 40;
    QString m_inTextQuoteStyleString;
};

} // namespace Orbel::Document
