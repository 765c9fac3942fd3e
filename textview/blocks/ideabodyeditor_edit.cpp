// The Edit commands on an idea's body: each font or paragraph change is one
// named undo step on the idea, and a locked idea refuses it.
#include "textview/blocks/ideabodyeditor.h"

#include "core/global/ideanodetypes.h"
#include "editing/docui/ideatexteditwidget.h"
#include "model/idea/ideanode.h"
#include "model/style/textviewstyle.h"

#include <QTextBlock>
#include <QTextCursor>

namespace Orbel::TView {

using Document::IdeaNode;

namespace {
const QString changeFontGroup = QStringLiteral("change font");
}

DocUI::IdeaTextEditWidget* IdeaBodyEditor::editableTextBody() const
{
    IdeaNode* bound = idea();
    return bound && !bound->isLocked() && bound->ideaType() == 1 ? m_textBody.data() : nullptr;
}

template <typename Change>
void IdeaBodyEditor::grouped(Change change)
{
    DocUI::IdeaTextEditWidget* body = editableTextBody();
    if (!body)
        return;
    IdeaNode* bound = idea();
    bound->beginMacro(changeFontGroup);
    change(body);
    bound->endMacro();
}

bool IdeaBodyEditor::canPasteMimeData(const QMimeData*) const
{
    return canPaste();
}

bool IdeaBodyEditor::canPaste() const
{
    return m_textBody && m_textBody->canPasteFromClipboard();
}

bool IdeaBodyEditor::canCut() const
{
    return m_textBody;
}

bool IdeaBodyEditor::canDelete() const
{
    return m_textBody;
}

bool IdeaBodyEditor::canSelectAll() const
{
    return m_textBody;
}

bool IdeaBodyEditor::hasSelection() const
{
    // An image's copy and paste need no selection.
    if (isImageView())
        return true;
    return m_textBody && !m_textBody->textCursor().selectedText().isEmpty();
}

bool IdeaBodyEditor::isImageView() const
{
    const IdeaNode* bound = idea();
    return m_imageView && bound && bound->ideaType() == Document::IdeaNodeTypes::Image;
}

bool IdeaBodyEditor::canUseHighlighterPen() const
{
    return m_textBody;
}

bool IdeaBodyEditor::canFormatText() const
{
    return m_textBody;
}

void IdeaBodyEditor::editCopy()
{
    if (m_textBody)
        m_textBody->copy();
}

void IdeaBodyEditor::editPaste(const QMimeData* data)
{
    if (m_textBody && data)
        m_textBody->insertMimeData(data);
}

void IdeaBodyEditor::editCut()
{
    if (m_textBody)
        m_textBody->cut();
}

void IdeaBodyEditor::editDelete()
{
    if (m_textBody)
        m_textBody->removeSelectedText();
}

void IdeaBodyEditor::editSelectAll()
{
    if (m_textBody)
        m_textBody->selectAll();
}

EditMan::FormatValue<QFont> IdeaBodyEditor::currentFont() const
{
    if (!m_textBody)
        return {QFont(), false};
    return {m_textBody->editCache().font, true};
}

QString IdeaBodyEditor::currentFontFamily() const
{
    return m_textBody ? m_textBody->editCache().family : QString();
}

int IdeaBodyEditor::currentFontPointSize() const
{
    return m_textBody ? m_textBody->editCache().size : -1;
}

EditMan::FormatValue<QColor> IdeaBodyEditor::currentTextColor() const
{
    if (!m_textBody)
        return {QColor(), false};
    return {m_textBody->editCache().color, m_textBody->editCache().colorValid};
}

int IdeaBodyEditor::boldState() const
{
    return m_textBody ? m_textBody->editCache().bold : -1;
}

int IdeaBodyEditor::italicState() const
{
    return m_textBody ? m_textBody->editCache().italic : -1;
}

int IdeaBodyEditor::underlineState() const
{
    return m_textBody ? m_textBody->editCache().underline : -1;
}

void IdeaBodyEditor::setTextFont(const QFont& font)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) {
        QTextCharFormat format;
        format.setFont(font);
        body->mergeCurrentCharFormat(format);
        body->setCurrentFont(font);
    });
}

void IdeaBodyEditor::setTextFontFamily(const QString& family)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        body->mergeCurrentCharFormat(format);
        body->setFontFamily(family);
    });
}

void IdeaBodyEditor::setTextBold(bool bold)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontWeight(bold ? QFont::Bold : QFont::Normal); });
}

void IdeaBodyEditor::setTextItalic(bool italic)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontItalic(italic); });
}

void IdeaBodyEditor::setTextUnderline(bool underline)
{
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontUnderline(underline); });
}

void IdeaBodyEditor::setTextPointSize(int size)
{
    if (size <= 0)
        return;
    grouped([&](DocUI::IdeaTextEditWidget* body) { body->setFontPointSize(size); });
}

void IdeaBodyEditor::setTextColor(const QColor& color)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setTextColor(color);
}

void IdeaBodyEditor::setTextBackgroundColor(const QColor& color)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->applyHighlighterPenColor(color);
}

void IdeaBodyEditor::resetTextBackgroundColor()
{
    if (!m_textBody)
        return;
    m_textBody->resetTextBackgroundColor();
    emit resetAllTextBackgroundColor();
}

void IdeaBodyEditor::increaseFontSize()
{
    if (editableTextBody())
        setTextPointSize(currentFontPointSize() + 1);
}

void IdeaBodyEditor::decreaseFontSize()
{
    const int size = currentFontPointSize();
    if (editableTextBody() && size >= 2)
        setTextPointSize(size - 1);
}

bool IdeaBodyEditor::isWholeTextSelected() const
{
    if (!m_textBody)
        return false;
    const QTextCursor cursor = m_textBody->textCursor();
    QTextCursor end(m_textBody->document());
    end.movePosition(QTextCursor::End);
    return cursor.selectionStart() == 0 && cursor.selectionEnd() == end.position();
}

QList<IdeaNode*> IdeaBodyEditor::subtreeTextIdeas() const
{
    QList<IdeaNode*> ideas;
    IdeaNode* bound = idea();
    if (!bound)
        return ideas;
    for (const IdeaNode* member : bound->constSubtreeIdeas(m_layer, false)) {
        if (member != bound)
            ideas.append(const_cast<IdeaNode*>(member));
    }
    return ideas;
}

void IdeaBodyEditor::setSubtreeTextFont(const QFont& font)
{
    IdeaNode* bound = idea();
    if (!editableTextBody())
        return;
    bound->beginMacro(QStringLiteral("Change font"));
    setTextFont(font);
    for (IdeaNode* member : subtreeTextIdeas()) {
        member->setDefaultTextFont(font);
        member->setTextFont(font);
    }
    bound->endMacro();
}

void IdeaBodyEditor::setSubtreeTextFontFamily(const QString& family)
{
    IdeaNode* bound = idea();
    if (!editableTextBody())
        return;
    bound->beginMacro(QStringLiteral("Change font family"));
    setTextFontFamily(family);
    const bool blocked = blockSignals(true);
    for (IdeaNode* member : subtreeTextIdeas()) {
        member->setDefaultTextFontFamily(family);
        member->setTextFontFamily(family);
    }
    blockSignals(blocked);
    bound->endMacro();
}

void IdeaBodyEditor::setSubtreeTextPointSize(int size)
{
    IdeaNode* bound = idea();
    if (!editableTextBody() || size <= 0)
        return;
    bound->beginMacro(QStringLiteral("Change font size"));
    setTextPointSize(size);
    for (IdeaNode* member : subtreeTextIdeas()) {
        member->setDefaultTextPointSize(size);
        member->setTextPointSize(size);
    }
    bound->endMacro();
}

void IdeaBodyEditor::resetSubtreeTextBackgroundColor()
{
    IdeaNode* bound = idea();
    if (!editableTextBody())
        return;
    bound->beginMacro(QStringLiteral("Change text background color"));
    resetTextBackgroundColor();
    for (IdeaNode* member : subtreeTextIdeas())
        member->clearTextBackground();
    bound->endMacro();
}

bool IdeaBodyEditor::canSetCharVerticalAlignment() const
{
    return m_textBody;
}

int IdeaBodyEditor::charVerticalAlignment() const
{
    return m_textBody ? m_textBody->currentVerticalAlignment() : 0;
}

void IdeaBodyEditor::setCharVerticalAlignment(int alignment)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setVerticalAlignment(alignment);
}

bool IdeaBodyEditor::canSetTextAlignment() const
{
    return m_textBody;
}

int IdeaBodyEditor::textAlignment() const
{
    return m_textBody ? static_cast<int>(m_textBody->alignment()) : 0;
}

void IdeaBodyEditor::setTextAlignment(int alignment)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setAlignment(Qt::Alignment(alignment));
}

bool IdeaBodyEditor::canSetListStyle() const
{
    return m_textBody;
}

void IdeaBodyEditor::setListStyle(int style)
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->setListStyle(style);
}

void IdeaBodyEditor::removeListStyle()
{
    if (DocUI::IdeaTextEditWidget* body = editableTextBody())
        body->removeList();
}

int IdeaBodyEditor::listStyle() const
{
    return m_textBody ? m_textBody->currentListStyle() : 0;
}

bool IdeaBodyEditor::canAddNote() const
{
    return idea() && idea()->ideaType() == 1;
}

void IdeaBodyEditor::editAddNote()
{
    if (m_textBody)
        m_textBody->insertNoteInteractively();
}

bool IdeaBodyEditor::canShowParagraphStructure() const
{
    return idea() && idea()->ideaType() == 1;
}

void IdeaBodyEditor::setShowParagraphStructure(bool show)
{
    Document::TextViewStyle* style = textViewStyle();
    if (!canShowParagraphStructure() || !style || idea()->isLocked())
        return;
    setSafe();
    style->setShowParagraphStructure(show);
}

bool IdeaBodyEditor::showParagraphStructure() const
{
    Document::TextViewStyle* style = textViewStyle();
    return style && style->showParagraphStructure();
}

} // namespace Orbel::TView
