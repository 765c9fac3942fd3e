#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace Orbel::Document {

// One macro of a bibliography style for one reference type: the template of
// a reference-list entry or of a caption citing a reference.
class BibMacroForType
{
public:
    BibMacroForType() = default;
    BibMacroForType(int refType, const QString& macro)
        : refType(refType)
        , macro(macro)
    {
    }
    BibMacroForType(const BibMacroForType&) = default;
    BibMacroForType& operator=(const BibMacroForType&) = default;
    virtual ~BibMacroForType() = default;

    bool operator==(const BibMacroForType& other) const
    {
        return refType == other.refType && macro == other.macro;
    }
    bool operator!=(const BibMacroForType& other) const { return !(*this == other); }

    // A BibRefLib::BibUtils::RefType; 0 for none.
    int refType = 0;
    QString macro;
};

} // namespace Orbel::Document

Q_DECLARE_METATYPE(Orbel::Document::BibMacroForType)
