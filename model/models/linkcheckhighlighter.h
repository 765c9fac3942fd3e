// Marks the broken links in the text of one idea: links to ideas that do
// not exist or cannot be seen on the editor's layer, and links to local
// files that cannot be read. The idea editors' composite highlighter owns
// one and asks it for the marks of each block.
#pragma once

#include "media/textdocument/textedithighligher.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextLayout>

class QTextBlock;

namespace Orbel::Document {

class DrawableNode;
class Node;

class LinkCheckHighlighter : public UIUtil::TextEditHighligher
{
    Q_OBJECT

public:
    // Without an idea (an editor of no idea) nothing is ever marked.
    LinkCheckHighlighter(QObject* parent, int layer, Node* idea);
    ~LinkCheckHighlighter() override;

    int layer() const { return m_layer; }
    void setLayer(int layer);
    QColor elementColor() const { return m_elementColor; }

    // The marks of the block's broken links, in fragment order; the cursor
    // position is not used. Nothing re-highlights by itself: the owner
    // re-highlights after changing the settings.
    QList<QTextLayout::FormatRange> formatRanges(const QString& text, const QTextBlock& block,
                                                 int cursorPosition) override;

public slots:
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    // Whether the colour changed.
    bool setElementColor(const QColor& color);

private:
    // Whether the link's target idea can be reached from the idea's layer.
    bool isIdeaLinkBroken(const QString& fragment) const;

    bool m_enabled = true;
    QColor m_elementColor{ 0xff, 0x00, 0x00 };
    QPointer<DrawableNode> m_idea;
    int m_layer;
};

} // namespace Orbel::Document
