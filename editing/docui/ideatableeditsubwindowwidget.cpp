/*
 * Wraps one table editor body in a layout without margins, passes its link clicks on as the
 * window's own signals, and hands a commit request to the body's close hook.
 */
#include "editing/docui/ideatableeditsubwindowwidget.h"

#include "editing/docui/ideatableeditmainwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaTableEditSubWindowWidget::IdeaTableEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                           OrbelBase::Container* container,
                                                           UIUtil::ResourceContainer* resources, int layer,
                                                           const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainWidget = new IdeaTableEditMainWidget(idea, container, resources, layer, this, title, -1);
    m_mainWidget->setAutoHideToolBars(false);
    // Focus given to the window lands in the body, so typing can start without a click.
    setFocusProxy(m_mainWidget);
    // The tool bars wrap as in a text idea's window, whatever size the
    // table window opens at.
    const TextEditOptionsUI::TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings();
    // Without settings the width passed is 0.
    m_mainWidget->rebuildLayout(settings ? settings->initialSize().width() : 0);
    layout->addWidget(m_mainWidget);
    // Signal is joined to signal, so listeners of the window need not know the body inside it.
    connect(m_mainWidget, &TableEditUI::TableEditMainWidget::anchorClicked, this,
            &DocUISubWindowWidget::anchorClicked);
    connect(m_mainWidget, &TableEditUI::TableEditMainWidget::anchorDoubleClicked, this,
            &DocUISubWindowWidget::anchorDoubleClicked);
}

IdeaTableEditSubWindowWidget::~IdeaTableEditSubWindowWidget() = default;

IdeaTableEditMainWidget* IdeaTableEditSubWindowWidget::mainWidget() const
{
    return m_mainWidget.data();
}

void IdeaTableEditSubWindowWidget::commitChanges()
{
    // The weak pointer covers a body destroyed before the window; there is nothing left to commit
    // then.
    if (m_mainWidget)
        m_mainWidget->closeHook();
}

} // namespace Orbel::DocUI
