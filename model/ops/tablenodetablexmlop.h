#pragma once

#include "core/uiutil/xmlescape.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// The table text as "val": escaped once here and once more by the XML
// writer, as stored histories have always held it.
inline QString tableXmlToValueText(const QString& xml)
{
    return xml.toHtmlEscaped();
}

// Replaces a table idea's whole table. The value it keeps is the text of the
// live table when there is one, else the stored text.
class TableNodeTableXMLOp
    : public IdeaContentValueOp<TableNodeTableXMLOp, QString, &IdeaNode::tableXML, &IdeaNode::setTableXML_p,
                                &tableXmlToValueText, &UIUtil::unescapeXmlEntities>
{
public:
    static constexpr int TypeId = 401;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "TableNodeTableXMLOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change table");
    static constexpr auto Handler = &DocumentOpActor::handleTableNodeTableXMLOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~TableNodeTableXMLOp() override;
};

} // namespace Orbel::Document
