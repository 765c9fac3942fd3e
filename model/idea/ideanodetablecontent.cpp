// IdeaNode: the table kind's content: the table as HTML under its numbered
// caption, for the text view, tooltips and exports.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/util/numberstyle.h"
#include "media/markup/captionhtml.h"
#include "model/bibref/citationtext.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/tablestyle.h"
#include "model/tableinterface.h"

namespace Orbel::Document {

namespace {

// The live table the content is drawn from. A table idea read from a file
// has only its stored text until it is opened; its content must not be
// missing from the text view, prints and exports meanwhile, so the table is
// made from that text here. Making it changes nothing the idea reports as
// its value (tableXML() reads the same), which is why the const content
// members may do it. An idea without a stored text has no table to show.
TableInterface* contentTable(const IdeaNode* idea)
{
    if (TableInterface* live = idea->table())
        return live;
    if (idea->tableXML().isEmpty())
        return nullptr;
    return const_cast<IdeaNode*>(idea)->ensureTable();
}

} // namespace

QString IdeaNode::tableContentHtml(int layer, int flags, const QString& citation) const
{
    if (m_kind != IdeaNodeTypes::Table)
        return QString();
    const TableInterface* live = contentTable(this);
    if (!live)
        return QString();
    const DocumentSettings* settings = documentSettings();
    const TableStyle* tables = settings ? settings->tableStyle() : nullptr;
    const BibStyle* bibs = settings ? settings->bibStyle() : nullptr;
    if (!tables || !bibs)
        return QString();

    // A div, not a paragraph: a table cannot stand inside a p element, and
    // a page would close the paragraph before it and open an empty one.
    QString html = QStringLiteral("<br>").repeated(qMax(0, leadingBreakCount()));
    html += QStringLiteral("<div style=\"page-break-before: auto;\">");

    const int number = tableNo(layer);
    const bool hasReference = !m_bibRef.isEmpty();
    if (m_caption.isEmpty() && number == 0 && !hasReference) {
        html += live->toHtml();
        html += QStringLiteral("</div>");
        return html;
    }

    const TableSet set = tables->tableSet(m_tableSetIndex);
    const Util::NumberStyle numbering = tables->sameNumberStyles() ? tables->numberStyle() : set.numberStyle();
    const QString index = number < 0 ? QString() : Util::numberToString(numbering, number);

    html += live->toHtml();
    html += QStringLiteral("<table width=\"100%\">");

    QString line = tables->styleString(m_caption.isEmpty() ? TableStyle::InCaptionEmptyMacro
                                                           : TableStyle::InCaptionMacro);
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("tableset"), set.string(CaptionSet::InTitle));
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("index"), index);

    // The caption's own emphasis is kept and nothing else of it is markup;
    // through a reference's caption macro it is plain escaped text.
    QString captionValue = UIUtil::captionToHtml(m_caption);
    if (hasReference) {
        if (m_caption.isEmpty()) {
            captionValue = citation;
        } else {
            captionValue = bibs->captionStyleForType(BibStyle::RefType(m_bibRef.refType())).macro;
            captionValue =
                BibRefLib::replacePlaceholder(captionValue, QStringLiteral("caption"), m_caption.toHtmlEscaped());
            if (captionValue.contains(QStringLiteral("%ref%")))
                captionValue = BibRefLib::replacePlaceholder(captionValue, QStringLiteral("ref"), citation);
        }
    }
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("caption"), captionValue);
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("ref"), QString());

    if (flags & ContentWithLinks)
        line = QStringLiteral("<a name=\"%1\">%2</a>").arg(id().toString(), line);
    if (!line.simplified().isEmpty())
        html += QStringLiteral("<tr><td>%1</td></tr>").arg(line);
    html += QStringLiteral("</table></div>");
    return html;
}

bool IdeaNode::isTableContentEmpty() const
{
    const TableInterface* live = contentTable(this);
    return !live || live->isEmpty();
}

QString IdeaNode::tableShortText(int layer) const
{
    return tableContentHtml(layer, 0, QString());
}

} // namespace Orbel::Document
