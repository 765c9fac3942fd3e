/*
 * Keeps m_link and the form in step in both directions: updateLinkFields() picks page, radio
 * button and field text from the link, and composeLink() builds the link from the checked radio
 * button and its field. reload() starts the cycle from the client, kindChosen() runs both
 * directions when another kind is clicked, and okClicked() ends it through applyToClient(). Typing
 * alone does not touch m_link, so link() can lag behind the fields until one of these steps
 * composes it again. With a null client the form still works, but reloading, browsing and writing
 * back return at once.
 */
#include "widgets/dialogs/hyperlinkeditdialog.h"

#include "widgets/dialogs/hyperlinkeditdialogclient.h"
#include "widgets/dialogs/hyperlinkforms.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/widgetslog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

namespace Orbel::OrbelUtil {

namespace {

using namespace HyperlinkForms;

constexpr const char* context = "Orbel::OrbelUtil::HyperlinkEditDialog";

} // namespace

HyperlinkEditDialog::HyperlinkEditDialog(HyperlinkEditDialogClient* client, bool showTitle, bool fileContainable,
                                         bool ideaLinksAllowed, QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_client(client)
    , m_showTitle(showTitle)
    , m_fileContainable(fileContainable)
    , m_ideaLinksAllowed(ideaLinksAllowed)
{
    setModal(modal);
    setupUi(this);

    if (!showTitle)
        titleGB->hide();
    if (!fileContainable) {
        fileContainedCB->hide();
        saveFilePB->hide();
    }
    if (!ideaLinksAllowed)
        ideaTypeRB->hide();

    // The buttons are followed by clicked, which Qt emits for user clicks but not for
    // setChecked(). updateLinkFields() can therefore check a radio button without starting
    // kindChosen() again.
    connect(fileTypeRB, &QRadioButton::clicked, this, &HyperlinkEditDialog::fileTypeRBPressed);
    connect(webTypeRB, &QRadioButton::clicked, this, &HyperlinkEditDialog::webTypeRBPressed);
    connect(mailTypeRB, &QRadioButton::clicked, this, &HyperlinkEditDialog::mailTypeRBPressed);
    connect(ideaTypeRB, &QRadioButton::clicked, this, &HyperlinkEditDialog::ideaTypeRBPressed);
    connect(otherTypeRB, &QRadioButton::clicked, this, &HyperlinkEditDialog::otherTypeRBPressed);
    connect(browseFileNamePB, &QPushButton::clicked, this, &HyperlinkEditDialog::browseClicked);
    connect(activatePB, &QPushButton::clicked, this, &HyperlinkEditDialog::activateClicked);
    connect(okPB, &QPushButton::clicked, this, &HyperlinkEditDialog::okClicked);
    connect(cancelPB, &QPushButton::clicked, this, &HyperlinkEditDialog::cancelClicked);
    connect(fileContainedCB, &QCheckBox::clicked, this, &HyperlinkEditDialog::fileContainedClicked);
    connect(saveFilePB, &QPushButton::clicked, this, &HyperlinkEditDialog::saveClicked);

    // The notifier is known only as a QObject, so its signals are looked up by their text at run
    // time. A notifier without one of them makes connect() return false, and the dialog then works
    // on without following that change.
    if (QObject* notifier = m_client ? m_client->changeNotifier() : nullptr) {
        if (!connect(notifier, SIGNAL(titleChanged(QString)), this, SLOT(handleTitleChanged(QString))))
            qCWarning(lcWidgets) << "The hyperlink dialog cannot follow the title of" << notifier;
        if (!connect(notifier, SIGNAL(isLockedChanged(QUuid, bool)), this, SLOT(handleIsLockedChanged(QUuid, bool))))
            qCWarning(lcWidgets) << "The hyperlink dialog cannot follow the lock of" << notifier;
    }

    HyperlinkForms::setKindIcons(fileTypeRB, webTypeRB, mailTypeRB, ideaTypeRB, otherTypeRB);
    // Opening a link is the idea's own command, which asks before anything
    // runs: the dialog offers none.
    activatePB->hide();
    // After the hiding above, since hidden widgets take no room in the layout and the dialog can
    // shrink to what is left.
    adjustSize();
    reload();
}

HyperlinkEditDialog::~HyperlinkEditDialog() = default;

void HyperlinkEditDialog::reload()
{
    if (!m_client)
        return;
    titleLE->setText(m_client->title());
    m_link = m_client->url();
    m_fileContained = m_client->fileContained();
    m_fileBlob = m_client->fileBlob();
    m_ideaList = m_client->ideaTargets();

    if (m_ideaLinksAllowed) {
        // By display text; equal texts keep the ascending order of their ids.
        QList<QPair<QUuid, QString>> ideas;
        for (auto it = m_ideaList.cbegin(); it != m_ideaList.cend(); ++it)
            ideas.append({ it.key(), it.value() });
        std::stable_sort(ideas.begin(), ideas.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        // Filling the box sets no title.
        disconnect(ideaCB, &QComboBox::currentIndexChanged, nullptr, nullptr);
        ideaCB->clear();
        for (const QPair<QUuid, QString>& idea : std::as_const(ideas))
            ideaCB->addItem(idea.second, idea.first);
        // Connected again only once the box is filled, because clear() and the first addItem()
        // both move the current index. Dropping the old connection first also keeps repeated
        // reloads from calling the slot several times for one change.
        connect(ideaCB, &QComboBox::currentIndexChanged, this, &HyperlinkEditDialog::onIdeaCBCurrentIndexChanged);
        ideaTypeRB->setEnabled(ideaCB->count() > 0);
    }
    updateLinkFields();
    // Has to follow updateLinkFields(), which makes the title and, for a file outside the
    // document, the file name writable again.
    if (m_client->isLocked())
        lockFields(true);
}

void HyperlinkEditDialog::updateLinkFields()
{
    const QString address = HyperlinkForms::addressPart(m_link);
    titleLE->setReadOnly(false);
    const QString scheme = m_link.scheme();
    if (scheme == QLatin1String("file")) {
        // For a contained file the field holds the name of the kept bytes rather than a path to
        // type, so it is read-only and the button loads a replacement. browseClicked() tests the
        // same flag.
        if (m_fileContained) {
            fileNameLE->setReadOnly(true);
            if (m_fileContainable)
                saveFilePB->show();
            browseFileNamePB->setText(tr("&Load..."));
        } else {
            fileNameLE->setReadOnly(false);
            saveFilePB->hide();
            browseFileNamePB->setText(tr("&Browse..."));
        }
        stackedWidget->setCurrentIndex(FilePage);
        fileTypeRB->setChecked(true);
        fileNameLE->setText(m_link.toLocalFile());
    } else if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && webTypeRB->isChecked()) {
        // The whole address, scheme included, so that it is stored back
        // as it was.
        stackedWidget->setCurrentIndex(WebPage);
        webTypeRB->setChecked(true);
        adressLE->setText(HyperlinkForms::webFieldText(m_link));
    } else if (scheme == QLatin1String("mailto")) {
        stackedWidget->setCurrentIndex(MailPage);
        mailTypeRB->setChecked(true);
        emailAddressLE->setText(address);
    } else {
        // A null id means the link leads to no idea on offer, and the link is then shown as text
        // on the last page.
        const QUuid id = HyperlinkForms::ideaTarget(m_link, m_ideaList, m_ideaLinksAllowed);
        if (!id.isNull()) {
            stackedWidget->setCurrentIndex(IdeaPage);
            ideaTypeRB->setChecked(true);
            // Moving the index can run onIdeaCBCurrentIndexChanged(), which writes a bracketed
            // title. The client's title is therefore put back after this line, not before it.
            ideaCB->setCurrentIndex(ideaCB->findData(id));
            titleLE->setReadOnly(true);
            if (m_client)
                titleLE->setText(m_client->title());
        } else {
            stackedWidget->setCurrentIndex(OtherPage);
            otherTypeRB->setChecked(true);
            urlPathLE->setText(HyperlinkForms::otherFieldText(m_link));
        }
    }
}

void HyperlinkEditDialog::composeLink()
{
    // An empty field still yields a link with a scheme, because updateLinkFields() chooses the
    // page by it. Clicking the web button with no address gives a link whose scheme is "http", so
    // the web page opens; a wholly empty link would fall through to the last branch.
    const auto schemeOnly = [](const char* scheme) {
        QUrl link;
        link.setScheme(QString::fromLatin1(scheme));
        return link;
    };
    if (fileTypeRB->isChecked()) {
        m_link = HyperlinkForms::fileLink(fileNameLE->text());
    } else if (webTypeRB->isChecked()) {
        const QString address = adressLE->text();
        m_link = address.isEmpty() ? schemeOnly("http") : HyperlinkForms::webLink(address);
    } else if (mailTypeRB->isChecked()) {
        const QString address = emailAddressLE->text();
        m_link = address.isEmpty() ? schemeOnly("mailto") : HyperlinkForms::mailLink(address);
    } else if (ideaTypeRB->isChecked() && m_ideaLinksAllowed) {
        // Cleared first, so that an empty idea box leaves an empty link instead of the previous
        // one.
        m_link = QUrl();
        if (ideaCB->count() > 0)
            m_link = HyperlinkForms::ideaLink(ideaCB->currentData().toUuid());
    } else if (otherTypeRB->isChecked()) {
        const QString text = urlPathLE->text();
        m_link = text.isEmpty() ? QUrl() : QUrl(text, QUrl::TolerantMode);
    }
}

void HyperlinkEditDialog::kindChosen()
{
    // The old link is dropped because composeLink() leaves m_link untouched when no branch
    // applies. The new one comes from whatever the chosen kind's field already holds, so text
    // typed there earlier comes back when the user returns to that kind.
    m_link = QUrl();
    composeLink();
    updateLinkFields();
}

void HyperlinkEditDialog::fileTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::webTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::mailTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::otherTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::ideaTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::browseClicked()
{
    if (!m_client)
        return;
    const QString start =
        HyperlinkForms::browseStartFolder(fileNameLE->text(), m_client->documentPath(), m_client->defaultFolder());
    const QString chosen = HyperlinkForms::chooseFile(this, tr("Open File"), start, tr("All files (*.*)"));
    if (chosen.isEmpty())
        return;
    if (m_fileContained) {
        // Read before anything changes: a file that cannot be kept leaves
        // the field, the link and the bytes as they were.
        QByteArray bytes;
        if (!HyperlinkForms::readContainedFile(this, context, QFileInfo(chosen), true, &bytes))
            return;
        const QString name = QFileInfo(chosen).fileName();
        m_fileBlob = bytes;
        fileNameLE->setText(name);
        m_link = HyperlinkForms::fileLink(chosen);
        // The link keeps the bare name in place of the full path. DecodedMode takes the name
        // literally: in "a%20b.txt" the percent sign stays part of the name and is not read as an
        // escape.
        m_link.setPath(name, QUrl::DecodedMode);
    } else {
        fileNameLE->setText(chosen);
        m_link = HyperlinkForms::fileLink(chosen);
    }
}

void HyperlinkEditDialog::activateClicked()
{
}

void HyperlinkEditDialog::cancelClicked()
{
    // Drops the edits before closing, so that link() and the fields hold the client's values again
    // if the same dialog is shown once more.
    reload();
    reject();
    close();
}

void HyperlinkEditDialog::okClicked()
{
    // An empty title is filled from the field of the checked kind: with "plan.pdf" as the file
    // name the title becomes "plan.pdf". If that field is empty too, the check below warns and
    // keeps the dialog open with nothing written.
    if (m_showTitle && titleLE->text().isEmpty()) {
        if (fileTypeRB->isChecked()) {
            titleLE->setText(fileNameLE->text());
        } else if (webTypeRB->isChecked()) {
            titleLE->setText(adressLE->text());
            m_link = HyperlinkForms::webLink(adressLE->text());
        } else if (mailTypeRB->isChecked()) {
            titleLE->setText(emailAddressLE->text());
        } else if (ideaTypeRB->isChecked() && m_ideaLinksAllowed) {
            if (ideaCB->count() > 0)
                titleLE->setText(ideaCB->currentText());
        } else if (otherTypeRB->isChecked()) {
            titleLE->setText(urlPathLE->text());
        }
    }
    if (m_showTitle && titleLE->text().isEmpty()) {
        UIUtil::MessageBox::warning(this, tr("Title required"), tr("Please enter a title for the hyperlink."));
        return;
    }
    // Written here: accept() hides the dialog, and a hidden dialog gets no
    // close event to write them from.
    applyToClient();
    accept();
    close();
}

void HyperlinkEditDialog::fileContainedClicked()
{
    if (!fileContainedCB->isChecked() || m_fileContained || !m_client)
        return;
    const QFileInfo file(HyperlinkForms::resolvedPath(fileNameLE->text(), m_client->documentPath()));
    // Only checks the file and asks; m_fileContained turns true in doLoadFile(), after the answer.
    // Unticking the box here does not call this slot again, as setChecked() emits no clicked
    // signal.
    if (!HyperlinkForms::checkContainableFile(this, context, file, false)) {
        fileContainedCB->setChecked(false);
        return;
    }
    HyperlinkForms::askToContainFile(this, context, this, file, SLOT(doLoadFile(const QVariant)),
                                     SLOT(dontLoadFile()));
}

void HyperlinkEditDialog::doLoadFile(const QVariant& data)
{
    // The file the user confirmed, whatever the field says by now.
    const QFileInfo file = data.value<QFileInfo>();
    QByteArray bytes;
    // A QVariant that holds no QFileInfo converts to a default one with an empty path, which is
    // treated like a file that cannot be read: the box is unticked and link and bytes stay as they
    // were.
    if (file.filePath().isEmpty() || !HyperlinkForms::readContainedFile(this, context, file, false, &bytes)) {
        fileContainedCB->setChecked(false);
        return;
    }
    m_fileBlob = bytes;
    // Set before updateLinkFields(), which reads the flag to choose between the contained and the
    // linked form of the file page.
    m_fileContained = true;
    fileNameLE->setText(file.fileName());
    m_link = HyperlinkForms::fileLink(file.absoluteFilePath());
    m_link.setPath(file.fileName(), QUrl::DecodedMode);
    updateLinkFields();
}

void HyperlinkEditDialog::dontLoadFile()
{
    fileContainedCB->setChecked(false);
}

void HyperlinkEditDialog::saveClicked()
{
    // Saves the dialog's own copy of the bytes, so a file loaded a moment ago can be written out
    // before OK has passed it to the client.
    HyperlinkForms::saveContainedFile(this, context, fileNameLE->text(), m_fileBlob);
}

void HyperlinkEditDialog::ideaActivated(int)
{
}

void HyperlinkEditDialog::lockFields(bool locked)
{
    titleLE->setReadOnly(locked);
    urlPathLE->setReadOnly(locked);
    // A combo box has a line edit only while it is editable; otherwise the pointer is null.
    if (QLineEdit* edit = ideaCB->lineEdit())
        edit->setReadOnly(locked);
    fileNameLE->setReadOnly(locked);
    adressLE->setReadOnly(locked);
    emailAddressLE->setReadOnly(locked);
    hyperlinkTypeBG->setEnabled(!locked);
    fileContainedCB->setEnabled(!locked);
    saveFilePB->setEnabled(!locked);
    browseFileNamePB->setEnabled(!locked);
}

void HyperlinkEditDialog::handleIsLockedChanged(const QUuid&, bool locked)
{
    lockFields(locked);
}

void HyperlinkEditDialog::handleTitleChanged(const QString& title)
{
    titleLE->setText(title);
}

void HyperlinkEditDialog::onIdeaCBCurrentIndexChanged(int)
{
    // Choosing the idea "Plan" makes the title "[Plan]".
    titleLE->setText(QStringLiteral("[%1]").arg(ideaCB->currentText()));
}

void HyperlinkEditDialog::applyToClient()
{
    if (!m_client)
        return;
    // The fields are read here because edits typed since the last change of kind have not reached
    // m_link yet.
    composeLink();
    m_client->setTitle(titleLE->text());
    m_client->setUrl(m_link);
    m_client->setFileContained(m_fileContained);
    m_client->setFileBlob(m_fileBlob);
}

void HyperlinkEditDialog::closeEvent(QCloseEvent* event)
{
    // Closed by its window's button the dialog writes nothing: only OK does.
    event->accept();
}

} // namespace Orbel::OrbelUtil
