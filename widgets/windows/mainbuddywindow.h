#pragma once

#include <QMainWindow>
#include <QPointer>

namespace Orbel::OrbelWidgets {

// A top-level window paired with another that takes turns with it in the
// same place: showing one hides the other in its state and place, and
// hiding one (not by minimising or closing) brings the other back.
class MainBuddyWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainBuddyWindow(QWidget* parent, Qt::WindowFlags flags);
    ~MainBuddyWindow() override;

    // Pairs both ways and mirrors this window's title to the buddy. Null
    // unpairs this side.
    void setBuddy(MainBuddyWindow* buddy);
    MainBuddyWindow* buddy() const { return m_buddy; }
    bool isClosing() const { return m_closing; }

public slots:
    // Takes the title when it differs, which ends the mirroring between two
    // buddies.
    virtual void handleWindowTitleChanged(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<MainBuddyWindow> m_buddy;
    QMetaObject::Connection m_titleConnection;
    bool m_closing = false;
};

} // namespace Orbel::OrbelWidgets
