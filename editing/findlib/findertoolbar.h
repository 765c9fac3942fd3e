#pragma once

#include "widgets/controls/toolbuttonmenu.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

namespace Orbel::FindLib {

// The program's search bar: a text field, a find button whose menu holds
// the search commands and options, a close button and a Stop button. It
// does not search: it emits the text and the search mode (bit 0 whole
// words, bit 1 case sensitive, bit 2 forward, bit 3 find all), and its
// owner searches.
class FinderToolBar : public QToolBar
{
    Q_OBJECT

public:
    // An icon size of 0 or less keeps the tool bar's own.
    FinderToolBar(QWidget* parent, const QString& title, bool showClose, int iconSize);
    ~FinderToolBar() override;

    // For owners that search by themselves.
    void hideFindNext();
    void hideFindPrevious();
    void showStopButton();
    void hideStopButton();

    QComboBox* field() const { return m_field; }
    UIUtil::ToolButtonMenu* findButton() const { return m_findButton; }
    QAction* findAllAction() const { return m_findAll; }
    QAction* findNextAction() const { return m_findNext; }
    QAction* findPreviousAction() const { return m_findPrevious; }
    QAction* clearAction() const { return m_clear; }
    QAction* caseAction() const { return m_case; }
    QAction* wholeWordsAction() const { return m_wholeWords; }
    QAction* stopButtonAction() const { return m_stopButton; }
    QAction* closeButtonAction() const { return m_closeButton; }

signals:
    void find(const QString& what, int how);
    void stop();
    void clear();

public slots:
    void onFindAllClicked();
    void onFindNextClicked();
    void onFindPreviousClicked();
    void onClearClicked();
    void onFindStopClicked();
    void findInCurrentDirection();
    void hideToolBar();
    void setFocus();
    void onStringsChanged(const QStringList& strings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(QAction* clicked, int mode);
    void moveFindShortcut(QAction* to, QAction* from, const char* disambiguation);

    QPointer<UIUtil::ToolButtonMenu> m_findButton;
    QPointer<QAction> m_findAll;
    QPointer<QAction> m_clear;
    QPointer<QComboBox> m_field;
    QPointer<QAction> m_findNext;
    QPointer<QAction> m_findPrevious;
    QPointer<QAction> m_case;
    QPointer<QAction> m_wholeWords;
    QPointer<QAction> m_stopButton;
    QPointer<QAction> m_closeButton;
};

} // namespace Orbel::FindLib
