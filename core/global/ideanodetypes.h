// The kinds of idea and every kind-dependent rule: keys, names, default
// shapes, node type codes and which kinds may be linked or converted. All
// answers come from one constant table, one row per kind; nothing else in the
// program keeps kind-specific constants of this sort.
#pragma once

#include <QList>
#include <QString>

namespace Orbel::Document::IdeaNodeTypes {

// One bit each, so that a set of kinds is an int bit set.
enum IdeaNodeType : int {
    Text = 1,
    Hyperlink = 2,
    TOC = 4,
    Bib = 8,
    BibRef = 16,
    Table = 32,
    LOT = 64,
    Image = 128,
    LOI = 256,
};

// One row of the kind table. Source texts are Latin-1 and translated in the
// context "Orbel::Document::NodeTypes"; menu text and description are carried
// for the translators.
struct IdeaKindRow
{
    const char* key; // persistent identifier in stored data
    const char* shortName; // the enumerator's name
    const char* displayName;
    const char* menuText;
    const char* description;
    const char* defaultShapeName;
    const char* abbreviation; // drawn in the fallback icon
    int kind;
    int nodeTypeCode; // what the node type operation of such an idea returns
    int linkRank;
    int linkableKinds;
    int convertibleKinds;
    bool acceptsLinkedIdeas;
};

// The row of a kind, or none for a value that is no kind (a combination of
// bits is none). The icon code uses it for the abbreviation.
const IdeaKindRow* findIdeaKindRow(int kind);

// Keys compare byte for byte, case included; -1 for no kind. The text is
// taken in the local 8-bit encoding.
int ideaTypeFromName(const QString& key);
int ideaTypeFromName(const char* key);

// The persistent key; null for no kind.
QString ideaTypeName(int kind);
const char* ideaTypeNameLatin1(int kind);

// The translated display name; empty (not null) for no kind.
QString ideaTypeTitle(int kind);

// The shape a new idea of the kind gets; null for no kind.
QString defaultShapeName(int kind);

// 0 for no kind.
int nodeTypeOfIdeaType(int kind);

// Every kind in table order.
QList<IdeaNodeType> ideaTypeList();

// Whether the link rank of a is greater than that of b; a value that is no
// kind has rank 0. A new link between trees of different kinds takes the
// outranking end as parent.
bool ideaTypeOutranks(int a, int b);

// Whether every kind of the set may be linked with (converted into from) the
// kind. True for the empty set, and only for it when the kind is unknown.
bool canLinkIdeaTypes(int kind, int kinds);
bool canConvertIdeaType(int kind, int targetKinds);

bool acceptsLinkedIdeas(int kind);

// Reference, table and image ideas carry a caption instead of a heading.
bool isCaptionedType(int kind);
bool isBibRefType(int kind);

} // namespace Orbel::Document::IdeaNodeTypes
