// Edits one hyperlink in a dialog: its title and its link of one of five
// kinds, with browsing for a file, keeping a file inside the document and
// saving it out again. It works on a copy that reaches the client only
// when the user confirms with OK.
#pragma once

#include "widgets/dialogs/hyperlinkeditdialogbase.h"

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariant>

class QCloseEvent;

namespace Orbel::OrbelUtil {

class HyperlinkEditDialogClient;

class HyperlinkEditDialog : public QDialog, public Ui::HyperlinkEditDialogBase
{
    Q_OBJECT

public:
    // The client is not owned. showTitle: the title is edited (and needed);
    // fileContainable: a file can be kept inside the document;
    // ideaLinksAllowed: links to ideas are offered.
    HyperlinkEditDialog(HyperlinkEditDialogClient* client, bool showTitle, bool fileContainable,
                        bool ideaLinksAllowed, QWidget* parent, bool modal, Qt::WindowFlags flags);
    ~HyperlinkEditDialog() override;

    // The client goes before its dialog, which its parent widget keeps:
    // from then on the dialog reaches no client.
    void detachClient() { m_client = nullptr; }

    // Fills every field from the client, dropping unconfirmed edits.
    void reload();

    QUrl link() const { return m_link; }

public slots:
    void fileTypeRBPressed();
    void webTypeRBPressed();
    void mailTypeRBPressed();
    void otherTypeRBPressed();
    void ideaTypeRBPressed();
    void browseClicked();
    // Its button stays hidden: the dialog never opens a link itself.
    void activateClicked();
    void cancelClicked();
    // With a title (or none needed) writes the edits to the client and
    // closes.
    void okClicked();
    void fileContainedClicked();
    void saveClicked();
    void ideaActivated(int index);
    void handleIsLockedChanged(const QUuid& id, bool locked);
    void handleTitleChanged(const QString& title);
    // Yes to the question whether to load the file: the data is the
    // QFileInfo of the file the question named.
    void doLoadFile(const QVariant& data);
    void dontLoadFile();
    void onIdeaCBCurrentIndexChanged(int index);

protected:
    // Writes nothing: only OK hands the edits to the client.
    void closeEvent(QCloseEvent* event) override;

private:
    void kindChosen();
    void updateLinkFields();
    void composeLink();
    void applyToClient();
    void lockFields(bool locked);

    HyperlinkEditDialogClient* m_client;
    QUrl m_link;
    bool m_fileContained = false;
    QByteArray m_fileBlob;
    QMap<QUuid, QString> m_ideaList;
    bool m_showTitle;
    bool m_fileContainable;
    bool m_ideaLinksAllowed;
};

} // namespace Orbel::OrbelUtil
