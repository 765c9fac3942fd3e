/*
 * Moves one link between the owner's virtual operations and the form's fields. updateLinkFields()
 * reads url() and fills the fields; commitLink() reads the field of the checked kind button and
 * calls setUrl(). The owner answers a store through the handle... slots, which refill the fields
 * before the store returns, and some steps count on that. Picking a kind first clears the link and
 * then switches the page. init() must follow construction, because the owner operations belong to
 * the subclass and cannot be reached from this constructor.
 */
#include "widgets/dialogs/hyperlinkeditwidget.h"

#include "media/icons/icondatabase.h"
#include "media/markup/activehtml.h"
#include "widgets/dialogs/hyperlinkeditwidgetbase.h"
#include "widgets/dialogs/hyperlinkforms.h"
#include "widgets/dialogs/messagebox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>

namespace Orbel::OrbelUtil {

namespace {

using namespace HyperlinkForms;

// The same text as the qualified class name, which tr() uses as its translation context in this
// class.
constexpr const char* context = "Orbel::OrbelUtil::HyperlinkEditWidget";

} // namespace

HyperlinkEditWidget::HyperlinkEditWidget(bool showTitle, bool ideaLinksAllowed, bool fileContainable,
                                         bool showTypes, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_form(std::make_unique<Ui::HyperlinkEditWidgetBase>())
    , m_showTitle(showTitle)
    , m_ideaLinksAllowed(ideaLinksAllowed)
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    ui.setupUi(this);
    // The body is shown, not edited here: nothing typed into it would be
    // kept.
    ui.textTE->setReadOnly(true);

    ui.ideaCB->setInsertPolicy(QComboBox::InsertAlphabetically);
    if (showTitle)
        setFocusProxy(ui.titleLE);
    else
        ui.titleLE->hide();
    // This holds until init(), which sets the visibility of both controls again from
    // fileCanBeContained().
    if (!fileContainable) {
        ui.fileContainedCB->hide();
        ui.saveFilePB->hide();
    }
    if (!ideaLinksAllowed)
        ui.ideaTypeRB->hide();
    if (!showTypes)
        ui.hyperlinkTypeBG->hide();

    // editingFinished fires on Return and on loss of focus, so these fields are stored without a
    // button press. The Other field and the idea list have no such connection; setSafe() stores
    // them.
    connect(ui.titleLE, &QLineEdit::editingFinished, this, &HyperlinkEditWidget::titleLEFinished);
    connect(ui.fileNameLE, &QLineEdit::editingFinished, this, &HyperlinkEditWidget::fileNameLEFinished);
    connect(ui.emailAddressLE, &QLineEdit::editingFinished, this, &HyperlinkEditWidget::fileNameLEFinished);
    connect(ui.addressLE, &QLineEdit::editingFinished, this, &HyperlinkEditWidget::fileNameLEFinished);
    // clicked, unlike toggled, is not emitted by setChecked(). updateLinkFields() can therefore
    // check a kind button without reaching showPage(), which would erase the link being displayed.
    connect(ui.fileTypeRB, &QRadioButton::clicked, this, &HyperlinkEditWidget::fileTypeRBPressed);
    connect(ui.webTypeRB, &QRadioButton::clicked, this, &HyperlinkEditWidget::webTypeRBPressed);
    connect(ui.mailTypeRB, &QRadioButton::clicked, this, &HyperlinkEditWidget::mailTypeRBPressed);
    connect(ui.ideaTypeRB, &QRadioButton::clicked, this, &HyperlinkEditWidget::ideaTypeRBPressed);
    connect(ui.otherTypeRB, &QRadioButton::clicked, this, &HyperlinkEditWidget::otherTypeRBPressed);
    connect(ui.browseFileNamePB, &QPushButton::clicked, this, &HyperlinkEditWidget::browseClicked);
    connect(ui.launchPB, &QPushButton::clicked, this, &HyperlinkEditWidget::launchClicked);
    connect(ui.fileContainedCB, &QCheckBox::clicked, this, &HyperlinkEditWidget::fileContainedClicked);
    connect(ui.saveFilePB, &QPushButton::clicked, this, &HyperlinkEditWidget::saveClicked);

    HyperlinkForms::setKindIcons(ui.fileTypeRB, ui.webTypeRB, ui.mailTypeRB, ui.ideaTypeRB, ui.otherTypeRB);
    ui.launchPB->setIcon(IconDB::IconDatabase::Instance()->icon(QStringLiteral("launch")));
    ui.otherTypeRB->setChecked(true);
    ui.addressLE->installEventFilter(this);
    ui.fileNameLE->installEventFilter(this);
    ui.ideaCB->installEventFilter(this);
    // On the Other page the filter sits on the page and not on its line edit, so a double-click in
    // that text still selects a word.
    ui.urlPage->installEventFilter(this);
    ui.emailAddressLE->installEventFilter(this);
    adjustSize();
    updateGeometry();
}

HyperlinkEditWidget::~HyperlinkEditWidget()
{
    // The owner's part is gone by now: the fields must not reach it when
    // they lose the focus while they are taken down.
    const QList<QObject*> children = findChildren<QObject*>();
    // This body runs before ~QWidget deletes the children. findChildren() searches recursively, so
    // fields nested in the stacked pages are covered too.
    for (QObject* child : children)
        disconnect(child, nullptr, this, nullptr);
}

void HyperlinkEditWidget::init()
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    // The idea list must be filled first: updateLinkFields() and the page choice below both look
    // the link up in m_ideaList.
    handleIdeasChanged();
    // The arguments are placeholders; the slot ignores them and asks the owner.
    handleIsLockedChanged(QUuid(), isLocked());
    if (fileContained())
        ui.fileContainedCB->setChecked(true);
    updateLinkFields();
    handleFileCanBeContainedChanged(fileCanBeContained());
    ui.titleLE->setText(title());
    handleImageChanged(QUuid(), image());
    showBody(text());
    // Needed a second time: handleFileCanBeContainedChanged() has just shown the Save button
    // wherever files can be contained, and this hides it again for a file link that is not
    // contained.
    updateLinkFields();

    const QUrl link = url();
    const QString scheme = link.scheme();
    int page = OtherPage;
    if (scheme == QLatin1String("file"))
        page = FilePage;
    else if (scheme.left(4) == QLatin1String("http"))
        page = WebPage;
    else if (scheme == QLatin1String("mailto"))
        page = MailPage;
    else if (!HyperlinkForms::ideaTarget(link, m_ideaList, m_ideaLinksAllowed).isNull())
        page = IdeaPage;
    ui.widgetStack->setCurrentIndex(page);
    adjustSize();
}

void HyperlinkEditWidget::setTextFont(const QFont& font)
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    ui.textTE->setFont(font);
    ui.fileNameLE->setFont(font);
    ui.ideaCB->setFont(font);
    ui.urlPathLE->setFont(font);
    ui.emailAddressLE->setFont(font);
    ui.addressLE->setFont(font);
}

void HyperlinkEditWidget::setTitleFont(const QFont& font)
{
    m_form->titleLE->setFont(font);
}

// init() and handleTextChanged() both come through here, so the filtering applies to the first
// text and to later ones alike.
void HyperlinkEditWidget::showBody(const QString& html)
{
    // The body comes from the document: nothing in it may run or fetch.
    m_form->textTE->setHtml(UIUtil::removeActiveHtml(html));
}

QString HyperlinkEditWidget::resolvedPath(const QString& path)
{
    return HyperlinkForms::resolvedPath(path, documentPath());
}

// Fills the fields from the owner's link and checks the matching kind button. It writes nothing to
// the owner, so the handle... slots can call it while a store is still under way.
void HyperlinkEditWidget::updateLinkFields()
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    const QUrl link = url();
    // An empty link is invalid too. The fields are cleared but the kind button stays as it is,
    // which lets a kind the user has just clicked survive the reset in showPage().
    if (!link.isValid()) {
        ui.addressLE->clear();
        ui.emailAddressLE->clear();
        ui.urlPathLE->clear();
        ui.fileNameLE->clear();
        return;
    }
    const QString whole = link.toString();
    // The Other and web fields get the whole link whatever its kind; the branches below then
    // overwrite the field that belongs to the kind.
    ui.urlPathLE->setText(whole);
    ui.addressLE->setText(whole);
    QString address = HyperlinkForms::addressPart(link);
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("file")) {
        address = link.toLocalFile();
        if (fileContained()) {
            // A contained file is known by its bare name, not by a place on disk, so the name is
            // not typed over; a replacement is loaded through the browse button instead.
            ui.fileNameLE->setReadOnly(true);
            if (fileCanBeContained())
                ui.saveFilePB->show();
            ui.browseFileNamePB->setText(tr("&Load..."));
        } else {
            ui.fileNameLE->setReadOnly(false);
            ui.saveFilePB->hide();
            ui.browseFileNamePB->setText(tr("&Browse..."));
        }
        ui.fileTypeRB->setChecked(true);
        ui.fileNameLE->setText(address);
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        ui.webTypeRB->setChecked(true);
        ui.addressLE->setText(whole);
    } else if (scheme == QLatin1String("mailto")) {
        ui.mailTypeRB->setChecked(true);
        ui.emailAddressLE->setText(address);
    } else {
        const QUuid id = HyperlinkForms::ideaTarget(link, m_ideaList, m_ideaLinksAllowed);
        if (!id.isNull()) {
            ui.ideaTypeRB->setChecked(true);
            // Finds the entry by the id that handleIdeasChanged() stored as the item's data.
            ui.ideaCB->setCurrentIndex(ui.ideaCB->findData(id));
        } else {
            ui.otherTypeRB->setChecked(true);
            ui.urlPathLE->setText(HyperlinkForms::otherFieldText(link));
        }
    }
    adjustSize();
}

// Only the field of the checked kind is read; text left in the other fields is ignored. setUrl()
// may come back through handleUrlChanged() and refill the fields before it returns.
void HyperlinkEditWidget::commitLink()
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    if (ui.fileTypeRB->isChecked()) {
        setUrl(HyperlinkForms::fileLink(ui.fileNameLE->text()));
    } else if (ui.webTypeRB->isChecked()) {
        setUrl(HyperlinkForms::webLink(ui.addressLE->text()));
    } else if (ui.mailTypeRB->isChecked()) {
        setUrl(HyperlinkForms::mailLink(ui.emailAddressLE->text()));
    } else if (ui.ideaTypeRB->isChecked() && m_ideaLinksAllowed) {
        const QVariant id = ui.ideaCB->currentData();
        // An empty list has no current data, and the link then becomes empty.
        setUrl(id.isValid() ? HyperlinkForms::ideaLink(id.toUuid()) : QUrl());
    } else if (ui.otherTypeRB->isChecked()) {
        // Tolerant parsing repairs typed text: "my page" becomes "my%20page" and is not rejected
        // for its space.
        setUrl(QUrl(ui.urlPathLE->text(), QUrl::TolerantMode));
    }
}

void HyperlinkEditWidget::resetLink()
{
    // The link goes first. Refreshes set off by the two stores below then find an invalid link and
    // only clear fields. The check box is not touched here; it follows when the owner reports the
    // changed flag.
    setUrl(QUrl());
    if (fileContained()) {
        setFileContained(false);
        setFileBlob(QByteArray());
    }
    updateLinkFields();
}

// Choosing a kind discards the stored link, and the bytes of a contained file, at once and not
// only at setSafe().
void HyperlinkEditWidget::showPage(int page)
{
    resetLink();
    m_form->widgetStack->setCurrentIndex(page);
    adjustSize();
    updateGeometry();
}

void HyperlinkEditWidget::fileTypeRBPressed()
{
    showPage(FilePage);
}

void HyperlinkEditWidget::webTypeRBPressed()
{
    showPage(WebPage);
}

void HyperlinkEditWidget::mailTypeRBPressed()
{
    showPage(MailPage);
}

void HyperlinkEditWidget::otherTypeRBPressed()
{
    showPage(OtherPage);
}

void HyperlinkEditWidget::ideaTypeRBPressed()
{
    showPage(IdeaPage);
}

void HyperlinkEditWidget::browseClicked()
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    const QString start =
        HyperlinkForms::browseStartFolder(ui.fileNameLE->text(), documentPath(), defaultFolder());
    const QString chosen = HyperlinkForms::chooseFile(this, tr("Open File"), start, tr("All files (*.*)"));
    if (chosen.isEmpty())
        return;
    if (fileContained()) {
        // The file is read before anything changes: a file that cannot be
        // kept leaves the link, the bytes and the flag as they were.
        QByteArray bytes;
        if (!HyperlinkForms::readContainedFile(this, context, QFileInfo(chosen), true, &bytes))
            return;
        // The link of a contained file keeps only the name: choosing "/docs/plan.txt" leaves
        // "plan.txt" as its path. Decoded mode takes a percent sign in the name literally, so
        // "a%20b.txt" does not turn into a name with a space.
        const QString name = QFileInfo(chosen).fileName();
        setUrl(HyperlinkForms::fileLink(chosen));
        setFileBlob(bytes);
        ui.fileNameLE->setText(name);
        QUrl link = url();
        link.setPath(name, QUrl::DecodedMode);
        setUrl(link);
    } else {
        // Nothing here writes the chosen path into the field. The owner's report through
        // handleUrlChanged() does so before setUrl() returns, and commitLink() below then reads
        // it; without that report the old text would be stored again.
        setUrl(HyperlinkForms::fileLink(chosen));
    }
    commitLink();
}

void HyperlinkEditWidget::launchClicked()
{
    launch();
}

void HyperlinkEditWidget::fileContainedClicked()
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    const QUrl link = url();
    if (!link.isLocalFile()) {
        // The link is escaped so that markup in it appears as text in the message.
        UIUtil::MessageBox::warning(this, tr("URL is not a local file"),
                                    tr("URL %1 is not a local file.").arg(link.toString().toHtmlEscaped()));
        ui.fileContainedCB->setChecked(false);
        return;
    }
    // The button has already changed state when clicked arrives. Clearing the box stores nothing
    // here; setSafe() passes the cleared flag on.
    if (!ui.fileContainedCB->isChecked() || fileContained())
        return;
    const QFileInfo file(resolvedPath(link.toLocalFile()));
    // Checked before asking, so the user is not questioned about a file that would be refused
    // anyway.
    if (!HyperlinkForms::checkContainableFile(this, context, file, false)) {
        ui.fileContainedCB->setChecked(false);
        return;
    }
    // The answers are bound by slot name in text form, so renaming doLoadFile() or dontLoadFile(),
    // or changing their parameters, is not caught at compile time.
    HyperlinkForms::askToContainFile(this, context, this, file, SLOT(doLoadFile(const QVariant)),
                                     SLOT(dontLoadFile()));
}

void HyperlinkEditWidget::doLoadFile(const QVariant& data)
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    // The file the user confirmed, whatever the fields say by now.
    const QFileInfo file = data.value<QFileInfo>();
    QByteArray bytes;
    // Data that holds no QFileInfo converts to an empty one, which is caught by its empty path. On
    // either failure only the check box is reset and the owner keeps what it had.
    if (file.filePath().isEmpty() || !HyperlinkForms::readContainedFile(this, context, file, false, &bytes)) {
        ui.fileContainedCB->setChecked(false);
        return;
    }
    // The bytes are stored before the flag, so that when the owner reports the file as contained
    // its content is already there. The link is cut to the bare name last.
    setFileBlob(bytes);
    setFileContained(true);
    ui.fileNameLE->setText(file.fileName());
    QUrl link = HyperlinkForms::fileLink(file.absoluteFilePath());
    link.setPath(file.fileName(), QUrl::DecodedMode);
    setUrl(link);
    updateLinkFields();
}

void HyperlinkEditWidget::dontLoadFile()
{
    m_form->fileContainedCB->setChecked(false);
}

void HyperlinkEditWidget::saveClicked()
{
    HyperlinkForms::saveContainedFile(this, context, m_form->fileNameLE->text(), fileBlob());
}

void HyperlinkEditWidget::ideaActivated(int)
{
}

void HyperlinkEditWidget::fileNameLEFinished()
{
    commitLink();
}

void HyperlinkEditWidget::titleLEFinished()
{
    // A hidden title field must not write its text over the owner's title.
    if (m_showTitle)
        setTitle(m_form->titleLE->text());
}

// The arguments are ignored and the owner's current state counts. The launch button is left out,
// so a locked link can still be opened.
void HyperlinkEditWidget::handleIsLockedChanged(const QUuid&, bool)
{
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    const bool locked = isLocked();
    ui.titleLE->setReadOnly(locked);
    ui.urlPathLE->setReadOnly(locked);
    // lineEdit() is null when the combo box is not editable.
    if (QLineEdit* edit = ui.ideaCB->lineEdit())
        edit->setReadOnly(locked);
    ui.fileNameLE->setReadOnly(locked);
    ui.addressLE->setReadOnly(locked);
    ui.emailAddressLE->setReadOnly(locked);
    // Disabling the group disables the kind buttons inside it, and with them the reset that a
    // click would cause.
    ui.hyperlinkTypeBG->setEnabled(!locked);
    ui.fileContainedCB->setEnabled(!locked);
    ui.saveFilePB->setEnabled(!locked);
    ui.browseFileNamePB->setEnabled(!locked);
}

void HyperlinkEditWidget::handleTitleChanged(const QUuid&, const QString&)
{
    m_form->titleLE->setText(title());
}

void HyperlinkEditWidget::handleImageChanged(const QUuid&, const QImage& image)
{
    QLabel* label = m_form->imageTL;
    const QPixmap pixmap = QPixmap::fromImage(image);
    // A null image gives a pixmap of size 0 by 0, and the label is hidden.
    if (pixmap.width() == 0 || pixmap.height() == 0) {
        label->hide();
        return;
    }
    label->show();
    // The picture is fitted into the label with its proportions kept: 200 by 100 in a label of 50
    // by 50 becomes 50 by 25.
    label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

void HyperlinkEditWidget::handleTextChanged(const QString& text)
{
    showBody(text);
}

void HyperlinkEditWidget::handleUrlChanged(const QUrl&)
{
    updateLinkFields();
}

void HyperlinkEditWidget::handleFileContainedChanged(bool contained)
{
    m_form->fileContainedCB->setChecked(contained);
    updateLinkFields();
}

void HyperlinkEditWidget::handleFileCanBeContainedChanged(bool)
{
    const bool containable = fileCanBeContained();
    m_form->fileContainedCB->setVisible(containable);
    m_form->saveFilePB->setVisible(containable);
}

// Takes a fresh copy of the owner's ideas and rebuilds the list, in order of id and not of display
// text. Without idea links, both the copy and the list stay empty. With no ideas to offer, the
// kind button is disabled.
void HyperlinkEditWidget::handleIdeasChanged()
{
    if (!m_ideaLinksAllowed)
        return;
    Ui::HyperlinkEditWidgetBase& ui = *m_form;
    m_ideaList = ideaTargets();
    ui.ideaCB->clear();
    for (auto it = m_ideaList.cbegin(); it != m_ideaList.cend(); ++it)
        ui.ideaCB->addItem(it.value(), it.key());
    ui.ideaTypeRB->setEnabled(ui.ideaCB->count() > 0);
}

// Stores what no signal has stored yet: a field that still has the focus, the Other address, the
// selected idea and a cleared check box.
void HyperlinkEditWidget::setSafe()
{
    if (m_showTitle)
        setTitle(m_form->titleLE->text());
    commitLink();
    setFileContained(m_form->fileContainedCB->isChecked());
}

bool HyperlinkEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        launch();
        // The double-click is consumed here, so the field does not also select a word; other
        // events go on as usual.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HyperlinkEditWidget::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}

} // namespace Orbel::OrbelUtil
