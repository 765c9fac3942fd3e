/*
 * Splits one paragraph's text at its sentence boundaries and returns up to three format ranges for
 * it. The setters only store the switch, the style and the colours; formatRanges reads them on its
 * next call and asks elementFormat for the look of each range. Nothing is cached between calls, so
 * each result depends only on the text and the settings of that moment.
 */
#include "media/textdocument/paragraphstructurehighlighter.h"

#include "core/uiutil/colornames.h"

#include <QTextBoundaryFinder>

namespace Orbel::UIUtil {

ParagraphStructureHighlighter::ParagraphStructureHighlighter(QObject* parent)
    : TextEditHighligher(parent),
      m_topicColor(colorFromName(QStringLiteral("#f3c2c2"))),
      m_mainArgumentColor(colorFromName(QStringLiteral("#f1e96d"))),
      m_conclusionColor(colorFromName(QStringLiteral("#bdefac")))
{
}

void ParagraphStructureHighlighter::setEnabled(bool enabled)
{
    if (m_enabled != enabled)
        m_enabled = enabled;
}

bool ParagraphStructureHighlighter::enabled() const
{
    return m_enabled;
}

void ParagraphStructureHighlighter::setStyle(int style)
{
    if (m_style != style)
        m_style = style;
}

void ParagraphStructureHighlighter::setElementColor(int element, const QColor& color)
{
    QColor* stored = nullptr;
    switch (element) {
    case 0:
        stored = &m_topicColor;
        break;
    case 1:
        stored = &m_mainArgumentColor;
        break;
    case 2:
        stored = &m_conclusionColor;
        break;
    default:
        return;
    }
    if (*stored != color)
        *stored = color;
}

QTextCharFormat ParagraphStructureHighlighter::elementFormat(int element) const
{
    const QColor color = element == 0 ? m_topicColor : element == 1 ? m_mainArgumentColor : m_conclusionColor;
    QTextCharFormat format;
    switch (m_style) {
    case 0:
        format.setBackground(QBrush(color, Qt::SolidPattern));
        break;
    case 1:
        format.setForeground(QBrush(color, Qt::SolidPattern));
        break;
    case 2:
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        format.setUnderlineColor(color);
        break;
    case 3:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(color);
        break;
    // The pattern alone tells the elements apart here, so the stored colours have no effect. The
    // element indexes the array directly and must be 0, 1 or 2.
    case 4: {
        static constexpr QTextCharFormat::UnderlineStyle patterns[] = {
            QTextCharFormat::DashUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashDotLine};
        format.setUnderlineStyle(patterns[element]);
        break;
    }
    // setStyle accepts any number; an unknown one gives an empty format, so the ranges are still
    // returned but change nothing.
    default:
        break;
    }
    return format;
}

QList<QTextLayout::FormatRange> ParagraphStructureHighlighter::formatRanges(const QString& text,
                                                                           const QTextBlock&, int)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!m_enabled || text.isEmpty())
        return ranges;

    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    // The spaces after a sentence belong to it: "One. Two. Three." gives firstEnd 5 and lastStart
    // 10, hence ranges 0-5, 5-10 and 10-16.
    qsizetype firstEnd = finder.toNextBoundary();
    if (firstEnd < 0)
        firstEnd = text.size();
    // Without this jump the backward search would start at firstEnd and find 0.
    finder.toEnd();
    qsizetype lastStart = finder.toPreviousBoundary();
    if (lastStart < 0)
        lastStart = 0;

    auto add = [&](int element, qsizetype start, qsizetype length) {
        if (length > 0)
            ranges.append({int(start), int(length), elementFormat(element)});
    };
    add(0, 0, firstEnd);
    // With two sentences both values are equal, and no middle range is added.
    if (lastStart > firstEnd)
        add(1, firstEnd, lastStart - firstEnd);
    // A single sentence has lastStart 0 and stays the topic alone, so ranges never overlap.
    if (lastStart > 0)
        add(2, lastStart, text.size() - lastStart);
    return ranges;
}

} // namespace Orbel::UIUtil
