#pragma once

#include "app/docview/docview.h"
#include "windows/presentation/presentationview.h"

#include <QFrame>
#include <QImage>
#include <QPicture>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUuid>

class QAbstractScrollArea;
class QMenu;

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::DocWindowMan {

// The base of every view a document window shows in its splitter (the
// idea-map view "mmview" and the text view "tview"). It knows its window's
// container, follows whether it is the window's active view (a framed view
// looks pressed in while active), tells the window when the focus enters or
// leaves it, and declares what the window and the managers ask of a view.
// A view that presents overrides the presentation answers; the defaults
// offer nothing to present and step nowhere.
class DocViewFrame : public QFrame, public DocMan::DocView, public PresentationMan::PresentationView
{
    Q_OBJECT

public:
    // The name is the key the window tells its views apart by.
    DocViewFrame(QWidget* parent, const char* name, Qt::WindowFlags flags, QObject* owner, bool framed);
    ~DocViewFrame() override;

    virtual void initConnections();
    virtual void onWindowCreated();
    virtual void onWindowShown();
    virtual void onWindowClosing();
    virtual bool isActive() const;
    virtual void setActive(bool active);
    // Within the bound, aspect kept; an empty bound: as large as the view
    // draws it.
    virtual QImage image(const QSize& bound);
    virtual bool hasImage() const;
    virtual QPicture picture(bool flag);
    virtual bool hasPicture() const;
    virtual QString exportText();
    virtual bool hasExportText() const;
    // Commits and closes open in-place editors.
    virtual void closeEditors() = 0;
    // Lets go of the shown document before the window goes.
    virtual void disconnectDocument() = 0;
    virtual bool acceptsInput() const = 0;
    // The scroll area whose bars and frame follow full screen; may be none.
    virtual QAbstractScrollArea* scrollArea() const = 0;
    // Translated display name ("Ideamap View", "Text View").
    virtual QString viewName() const = 0;
    virtual QPixmap viewPixmap() const = 0;
    // Asked before the window changes the view shares.
    virtual bool allowsSplitChange() const = 0;
    virtual double setScaleFactor(double factor) = 0;

    // Presentation.
    bool canPresent() const override { return true; }
    bool isReadyToPresent() const override { return false; }
    bool preparePresentation(Document::PresentationStyle*) override { return false; }
    bool beginPresentation() override { return true; }
    bool endPresentation() override { return true; }
    bool rewindPresentation() override { return false; }
    bool nextStep() override { return false; }
    bool previousStep() override { return false; }
    void zoomIn() override {}
    void zoomOut() override {}

    // Passes this frame and the menu to the window commands' context-menu
    // hook; nothing without an owner.
    void addWindowMenuEntries(QMenu* menu, bool flag);
    void emitLogMessage(int flags, const QString& text);

    QObject* ownerContainer() const { return m_owner.data(); }
    bool isFramed() const { return m_framed; }
    QUuid frameId() const { return m_id; }

signals:
    void logMessage(int flags, const QString& text);
    void hasNewDocument();
    void stateChanged();
    void activated(QObject* frame);
    void deactivated(QObject* frame);

public slots:
    virtual void refresh(bool visible);
    virtual void reload();
    // Puts the whole image() on the clipboard.
    virtual void copyImageToClipboard();
    virtual void reset();
    // setActive(true), then activated(this), every time.
    virtual void onDocViewFrameActivated();
    virtual void onDocViewFrameDeactivated();

private:
    QPointer<QObject> m_owner;
    bool m_active = false;
    bool m_framed;
    QUuid m_id;
};

// Makes one kind of view for a window. The idea-map view manager registers
// under "mmview", the text view manager under "tview".
class DocViewFrameCreator
{
public:
    virtual ~DocViewFrameCreator();
    // The caller owns the frame (the window puts it into its splitter).
    virtual DocViewFrame* createFrame(QWidget* parent, const char* name, Qt::WindowFlags flags, QObject* container,
                                      DocLib::Doc* const& document, int layer) = 0;
};

} // namespace Orbel::DocWindowMan
