// IdeaNode: the image kind's content.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/util/numberstyle.h"
#include "media/markup/captionhtml.h"
#include "model/bibref/bibrefstructtemp.h"
#include "model/bibref/citationtext.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibmacrofortype.h"
#include "model/style/bibstyle.h"
#include "model/style/imageset.h"
#include "model/style/imagestyle.h"

#include <QUuid>

#include <algorithm>

namespace Orbel::Document {

namespace {

// The caption text of a captioned picture: the caption itself, or, for an
// idea that cites a reference, the bibliography style's caption macro for
// the reference's type filled from the record.
QString imageCaptionText(const QString& caption, const BibRefLib::BibRefStruct& record, const QString& citation,
                         const BibStyle* bib)
{
    if (record.isEmpty())
        return UIUtil::captionToHtml(caption);
    QString macro = bib->captionStyleForType(BibStyle::RefType(record.refType())).macro;
    const BibRefStructTemp filled(QUuid(), record, bib);
    if (caption.isEmpty()) {
        const QString text = filled.expandMacro(macro, CitationMode::Indirect);
        return text.isEmpty() ? citation : text;
    }
    macro = BibRefLib::replacePlaceholder(macro, QStringLiteral("caption"), caption.toHtmlEscaped());
    if (macro.contains(QLatin1String("%ref%")))
        macro = BibRefLib::replacePlaceholder(macro, QStringLiteral("ref"), citation);
    return filled.expandMacro(macro, CitationMode::Indirect);
}

} // namespace

QString IdeaNode::imageContentHtml(int layer, int flags, const QString& citation) const
{
    if (m_kind != IdeaNodeTypes::Image)
        return QString();
    const DocumentSettings* settings = documentSettings();
    const ImageStyle* images = settings ? settings->imageStyle() : nullptr;
    const BibStyle* bib = settings ? settings->bibStyle() : nullptr;
    if (!images || !bib)
        return QString();

    QString html = QStringLiteral("<br>").repeated(std::max(0, leadingBreakCount()));
    const int number = imageNo(layer);
    if (m_caption.isEmpty() && number == 0 && m_bibRef.isEmpty()) {
        html += QStringLiteral("<p style=\"page-break-before: auto;\">");
        html += QStringLiteral("<img src=\"%1\" align=\"center\">").arg(imageFileName());
        html += QStringLiteral("</p>");
        return html;
    }

    // A table cannot stand inside a paragraph (the paragraph would end
    // before it and leave an empty one behind), so the captioned picture
    // is wrapped in a block that may hold it.
    html += QStringLiteral("<div style=\"page-break-before: auto;\">");
    const ImageSet set = images->imageSet(m_imageSet);
    const Util::NumberStyle numbering = images->sameNumberStyles() ? images->numberStyle() : set.numberStyle();
    const QString index = number < 0 ? QString() : Util::numberToString(numbering, number);

    html += QStringLiteral("<table width=\"100%\"><tr><td align=\"center\">");
    html += QStringLiteral("<img src=\"%1\">").arg(imageFileName());
    html += QStringLiteral("</td></tr>");

    QString line = images->styleString(m_caption.isEmpty() ? ImageStyle::InCaptionEmptyMacro
                                                           : ImageStyle::InCaptionMacro);
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("imageset"), set.string(CaptionSet::InTitle));
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("index"), index);
    // The citation stands in the caption text where the macro asks for it;
    // the line's own "ref" goes before the caption text comes in, so that a
    // caption mentioning %ref% keeps it.
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("ref"), QString());
    line = BibRefLib::replacePlaceholder(line, QStringLiteral("caption"),
                                         imageCaptionText(m_caption, m_bibRef, citation, bib));
    if (flags & ContentWithLinks)
        line = QStringLiteral("<a name=\"%1\">%2</a>").arg(id().toString(QUuid::WithBraces), line);
    if (!line.simplified().isEmpty())
        html += QStringLiteral("<tr><td>%1</td></tr>").arg(line);
    html += QStringLiteral("</table>");
    html += QStringLiteral("</div>");
    return html;
}

QString IdeaNode::imageShortText(int layer) const
{
    return imageContentHtml(layer, 0, QString());
}

IdeaNode::ExportAttachment IdeaNode::imageExportAttachment() const
{
    return { imageFileName(), image() };
}

} // namespace Orbel::Document
