// The embedded editor of one hyperlink: title, picture and body text of the
// link, the kind of link (file, web, mail, other address, or another idea)
// with a page per kind, browsing for a file, keeping a file inside the
// document, saving it out again and opening the link.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <memory>

class QCloseEvent;
class QEvent;
class QFont;

namespace Ui {
class HyperlinkEditWidgetBase;
}

namespace Orbel::OrbelUtil {

// Abstract: the owner, a subclass, binds it to a link by implementing the
// owner operations, and reports each stored change back through the
// handle... slots before the store operation returns. The widget keeps no
// copy of the link: every field is filled from the owner, and every edit is
// written to the owner at once or by setSafe().
class HyperlinkEditWidget : public QWidget
{
    Q_OBJECT

public:
    // showTitle: the title field is used (and is the focus proxy);
    // ideaLinksAllowed: links to ideas are offered; fileContainable: the
    // controls for keeping a file inside the document are offered;
    // showTypes: the kind buttons are shown.
    HyperlinkEditWidget(bool showTitle, bool ideaLinksAllowed, bool fileContainable, bool showTypes,
                        QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~HyperlinkEditWidget() override;

    // Fills every field from the owner and chooses the page of the link's
    // kind; the owner calls it once after construction.
    void init();
    // The body text and the link fields.
    void setTextFont(const QFont& font);
    void setTitleFont(const QFont& font);

    const Ui::HyperlinkEditWidgetBase& form() const { return *m_form; }
    bool showTitle() const { return m_showTitle; }
    bool ideaLinksAllowed() const { return m_ideaLinksAllowed; }

    // The owner operations.
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() = 0;
    // The picture beside the title; may be null.
    virtual QImage image() = 0;
    // The body text under the title, as HTML.
    virtual QString text() = 0;
    virtual void setUrl(const QUrl& url) = 0;
    virtual QUrl url() = 0;
    virtual void setFileContained(bool contained) = 0;
    virtual bool fileContained() = 0;
    // Whether files may be kept inside the document at all.
    virtual bool fileCanBeContained() = 0;
    virtual bool isLocked() = 0;
    virtual void setFileBlob(const QByteArray& bytes) = 0;
    virtual QByteArray fileBlob() = 0;
    // Where browsing starts when the file field is empty.
    virtual QString defaultFolder() = 0;
    // The document's file, against which relative paths resolve; empty
    // when it has none.
    virtual QString documentPath() = 0;
    // The ideas a link may point to: id to display text.
    virtual QMap<QUuid, QString> ideaTargets() = 0;
    // Opens the link (asking first before anything runs).
    virtual void launch() = 0;

public slots:
    void fileTypeRBPressed();
    void webTypeRBPressed();
    void mailTypeRBPressed();
    void otherTypeRBPressed();
    void ideaTypeRBPressed();
    void browseClicked();
    void launchClicked();
    void fileContainedClicked();
    void saveClicked();
    void ideaActivated(int index);
    void fileNameLEFinished();
    void titleLEFinished();
    // Yes to the question whether to load the file: the data is the
    // QFileInfo of the file the question named.
    void doLoadFile(const QVariant& data);
    void dontLoadFile();
    void handleIsLockedChanged(const QUuid& id, bool locked);
    void handleTitleChanged(const QUuid& id, const QString& title);
    void handleImageChanged(const QUuid& id, const QImage& image);
    void handleTextChanged(const QString& text);
    void handleUrlChanged(const QUrl& url);
    void handleFileContainedChanged(bool contained);
    void handleFileCanBeContainedChanged(bool containable);
    void handleIdeasChanged();
    // Writes every field to the owner: title, link, contained flag.
    void setSafe();

protected:
    // A double-click in a link field (but the Other page's) opens the link.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void updateLinkFields();
    void commitLink();
    void resetLink();
    void showPage(int page);
    void showBody(const QString& html);
    // A file path from the owner's link, resolved against the document.
    QString resolvedPath(const QString& path);

    std::unique_ptr<Ui::HyperlinkEditWidgetBase> m_form;
    bool m_showTitle;
    bool m_ideaLinksAllowed;
    QMap<QUuid, QString> m_ideaList;
};

} // namespace Orbel::OrbelUtil
