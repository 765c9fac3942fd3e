#include "media/markup/texteditstyle.h"

#include "core/uiutil/valuetext.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QPalette>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextEdit>

namespace Orbel::UIUtil {

namespace {

// Gives a resize from no size the new size as its old one when the text is
// laid out for the viewport's width already: QTextEdit lays its text out
// anew only when the old width differs. The edit's own resize comes before
// its viewport's, and the viewport then still has the width it had.
class ShownAgainFilter final : public QObject
{
public:
    explicit ShownAgainFilter(QTextEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        const auto* resized = static_cast<QResizeEvent*>(event);
        if (resized->oldSize().isValid()
            || qreal(m_edit->viewport()->width()) != m_edit->document()->pageSize().width())
            return false;
        QResizeEvent kept(resized->size(), resized->size());
        QCoreApplication::sendEvent(watched, &kept);
        return true;
    }

private:
    QTextEdit* m_edit;
};

// "QTextEdit { font-family: ...; text-decoration: ...; " followed by the
// colour declarations and "}".
QString styleSheet(const QFont& font, const QString& colorDeclarations)
{
    return QStringLiteral("QTextEdit { font-family: %1; font-size: %2pt; font-weight: %3; "
                          "font-style: %4; text-decoration: %5; %6}")
        .arg(font.family().toHtmlEscaped(), QString::number(font.pointSize()),
             font.weight() > QFont::Medium ? QStringLiteral("bold") : QStringLiteral("normal"),
             font.style() != QFont::StyleNormal ? QStringLiteral("italic") : QStringLiteral("normal"),
             font.underline() ? QStringLiteral("underline") : QStringLiteral("none"),
             colorDeclarations);
}

QTextDocument::FindFlags findFlags(bool caseSensitive, bool wholeWords)
{
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

} // namespace

void setTextEditPalette(QTextEdit* edit, const QColor& background, const QColor& selectionBackground,
                        const QColor& selectionColor)
{
    if (!edit)
        return;
    // The roles a style sheet's background and selection colours set, in
    // every colour group as the sheet does.
    QPalette palette = edit->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Base, QBrush(background));
        palette.setBrush(group, QPalette::Window, QBrush(background));
        palette.setBrush(group, QPalette::Highlight, QBrush(selectionBackground));
        palette.setBrush(group, QPalette::HighlightedText, QBrush(selectionColor));
    }
    if (palette != edit->palette())
        edit->setPalette(palette);
}

void setTextEditColors(QTextEdit* edit, const QColor& background,
                       const QColor& selectionBackground, const QColor& selectionColor)
{
    if (!edit)
        return;
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Active, QPalette::Base, QBrush(background));
    palette.setBrush(QPalette::Inactive, QPalette::Base, QBrush(background));
    edit->setPalette(palette);
    edit->setStyleSheet(styleSheet(
        edit->font(),
        QStringLiteral("background-color: %1; selection-background-color: %2; selection-color: %3;")
            .arg(colorToString(background), colorToString(selectionBackground),
                 colorToString(selectionColor))));
}

void setTextEditFontStyle(QTextEdit* edit, QFont font)
{
    if (!edit)
        return;
    // Without a background brush QTextEdit reports black; the text then has
    // no background, and the edit must not turn black.
    const QBrush background = edit->currentCharFormat().background();
    const QColor color = background.style() == Qt::NoBrush ? QColor(Qt::transparent)
                                                           : edit->textBackgroundColor();
    edit->setStyleSheet(
        styleSheet(font, QStringLiteral("background-color: %1;").arg(colorToString(color))));
}

void zoomTextEdit(QTextEdit* edit, int steps)
{
    if (!edit || steps == 0)
        return;
    static const QRegularExpression fontSize(QStringLiteral("font-size:\\s*(\\d+)pt"));
    QString sheet = edit->styleSheet();
    const QRegularExpressionMatch match = fontSize.match(sheet);
    if (!match.hasMatch()) {
        if (steps > 0)
            edit->zoomIn(steps);
        else
            edit->zoomOut(-steps);
        return;
    }
    const int points = qMax(1, match.captured(1).toInt() + steps);
    sheet.replace(match.capturedStart(1), match.capturedLength(1), QString::number(points));
    edit->setStyleSheet(sheet);
}

void setTextEditSelectionColors(QTextEdit* edit, const QColor& selectionBackground,
                                const QColor& selectionColor)
{
    if (!edit)
        return;
    edit->setStyleSheet(styleSheet(
        edit->font(), QStringLiteral("selection-background-color: %1; selection-color: %2;")
                          .arg(colorToString(selectionBackground), colorToString(selectionColor))));
}

void setTextEditTextColor(QTextEdit* edit, const QColor& color)
{
    if (!edit)
        return;
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    cursor.mergeBlockCharFormat(format);
}

void clearExtraSelections(QTextEdit* edit)
{
    if (edit)
        edit->setExtraSelections({});
}

bool findInTextEdit(QTextEdit* edit, const QString& text, bool caseSensitive, bool wholeWords,
                    bool forward)
{
    if (!edit || text.isEmpty())
        return false;
    QTextDocument::FindFlags flags = findFlags(caseSensitive, wholeWords);
    if (!forward)
        flags |= QTextDocument::FindBackward;
    return edit->find(text, flags);
}

int highlightTextOccurrences(QTextEdit* edit, const QString& text, bool caseSensitive,
                             bool wholeWords, const QColor& textColor,
                             const QColor& backgroundColor)
{
    if (!edit || text.isEmpty())
        return 0;
    const QTextCursor saved = edit->textCursor();
    edit->moveCursor(QTextCursor::Start);
    const QTextDocument::FindFlags flags = findFlags(caseSensitive, wholeWords);

    QList<QTextEdit::ExtraSelection> selections;
    while (edit->find(text, flags)) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = edit->textCursor();
        selection.format.setBackground(QBrush(backgroundColor));
        selection.format.setForeground(QBrush(textColor));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(selection);
    }
    edit->setExtraSelections(selections);
    edit->setTextCursor(saved);
    return int(selections.size());
}

void placeHiddenTextEdit(QTextEdit* edit, int width)
{
    if (!edit || width <= 0 || edit->isVisible())
        return;
    edit->resize(width, edit->height());
    // The resizes a hidden widget keeps for its first show, sent now: the
    // edit's own places its viewport, the viewport's gives the text its width.
    // Sent, they are not sent again at the show, where the viewport's would
    // lay the text out anew (its old size is none).
    for (QWidget* widget : {static_cast<QWidget*>(edit), edit->viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resized(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resized);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void keepTextLayoutAcrossShows(QTextEdit* edit)
{
    if (!edit)
        return;
    for (const QObject* child : edit->children()) {
        if (dynamic_cast<const ShownAgainFilter*>(child))
            return;
    }
    auto* filter = new ShownAgainFilter(edit);
    edit->installEventFilter(filter);
    edit->viewport()->installEventFilter(filter);
}

} // namespace Orbel::UIUtil
