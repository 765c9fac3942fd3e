// A bibliographic record prepared for writing: citations in the text, the
// entries of a reference list and the expansion of a style's macros. Every
// text made here is an HTML fragment whose field values are escaped.
#pragma once

#include "model/bibref/bibrefauthor.h"
#include "model/bibref/bibrefstruct.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

namespace Orbel::Document {

class BibStyle;

// How a reference is written: in running text (Bloggs (2001)), inside
// brackets that stand in the text (Bloggs, 2001), or as a list entry.
namespace CitationMode {
enum Mode : int {
    Direct = 1,
    Indirect = 2,
    List = 3,
};
} // namespace CitationMode

// Names that need more than the surname to be told apart: surnames that
// come with different initials (or first names), and surname-and-initials
// keys that come with different first names.
class AmbiguousAuthorNames
{
public:
    QSet<QString> surnames;
    QSet<QString> keys;
};

// A copy of a reference record with the style it is written in, its place in
// the prepared reference list, the idea that holds it and the letter that
// tells works of the same author and year apart. Without a style every text
// is empty.
class BibRefStructTemp : public BibRefLib::BibRefStruct
{
public:
    BibRefStructTemp();
    BibRefStructTemp(const QUuid& ideaId, const BibRefLib::BibRefStruct& record, const BibStyle* style);
    BibRefStructTemp(const BibRefStructTemp& other);
    BibRefStructTemp& operator=(const BibRefStructTemp& other);
    ~BibRefStructTemp() override;

    const BibStyle* style() const { return m_style; }
    void setStyle(const BibStyle* style);
    // 1-based place in the prepared list; 0 before preparation.
    int index() const { return m_index; }
    void setIndex(int index);
    QUuid ideaId() const { return m_ideaId; }
    // -1 for none, 0 for a, 1 for b ...
    int letter() const { return m_letter; }
    void setLetter(int letter);
    // The letter as printed; empty for none.
    QString letterText() const;

    QString authorsText(int mode, const QSet<QString>& ambiguousSurnames,
                        const QSet<QString>& ambiguousKeys) const;
    bool hasAuthor() const;
    // The year, or the style's stand-in for a missing or zero one; escaped.
    QString yearText() const;
    // Fills the macro's %author%, %year%, field and %index% placeholders.
    QString expandMacro(const QString& macro, int mode) const;
    QString listEntryId() const;
    QString listEntryText() const;
    // Whether the other record belongs before this one (BibUtils::SortOrder).
    bool sortsAfter(const BibRefStructTemp& other, int sortOrder) const;

private:
    const BibStyle* m_style = nullptr;
    int m_index = 0;
    QUuid m_ideaId;
    int m_letter = -1;
};

// One name by the author-name algorithm (BibUtils::AuthorNameAlgorithm),
// escaped.
QString formatAuthorName(const BibRefLib::BibRefAuthor& name, int algorithm,
                         const QSet<QString>& ambiguousSurnames, const QSet<QString>& ambiguousKeys);
// By surname, then first names, then initials, case-sensitively; names that
// compare equal keep their order.
void sortAuthorNames(QList<BibRefLib::BibRefAuthor>& names);
// 0 gives a, 25 z, 26 ba, 27 bb, 52 ca; a negative number gives nothing.
QString letterSuffix(int n);

// The citation of references cited at one place, in the given order.
QString citationText(const BibStyle* style, const QList<BibRefStructTemp>& references, int mode,
                     const QSet<QString>& ambiguousSurnames, const QSet<QString>& ambiguousKeys);
// A copy of the list in the style's order, with letters for works of the same
// author and year (author-year citations only), the list positions and the
// style.
QList<BibRefStructTemp> prepareReferenceList(const QList<BibRefStructTemp>& references,
                                             const BibStyle* style);
// The position of the first record held by the idea; -1 for none.
int indexOfIdea(const QList<BibRefStructTemp>& references, const QUuid& ideaId);
// Empty unless the style cites by author and year with an algorithm that
// looks for ambiguous names.
AmbiguousAuthorNames collectAmbiguousAuthorNames(const QList<BibRefStructTemp>& references,
                                                 const BibStyle* style);

} // namespace Orbel::Document
