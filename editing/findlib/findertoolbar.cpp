/*
 * Builds a find tool bar and turns its use into the signals find, clear and stop; the searching
 * itself is left to whoever receives them. Return or the find key in the text field triggers the
 * split button's default action, which leads through its slot to search(). There the text is
 * remembered in FindStringsSingleton, the options are added to the mode, and the chosen action
 * becomes the new default, so the next Return repeats it. The singleton's stringsChanged signal
 * comes back to refill the field's list.
 */
#include "editing/findlib/findertoolbar.h"

#include "editing/findlib/findstringssingleton.h"
#include "media/icons/icondatabase.h"
#include "widgets/controls/toolbuttonmenu.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace Orbel::FindLib {

namespace {

// Without an icon database the result is an empty icon, and the buttons still have their texts.
QIcon iconNamed(const char* name)
{
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

} // namespace

FinderToolBar::FinderToolBar(QWidget* parent, const QString& title, bool showClose, int iconSize)
    : QToolBar(parent)
{
    setWindowTitle(title);
    if (iconSize > 0)
        setIconSize(QSize(iconSize, iconSize));
    setContentsMargins(10, 0, 10, 0);
    // Connected before the field exists, which works because onStringsChanged returns while
    // m_field is null.
    if (FindStringsSingleton::hasInstance())
        connect(FindStringsSingleton::Instance(), &FindStringsSingleton::stringsChanged, this,
                &FinderToolBar::onStringsChanged);

    auto* field = new QComboBox(this);
    field->setObjectName(QStringLiteral("findcombo"));
    field->setToolTip(QCoreApplication::translate("Orbel::FindLib::FinderToolBar", "Text to find"));
    field->setEditable(true);
    // Return must not put the typed text into the list by itself: search() hands new texts to the
    // singleton, and the list is refilled from there.
    field->setInsertPolicy(QComboBox::NoInsert);
    if (FindStringsSingleton::hasInstance())
        field->addItems(FindStringsSingleton::Instance()->strings());
    field->setFocusPolicy(Qt::ClickFocus);
    field->setMinimumContentsLength(10);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    field->setMaximumWidth(300);
    connect(field->lineEdit(), &QLineEdit::returnPressed, this, &FinderToolBar::findInCurrentDirection);
    // Ctrl+F in the field repeats the search instead of reaching the window's
    // Find command, which takes the same key.
    field->lineEdit()->installEventFilter(this);
    // Typing a search text leaves the owner's focused view in place.
    if (UIUtil::WidgetActivationSwitcherQueue::hasInstance())
        UIUtil::WidgetActivationSwitcherQueue::Instance()->addIgnoredWidget(field, false);
    m_field = field;
    addWidget(field);

    auto* findButton = new UIUtil::ToolButtonMenu(this);
    findButton->setObjectName(QStringLiteral("findbutton"));
    m_findButton = findButton;
    addWidget(findButton);

    auto* close = new QToolButton(this);
    close->setIcon(iconNamed("closetoolbar"));
    close->setText(tr("Close"));
    close->setWhatsThis(tr("Close the find toolbar."));
    close->setToolTip(tr("Click to close the find toolbar."));
    connect(close, &QToolButton::clicked, this, &FinderToolBar::hideToolBar);
    // addWidget returns the tool bar's action for the widget. The close and stop buttons are shown
    // and hidden through these actions, because the tool bar manages the visibility of the widgets
    // it holds.
    m_closeButton = addWidget(close);

    // One row per menu entry, in menu order. The member pointer names the QPointer that receives
    // the new action. A null slot marks an option: its action becomes checkable, and search()
    // reads it later. QT_TR_NOOP only marks the texts for translation; tr() in the loop looks them
    // up.
    struct Row
    {
        QPointer<QAction> FinderToolBar::* field;
        const char* icon;
        const char* text;
        const char* whatsThis;
        const char* toolTip;
        void (FinderToolBar::*slot)();
    };
    const Row rows[] = {
        {&FinderToolBar::m_findAll, "search", QT_TR_NOOP("Find All"),
         QT_TR_NOOP("Click to find all occurrences of the text."), QT_TR_NOOP("Find all occurrences"),
         &FinderToolBar::onFindAllClicked},
        {&FinderToolBar::m_findNext, "searchnext", QT_TR_NOOP("Find Next"),
         QT_TR_NOOP("Find next occurrence of the text."), QT_TR_NOOP("Find next occurrence"),
         &FinderToolBar::onFindNextClicked},
        {&FinderToolBar::m_findPrevious, "searchprevious", QT_TR_NOOP("Find Previous"),
         QT_TR_NOOP("Find previous occurrence of the text."), QT_TR_NOOP("Find previous occurrence"),
         &FinderToolBar::onFindPreviousClicked},
        {&FinderToolBar::m_clear, "delete", QT_TR_NOOP("Clear"), QT_TR_NOOP("Clear the list."),
         QT_TR_NOOP("Clear the list"), &FinderToolBar::onClearClicked},
        {&FinderToolBar::m_case, nullptr, QT_TR_NOOP("Case sensitive?"),
         QT_TR_NOOP("If ticked, search will be case sensitive."), QT_TR_NOOP("Case sensitive search?"), nullptr},
        {&FinderToolBar::m_wholeWords, nullptr, QT_TR_NOOP("Whole words only?"),
         QT_TR_NOOP("If ticked, only whole words will be found."), QT_TR_NOOP("Find only whole words?"), nullptr},
    };
    for (const Row& row : rows) {
        auto* action = new QAction(row.icon ? iconNamed(row.icon) : QIcon(), tr(row.text), this);
        action->setWhatsThis(tr(row.whatsThis));
        action->setToolTip(tr(row.toolTip));
        if (row.slot)
            connect(action, &QAction::triggered, this, row.slot);
        else
            action->setCheckable(true);
        findButton->menu()->addAction(action);
        this->*row.field = action;
    }
    // The search keys work only inside the bar: elsewhere the same key is
    // the window's Find command, and two window-wide owners of one key
    // would leave it to neither.
    m_findNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_findPrevious->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Only one direction holds the key at a time. It starts with Find Next, which is also the
    // first default action, and search() moves it from then on.
    m_findNext->setShortcut(QKeySequence(tr("Ctrl+F", "Find Next")));
    findButton->setDefaultAction(m_findNext);

    auto* stopButton = new QToolButton(this);
    stopButton->setIcon(iconNamed("searchstop"));
    stopButton->setText(tr("Stop"));
    stopButton->setWhatsThis(tr("Stop the current search."));
    stopButton->setToolTip(tr("Stop the current search."));
    connect(stopButton, &QToolButton::clicked, this, &FinderToolBar::onFindStopClicked);
    m_stopButton = addWidget(stopButton);
    m_stopButton->setVisible(false);

    findButton->show();
    if (!showClose)
        m_closeButton->setVisible(false);
}

FinderToolBar::~FinderToolBar() = default;

// One key stroke arrives here twice. Accepting the ShortcutOverride makes Qt deliver the key as an
// ordinary KeyPress instead of running a shortcut, and only that KeyPress starts the search, so it
// runs once. Returning true keeps both events from the line edit.
bool FinderToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QAction* current = m_findButton ? m_findButton->defaultAction() : nullptr;
        const QKeySequence pressed(key->keyCombination());
        // The key is compared with the default action's own shortcut. Find All is given none, so
        // while it is the default the key passes through this filter untouched.
        if (current && !current->shortcut().isEmpty() && current->shortcut() == pressed) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                findInCurrentDirection();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

// The old owner loses the key before the new one gets it, so the two actions never hold it
// together and make it ambiguous. The last argument is the tr() disambiguation, which lets each
// direction have its own translated key.
void FinderToolBar::moveFindShortcut(QAction* to, QAction* from, const char* disambiguation)
{
    if (from)
        from->setShortcut(QKeySequence());
    if (to)
        to->setShortcut(QKeySequence(tr("Ctrl+F", disambiguation)));
}

// The base mode is 12 for Find All, 4 for Find Next and 0 for Find Previous. Whole words adds 1
// and case sensitive adds 2, which fit below the bases without overlap: Find Next with both ticked
// sends 7, Find All with case only sends 14.
void FinderToolBar::search(QAction* clicked, int mode)
{
    if (!m_field)
        return;
    // Copied before addString, since a stringsChanged raised by it clears and refills the field.
    const QString text = m_field->currentText();
    if (m_field->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0 && FindStringsSingleton::hasInstance())
        FindStringsSingleton::Instance()->addString(text);
    if (m_wholeWords && m_wholeWords->isChecked())
        mode += 1;
    if (m_case && m_case->isChecked())
        mode += 2;
    if (m_findButton && clicked)
        m_findButton->setDefaultAction(clicked);
    // Find All also hands the key to Find Next; only a backward search moves it to Find Previous.
    if (clicked == m_findPrevious)
        moveFindShortcut(m_findPrevious, m_findNext, "Find Previous");
    else
        moveFindShortcut(m_findNext, m_findPrevious, "Find Next");
    // The default action and the key have been switched by now, even though no find is emitted for
    // an empty text. The user is sent to the field, and Return then runs the action just chosen.
    if (text.isEmpty()) {
        setFocus();
        return;
    }
    emit find(text, mode);
}

void FinderToolBar::onFindAllClicked()
{
    search(m_findAll, 12);
}

void FinderToolBar::onFindNextClicked()
{
    search(m_findNext, 4);
}

void FinderToolBar::onFindPreviousClicked()
{
    search(m_findPrevious, 0);
}

// Empties this bar's field and list without touching the strings in FindStringsSingleton, so the
// next stringsChanged fills the list again.
void FinderToolBar::onClearClicked()
{
    if (m_field) {
        m_field->clear();
        m_field->setItemText(m_field->currentIndex(), QString());
    }
    emit clear();
}

void FinderToolBar::onFindStopClicked()
{
    emit stop();
}

// Triggering the default action takes the same path as choosing it in the menu, so after Find All
// this repeats Find All.
void FinderToolBar::findInCurrentDirection()
{
    if (QAction* current = m_findButton ? m_findButton->defaultAction() : nullptr)
        current->trigger();
}

void FinderToolBar::hideToolBar()
{
    hide();
}

// Moves the focus to the text field instead of the bar. QWidget::setFocus() is not virtual, so a
// call through a QWidget pointer does not get here.
void FinderToolBar::setFocus()
{
    if (m_field)
        m_field->setFocus(Qt::OtherFocusReason);
}

void FinderToolBar::onStringsChanged(const QStringList& strings)
{
    if (!m_field)
        return;
    // Read before clear(), which also empties the edit field. A kept text missing from the new
    // strings is appended, so the final findText always succeeds: with "a" and "b" as the new
    // strings and "foo" typed, "foo" lands at index 2 and stays shown.
    const QString kept = m_field->currentText();
    m_field->clear();
    m_field->addItems(strings);
    if (!strings.contains(kept, Qt::CaseSensitive))
        m_field->addItem(kept);
    m_field->setCurrentIndex(m_field->findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FinderToolBar::hideFindNext()
{
    if (!m_findNext || !m_findButton)
        return;
    // Return triggers the default action, so Find All takes over before Find Next disappears.
    if (m_findButton->defaultAction() == m_findNext && m_findAll)
        m_findButton->setDefaultAction(m_findAll);
    m_findNext->setVisible(false);
    // setDefaultAction also adds the action to the button's own list, so it has to leave that list
    // as well as the menu.
    m_findButton->removeAction(m_findNext);
    m_findButton->menu()->removeAction(m_findNext);
}

void FinderToolBar::hideFindPrevious()
{
    if (!m_findPrevious || !m_findButton)
        return;
    // The action is taken out of sight but not deleted, so m_findPrevious stays valid for the
    // comparison in search().
    m_findPrevious->setVisible(false);
    m_findButton->removeAction(m_findPrevious);
    m_findButton->menu()->removeAction(m_findPrevious);
}

// Stop takes the place of the find button until hideStopButton reverses the swap. The Return key
// still works meanwhile, as it goes through the default action and not through the button's
// visibility.
void FinderToolBar::showStopButton()
{
    if (m_findButton)
        m_findButton->hide();
    if (m_stopButton)
        m_stopButton->setVisible(true);
}

void FinderToolBar::hideStopButton()
{
    if (m_stopButton)
        m_stopButton->setVisible(false);
    if (m_findButton)
        m_findButton->show();
}

} // namespace Orbel::FindLib
