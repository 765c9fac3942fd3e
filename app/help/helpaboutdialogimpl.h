// The About dialog: the splash picture, the program's identification with
// its copyright line, the copyright text found beside the executable and an
// optional extra report.
#pragma once

#include <QDialog>
#include <QPicture>
#include <QVariant>

class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace Orbel::HelpLib {

class HelpAboutDialogImpl : public QDialog
{
    Q_OBJECT

public:
    HelpAboutDialogImpl(QWidget* parent, bool modal, bool downloadCopyright, bool showHomepage,
                        const QString& extraText);
    ~HelpAboutDialogImpl() override;

    // A null picture is ignored.
    void setPicture(const QPicture& picture);

    // The copyright file the dialog looks for in the folder: the one of the
    // language when it exists, else "Copyright.html".
    static QString copyrightFilePath(const QString& folder, const QString& languageCode);
    // Largest copyright file the dialog reads.
    static constexpr qint64 maxCopyrightFileBytes = 1024 * 1024;

    QTextBrowser* infoTextBrowser() const { return m_infoTextBrowser; }
    QTextBrowser* extraInfoBrowser() const { return m_extraInfoTB; }
    QLabel* infoTextLabel() const { return m_infoTextLabel; }
    QLabel* pictureLabel() const { return m_infoPixmapLabelTop; }
    QPushButton* okButton() const { return m_okPB; }

signals:
    void closingDialog();

public slots:
    void okClicked();
    void showHomePage();
    void infoAnchorClicked(const QUrl& url);
    void onCopyrightFileDownloaded(const QVariant& cookie, const QByteArray& data);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupForm();
    QString readCopyrightText(bool downloadCopyright) const;
    void showPicture();

    QPicture m_picture;
    QLabel* m_infoPixmapLabelTop = nullptr;
    QLabel* m_infoTextLabel = nullptr;
    QTextBrowser* m_infoTextBrowser = nullptr;
    QTextBrowser* m_extraInfoTB = nullptr;
    QPushButton* m_okPB = nullptr;
};

} // namespace Orbel::HelpLib
