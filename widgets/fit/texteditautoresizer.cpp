/*
 * Fits a target frame to the document of a rich or plain text edit. Changes of text, cursor or
 * layout and the edit's show event all lead to textEditChanged(), which measures the document,
 * adds the target's border and writes the chosen limits. The edit and the target are separate
 * parameters, and both are held by guarded pointers because either can be deleted first.
 */
#include "widgets/fit/texteditautoresizer.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace Orbel::UIUtil {

namespace {

// A plain-text edit's document layout counts its height in lines: the
// pixels are the sum of its blocks' heights and the document margins.
QSizeF plainDocumentSize(const QPlainTextEdit& edit)
{
    QTextDocument* document = edit.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // The margin counts once above and once below the text: three blocks of 17 with a margin of 4
    // give 8 + 51 = 59. A wrapped paragraph is one block whose height covers all its lines.
    double height = 2 * document->documentMargin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        height += layout->blockBoundingRect(block).height();
    return QSizeF(layout->documentSize().width(), height);
}

} // namespace

// Neither edit class derives from the other, so at most one of the two casts succeeds. The
// document signals are connected to the document the edit has at this moment.
TextEditAutoResizer::TextEditAutoResizer(QObject* textEdit, QFrame* target, bool setMinimumWidth,
                                         bool setMinimumHeight, bool setMaximumWidth, bool setMaximumHeight,
                                         int minimumHeight, int minimumWidth, const char* name)
    : QObject(textEdit)
    , m_plainEdit(qobject_cast<QPlainTextEdit*>(textEdit))
    , m_richEdit(qobject_cast<QTextEdit*>(textEdit))
    , m_target(target)
    , m_setMinimumWidth(setMinimumWidth)
    , m_setMinimumHeight(setMinimumHeight)
    , m_setMaximumWidth(setMaximumWidth)
    , m_setMaximumHeight(setMaximumHeight)
    , m_minimumHeight(minimumHeight)
    , m_minimumWidth(minimumWidth)
{
    QTextDocument* document = nullptr;
    if (m_plainEdit) {
        document = m_plainEdit->document();
        connect(m_plainEdit, &QPlainTextEdit::cursorPositionChanged, this, &TextEditAutoResizer::textEditChanged);
    } else if (m_richEdit) {
        document = m_richEdit->document();
        connect(m_richEdit, &QTextEdit::cursorPositionChanged, this, &TextEditAutoResizer::textEditChanged);
    }
    if (document) {
        connect(document, &QTextDocument::contentsChanged, this, &TextEditAutoResizer::textEditChanged);
        connect(document, &QTextDocument::documentLayoutChanged, this, &TextEditAutoResizer::textEditChanged);
    }
    // Nothing is fitted while the edit is hidden, and showing it changes
    // neither its text nor its layout: the fit is made at the show.
    textEdit->installEventFilter(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    // Takes effect only if the edit is already visible; otherwise the event filter makes the first
    // fit.
    textEditChanged();
}

TextEditAutoResizer::~TextEditAutoResizer() = default;

bool TextEditAutoResizer::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes: the base call returns false, so the edit still handles its own
    // show event.
    if (event->type() == QEvent::Show && (watched == m_plainEdit.data() || watched == m_richEdit.data()))
        textEditChanged();
    return QObject::eventFilter(watched, event);
}

void TextEditAutoResizer::textEditChanged()
{
    QWidget* edit = m_plainEdit ? static_cast<QWidget*>(m_plainEdit) : static_cast<QWidget*>(m_richEdit);
    // A wrapped document's height depends on the edit's width, so there is nothing useful to
    // measure before the edit is shown with a width.
    if (!m_target || !edit || !edit->isVisible() || edit->width() == 0)
        return;
    const QSizeF exact = m_plainEdit ? plainDocumentSize(*m_plainEdit) : m_richEdit->document()->size();
    const QSize document = exact.toSize();
    const QRect frame = m_target->frameRect();
    const QRect contents = m_target->contentsRect();
    // Frame minus contents is the target's border and margins, which do not grow with the target,
    // so a resize does not feed into the next result. With a document of 59, a frame of 100 and
    // contents of 98 this gives 59 + 2 - 1 = 60; a floor of 80 would win over that.
    const int height = std::max(m_minimumHeight, document.height() + frame.height() - contents.height() - 1);
    const int width = std::max(m_minimumWidth, document.width() + frame.width() - contents.width() - 1);
    if (m_setMinimumHeight)
        m_target->setMinimumHeight(height);
    if (m_setMinimumWidth)
        m_target->setMinimumWidth(width);
    // With minimum and maximum both chosen, the target's height is fixed at this value.
    if (m_setMaximumHeight)
        m_target->setMaximumHeight(height);
    if (m_setMaximumWidth)
        m_target->setMaximumWidth(width);
}

} // namespace Orbel::UIUtil
