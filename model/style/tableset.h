#pragma once

#include "model/style/captionset.h"

#include <QMetaType>
#include <QString>

namespace Orbel::Document {

// Table ideas are numbered and captioned in table sets (Table, List,
// Directory ...), listed in the list of tables.
class TableSet : public CaptionSet
{
public:
    using CaptionSet::CaptionSet;

    // "TableSet"
    QString elementName() const override;
};

} // namespace Orbel::Document

Q_DECLARE_METATYPE(Orbel::Document::TableSet)
