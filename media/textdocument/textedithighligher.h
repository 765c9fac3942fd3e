#pragma once

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextLayout>

class QTextBlock;

namespace Orbel::UIUtil {

// Base of the text highlighters (spelling, broken links, paragraph
// structure). A highlighter answers the format ranges it wants for one
// paragraph without touching the document, so that a combining highlighter
// can apply the ranges of several of them together and switch each on and
// off. Attached to a document on its own it colours nothing.
class TextEditHighligher : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // No document is attached here.
    explicit TextEditHighligher(QObject* parent = nullptr);

    // The ranges to format in one paragraph, in paragraph positions, in the
    // order they are to be applied.
    virtual QList<QTextLayout::FormatRange> formatRanges(const QString& text, const QTextBlock& block,
                                                         int cursorPosition) = 0;

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace Orbel::UIUtil
