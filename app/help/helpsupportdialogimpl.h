// The support information: the program's identification and a button to
// the support web site.
#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace Orbel::HelpLib {

class HelpSupportDialogImpl : public QDialog
{
    Q_OBJECT

public:
    // A null or empty name becomes "HelpSupportDialogBase". The modal flag is only stored; showing
    // the dialog is left to the caller.
    HelpSupportDialogImpl(QWidget* parent, const char* name, bool modal);
    ~HelpSupportDialogImpl() override;

    QTextBrowser* infoBrowser() const { return m_supportInfoTextBrowser; }
    QPushButton* okButton() const { return m_okPushButton; }
    QPushButton* gotoSupportButton() const { return m_gotoSupportPushButton; }

public slots:
    void okClicked();
    void gotoSupportClicked();
    void supportInfoAnchorClicked(const QUrl& url);

private:
    // The widgets are children of the dialog, which deletes them. The pointers handed out by the
    // accessors are therefore valid only while it lives.
    QTextBrowser* m_supportInfoTextBrowser = nullptr;
    QPushButton* m_okPushButton = nullptr;
    QPushButton* m_gotoSupportPushButton = nullptr;
};

} // namespace Orbel::HelpLib
