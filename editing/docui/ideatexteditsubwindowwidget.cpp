/*
 * Hosts the text editor body of one idea inside a tool window. The constructor fills the window
 * with the body and passes the body's anchor signals on as the window's own. Saving yields the
 * cursor position as a number, and restoring fits that number to the present text. The body is
 * held by a guarded pointer, so commitChanges, saveState and restoreState test it before use.
 */
#include "editing/docui/ideatexteditsubwindowwidget.h"

#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaTextEditSubWindowWidget::IdeaTextEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                         OrbelBase::Container* container,
                                                         UIUtil::ResourceContainer* resources, int layer,
                                                         const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainWidget = new IdeaTextEditMainWidget(idea, container, resources, layer, this, title, -1);
    m_mainWidget->setAutoHideToolBars(false);
    // Focus given to the window goes on to the body, so typing works as soon as the window is
    // activated.
    setFocusProxy(m_mainWidget);
    const TextEditOptionsUI::TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings();
    m_mainWidget->rebuildLayout(settings ? settings->initialSize().width() : 0);
    m_mainWidget->setMinimumSize(10, 10);
    layout->addWidget(m_mainWidget);
    connect(m_mainWidget, &TextEditUI::TextEditMainWidget::anchorClicked, this,
            &DocUISubWindowWidget::anchorClicked);
    connect(m_mainWidget, &TextEditUI::TextEditMainWidget::anchorDoubleClicked, this,
            &DocUISubWindowWidget::anchorDoubleClicked);
}

IdeaTextEditSubWindowWidget::~IdeaTextEditSubWindowWidget() = default;

IdeaTextEditMainWidget* IdeaTextEditSubWindowWidget::mainWidget() const
{
    return m_mainWidget.data();
}

void IdeaTextEditSubWindowWidget::commitChanges()
{
    if (m_mainWidget)
        m_mainWidget->closeHook();
}

QVariant IdeaTextEditSubWindowWidget::saveState() const
{
    // The invalid variant returned here fails the toInt check in restoreState, which then leaves
    // the cursor alone.
    if (!m_mainWidget || !m_mainWidget->textEdit())
        return QVariant();
    return QVariant(m_mainWidget->textEdit()->textCursor().position());
}

void IdeaTextEditSubWindowWidget::restoreState(const QVariant& state)
{
    if (!m_mainWidget || !m_mainWidget->textEdit())
        return;
    bool ok = false;
    const int position = state.toInt(&ok);
    if (!ok)
        return;
    QTextEdit* editor = m_mainWidget->textEdit();
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: "abc" counts 4, and a saved 10 becomes 3.
    QTextCursor cursor = editor->textCursor();
    // The text may have shrunk since.
    cursor.setPosition(std::clamp(position, 0, std::max(0, editor->document()->characterCount() - 1)));
    // textCursor returned a copy, so the move shows only once it is set back.
    editor->setTextCursor(cursor);
}

} // namespace Orbel::DocUI
