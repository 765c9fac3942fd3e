#pragma once

#include "media/textdocument/textedithighligher.h"

#include <QColor>

namespace Orbel::UIUtil {

// Shows the structure of a paragraph for writing practice: the first sentence
// (element 0, the topic), the sentences between (element 1, the main
// argument) and the last sentence (element 2, the conclusion), each in its
// colour and in one of five display styles (0 background, 1 text colour,
// 2 underline colour, 3 wave underline colour, 4 dash, dot and dash-dot
// underlines). The setters neither rehighlight nor signal: the owner
// rehighlights after changing them.
class ParagraphStructureHighlighter : public TextEditHighligher
{
    Q_OBJECT

public:
    explicit ParagraphStructureHighlighter(QObject* parent = nullptr);

    QList<QTextLayout::FormatRange> formatRanges(const QString& text, const QTextBlock& block,
                                                 int cursorPosition) override;

public slots:
    void setEnabled(bool enabled);
    bool enabled() const;
    void setStyle(int style);
    // Elements other than 0, 1 and 2 are ignored.
    void setElementColor(int element, const QColor& color);

private:
    QTextCharFormat elementFormat(int element) const;

    bool m_enabled = true;
    int m_style = 0;
    QColor m_topicColor;
    QColor m_mainArgumentColor;
    QColor m_conclusionColor;
};

} // namespace Orbel::UIUtil
