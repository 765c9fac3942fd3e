#pragma once

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

class QObject;
class QWidget;

namespace Orbel::OrbelUtil {

class HyperlinkEditDialog;

// What the hyperlink edit dialog edits: a link with its title, contained
// file and the ideas it may point to. The client makes its one dialog,
// reloads it before each showing and runs it; the dialog writes back only
// when the user confirms.
class HyperlinkEditDialogClient
{
public:
    HyperlinkEditDialogClient();
    // The dialog stays with its parent widget, which owns it, and no
    // longer reaches the client.
    virtual ~HyperlinkEditDialogClient();

    HyperlinkEditDialogClient(const HyperlinkEditDialogClient&) = delete;
    HyperlinkEditDialogClient& operator=(const HyperlinkEditDialogClient&) = delete;

    virtual QString title() = 0;
    virtual QUrl url() = 0;
    virtual bool fileContained() = 0;
    virtual QByteArray fileBlob() = 0;
    // The ideas a link may point to: id to display text.
    virtual QMap<QUuid, QString> ideaTargets() = 0;
    virtual bool isLocked() = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setUrl(const QUrl& url) = 0;
    virtual void setFileContained(bool contained) = 0;
    virtual void setFileBlob(const QByteArray& bytes) = 0;
    // Where browsing starts when the file field is empty.
    virtual QString defaultFolder() = 0;
    // The document's file, against which relative paths resolve.
    virtual QString documentPath() = 0;
    // An object whose titleChanged(QString) and isLockedChanged(QUuid, bool)
    // the dialog follows; may be null.
    virtual QObject* changeNotifier() = 0;

    // Makes the client's dialog when it has none; neither shows nor
    // reloads it.
    void openHyperlinkEditDialog(bool showTitle, bool fileContainable, bool ideaLinksAllowed, QWidget* parent,
                                 bool modal, Qt::WindowFlags flags);
    // Reloads the dialog from the client when there is one.
    void reloadDialog();
    // Runs the dialog modally: 1 accepted, 0 rejected; 0 without a dialog.
    int exec();

    // Null until made, and once its parent has deleted it.
    HyperlinkEditDialog* dialog() const;

private:
    QPointer<HyperlinkEditDialog> m_dialog;
};

} // namespace Orbel::OrbelUtil
