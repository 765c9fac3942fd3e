/*
 * Shows a message with a long rich text part and reports which standard button was clicked. The
 * constructor builds the form, replaces its sample texts and buttons with the caller's, and
 * connects the button box and the links. A click stores the button in resultButton and closes the
 * window, which ends exec(). showMessage() then reads resultButton, because the dialog's own
 * result code is set to 0 even after a click.
 */
#include "widgets/dialogs/longmessagedialog.h"

#include "core/uiutil/mousecursorhandle.h"
#include "widgets/dialogs/msgbox.h"
#include "widgets/links/linkopening.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>

namespace Orbel::UIUtil {

namespace {

// QMessageBox and QDialogButtonBox share their standard button values.
constexpr int standardButtonValues[] = {
    QMessageBox::Ok,       QMessageBox::Open,    QMessageBox::Save,    QMessageBox::Cancel,
    QMessageBox::Close,    QMessageBox::Discard, QMessageBox::Apply,   QMessageBox::Reset,
    QMessageBox::RestoreDefaults, QMessageBox::Help, QMessageBox::SaveAll, QMessageBox::Yes,
    QMessageBox::YesToAll, QMessageBox::No,      QMessageBox::NoToAll, QMessageBox::Abort,
    QMessageBox::Retry,    QMessageBox::Ignore,
};

// The pixmap a message box shows for the icon.
QPixmap standardIconPixmap(QMessageBox::Icon icon, const QWidget* widget)
{
    QStyle* style = widget->style();
    // Information is the starting value, so it also covers icons without a case of their own.
    QStyle::StandardPixmap which = QStyle::SP_MessageBoxInformation;
    switch (icon) {
    case QMessageBox::Warning:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case QMessageBox::Critical:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case QMessageBox::Question:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        break;
    }
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, widget);
    return style->standardIcon(which, nullptr, widget).pixmap(QSize(size, size));
}

} // namespace

LongMessageDialogImpl::LongMessageDialogImpl(QMessageBox::Icon icon, const QString& title,
                                             const QString& message, const QString& longText,
                                             const QString& question,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setModal(modal);
    // Has to come before the lines below: it creates the widgets they use, and its sample texts
    // and its OK and Cancel buttons are overwritten by them.
    setupUi(this);

    longMessageTB->setReadOnly(true);
    // Links open with the desktop's handler, never inside the browser.
    longMessageTB->setOpenLinks(false);
    setWindowTitle(title);
    messageTL->setText(message);
    longMessageTB->setText(longText);

    if (!question.isEmpty())
        questionTL->setText(question);
    else
        questionTL->hide();

    if (icon != QMessageBox::NoIcon) {
        const QPixmap pixmap = standardIconPixmap(icon, this);
        messageTypeIconPL->setPixmap(pixmap);
        messageTypeIconPL->resize(pixmap.size());
    } else {
        messageTypeIconPL->hide();
    }

    // The 0 entry lets NoButton pass as the default: the lookup below asks for button 0, gets
    // none, and sets no default.
    buttonMap.insert(0, 0);
    for (int value : standardButtonValues)
        buttonMap.insert(value, value);
    buttonBox->clear();
    for (auto it = buttonMap.constBegin(); it != buttonMap.constEnd(); ++it) {
        // Each standard button is one bit. Yes|No is 0x4000 | 0x10000 = 0x14000; masking that with
        // Ok, 0x400, gives 0, so Ok is left out. The button box, not this loop, decides the
        // visible order.
        if (it.key() != 0 && (int(buttons) & it.key()) == it.key())
            buttonBox->addButton(QDialogButtonBox::StandardButton(it.value()));
    }
    if (buttonMap.contains(int(defaultButton))) {
        if (QPushButton* button = buttonBox->button(
                QDialogButtonBox::StandardButton(buttonMap.value(int(defaultButton)))))
            button->setDefault(true);
    }

    connect(buttonBox, &QDialogButtonBox::clicked, this, &LongMessageDialogImpl::handleButtonClicked);
    connect(longMessageTB, &QTextBrowser::anchorClicked, this,
            &LongMessageDialogImpl::handleAnchorClicked);
}

LongMessageDialogImpl::~LongMessageDialogImpl() = default;

int LongMessageDialogImpl::showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                       const QString& text, const QString& longText,
                                       const QString& question, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    // On the heap: the parent may go while the dialog runs, and take it along.
    QPointer<LongMessageDialogImpl> dialog = new LongMessageDialogImpl(
        icon, title, text, longText, question, buttons, defaultButton, parent, true, Qt::Dialog);
    dialog->exec();
    if (!dialog)
        return 0;
    // Read before the delete, which destroys the field along with the dialog.
    const int chosen = dialog->resultButton;
    delete dialog;
    return chosen;
}

// Translates the clicked button back to its QMessageBox value; a button without a standard value
// is ignored and the dialog stays open.
void LongMessageDialogImpl::handleButtonClicked(QAbstractButton* button)
{
    const int standard = int(buttonBox->standardButton(button));
    if (standard == 0)
        return;
    for (auto it = buttonMap.constBegin(); it != buttonMap.constEnd(); ++it) {
        if (it.value() == standard) {
            resultButton = it.key();
            // closeEvent() accepts, the window is hidden, and that ends a running exec().
            close();
            return;
        }
    }
}

void LongMessageDialogImpl::handleAnchorClicked(const QUrl& url)
{
    if (url.isEmpty())
        return;
    bool opened = false;
    {
        MouseCursorHandle waitCursor(Qt::WaitCursor);
        const QString html = longMessageTB->toHtml();
        opened = openUrl(url);
        // The click never replaces the long text by the link's target.
        longMessageTB->setHtml(html);
    }
    // After the wait cursor is gone: the warning restores the override
    // cursor itself, and must not take away one that is not ours.
    if (!opened) {
        // Escaping keeps characters such as & or < in the address from being read as markup.
        MsgBox::warning(nullptr, tr("Failed to launch hyperlink"),
                        tr("Failed to launch hyperlink '%1'.").arg(url.toDisplayString().toHtmlEscaped()),
                        QMessageBox::Ok, QMessageBox::NoButton);
    }
}

// QDialog calls this for Escape; not calling the base class is what keeps the window open.
void LongMessageDialogImpl::reject()
{
    // Escape chooses nothing and leaves the dialog open.
    resultButton = 0;
    setResult(0);
}

// QDialog's own handler would call reject(), which here does not hide the window, and would then
// refuse the close. Accepting directly lets the window's close button work. resultButton is left
// as it is, so a choice stored by handleButtonClicked() survives.
void LongMessageDialogImpl::closeEvent(QCloseEvent* event)
{
    setResult(0);
    event->accept();
}

} // namespace Orbel::UIUtil
