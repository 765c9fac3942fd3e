/*
 * Keeps the facts about each idea kind in one static table and answers questions about a kind from
 * its row: its key, title, default shape, node type code, rank, and what it may link to or become.
 * Most functions fetch the row through findIdeaKindRow and supply their own fallback when there is
 * none, so an unknown number from a caller is tolerated. The table is constant, so calls need no
 * setup or order. The two predicates at the end compare kinds directly and do not consult the
 * table.
 */
#include "core/global/ideanodetypes.h"

#include <QCoreApplication>

#include <cstring>

namespace Orbel::Document::IdeaNodeTypes {

namespace {

// Must equal the context literal in the table's QT_TRANSLATE_NOOP marks, or the runtime lookup
// finds no translation and shows the source text.
constexpr const char* TranslationContext = "Orbel::Document::NodeTypes";

// Ended by a row whose key is null; lookups stop at the first matching row.
constexpr IdeaKindRow kindTable[] = {
    { "text", "Text", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Text"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&Text idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing text."), "circle",
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "TXT"), Text, 0x1309, 10,
      Text | Hyperlink | TOC | Bib | Table | LOT | Image | LOI, Text, true },
    { "hyperlink", "Hyperlink", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Hyperlink"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&Hyperlink idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing a hyperlink."), "hyperlink",
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "LNK"), Hyperlink, 0xB09, 5, Text | Hyperlink, Hyperlink,
      false },
    { "toc", "TOC", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Table of Contents"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Table of &Contents idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes",
                        "Idea containing the table of contents of the subtree it is connected to."),
      "toc", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "TOC"), TOC, 0x2309, 5, Text, TOC, false },
    { "bib", "Bib", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Reference List"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Reference &List idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing the list of references."), "bib",
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "RL"), Bib, 0x4309, 5, Text | Bib | BibRef, Bib, false },
    { "bibref", "BibRef", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Reference"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&Reference idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing a single bibliographic reference."),
      "bibref", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "REF"), BibRef, 0x8309, 1, Bib, BibRef, false },
    { "table", "Table", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Table"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&Table idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing a table."), "table",
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "TAB"), Table, 0x10309, 2, Text | LOT, Table, false },
    { "lot", "LOT", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "List of Tables"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&List of Tables idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing a list of table ideas."),
      "listoftablerefs", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "LOT"), LOT, 0x20309, 5, Text | Table,
      LOT, false },
    { "image", "Image", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Image"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&Image idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing an image."), "image",
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "IMG"), Image, 0x40309, 1, Text | LOI, Image | Text,
      false },
    { "loi", "LOI", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "List of Images"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "&List of Images idea"),
      QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "Idea containing a list of image ideas."),
      "listofimagerefs", QT_TRANSLATE_NOOP("Orbel::Document::NodeTypes", "LOI"), LOI, 0x80309, 5, Text | Image,
      LOI, false },
    { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, false },
};

} // namespace

// Matches by equality, not by bit test, so it takes a single kind and not a mask of several. The
// row returned is static and must not be freed.
const IdeaKindRow* findIdeaKindRow(int kind)
{
    for (const IdeaKindRow* row = kindTable; row->key; ++row) {
        if (row->kind == kind)
            return row;
    }
    return nullptr;
}

int ideaTypeFromName(const char* key)
{
    // strcmp must not be given a null pointer.
    if (!key)
        return -1;
    for (const IdeaKindRow* row = kindTable; row->key; ++row) {
        if (std::strcmp(row->key, key) == 0)
            return row->kind;
    }
    return -1;
}

// The temporary byte array lives until the call returns, so the pointer stays valid throughout the
// comparison. An empty key matches no row and gives -1.
int ideaTypeFromName(const QString& key)
{
    return ideaTypeFromName(key.toLocal8Bit().constData());
}

QString ideaTypeName(int kind)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    return row ? QString::fromLatin1(row->key) : QString();
}

// Returns the table's own literal, which stays valid for the whole run; callers must handle null
// for an unknown kind.
const char* ideaTypeNameLatin1(int kind)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    return row ? row->key : nullptr;
}

QString ideaTypeTitle(int kind)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    // Translated on each call, so a translator installed later takes effect. The fallback is empty
    // but not null, unlike that of ideaTypeName.
    return row ? QCoreApplication::translate(TranslationContext, row->displayName) : QString(QLatin1String(""));
}

QString defaultShapeName(int kind)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    return row ? QString::fromLatin1(row->defaultShapeName) : QString();
}

int nodeTypeOfIdeaType(int kind)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    return row ? row->nodeTypeCode : 0;
}

// The list follows row order, so moving a row changes the order callers see.
QList<IdeaNodeType> ideaTypeList()
{
    QList<IdeaNodeType> kinds;
    for (const IdeaKindRow* row = kindTable; row->key; ++row)
        kinds.append(static_cast<IdeaNodeType>(row->kind));
    return kinds;
}

bool ideaTypeOutranks(int a, int b)
{
    const IdeaKindRow* rowA = findIdeaKindRow(a);
    const IdeaKindRow* rowB = findIdeaKindRow(b);
    // An unknown kind ranks 0. The comparison is strict: rank 10 outranks 5, but of two kinds
    // ranked 5 neither outranks the other.
    return (rowA ? rowA->linkRank : 0) > (rowB ? rowB->linkRank : 0);
}

bool canLinkIdeaTypes(int kind, int kinds)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    // Every requested bit must be permitted: against a mask of Text | LOT, Text passes but Text |
    // Image fails. An empty request passes even for an unknown kind. Only the row of kind is read,
    // so a link checked from either end needs its bit in both rows.
    return (kinds & (row ? row->linkableKinds : 0)) == kinds;
}

bool canConvertIdeaType(int kind, int targetKinds)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    // The same subset test on the conversion mask, so several targets pass only if all are
    // permitted.
    return (targetKinds & (row ? row->convertibleKinds : 0)) == targetKinds;
}

bool acceptsLinkedIdeas(int kind)
{
    const IdeaKindRow* row = findIdeaKindRow(kind);
    return row && row->acceptsLinkedIdeas;
}

// This set is fixed here, so a new table row does not become captioned until its kind is added.
bool isCaptionedType(int kind)
{
    return kind == BibRef || kind == Table || kind == Image;
}

bool isBibRefType(int kind)
{
    return kind == BibRef;
}

} // namespace Orbel::Document::IdeaNodeTypes
