// The form of the log window: a compact page (step line, progress bar, small
// action buttons) and a details page (message list, detail filter, action
// push buttons) in one stacked widget.
#pragma once

class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Orbel::UIUtil {

class LogWindowBase
{
public:
    // Builds the widgets into the form and sets its texts.
    void setupUi(QWidget* form);
    // The texts, translated in the context "LogWindowBase".
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout_3 = nullptr;
    QStackedWidget* logSW = nullptr;

    QWidget* page = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* logStepTL = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QProgressBar* logProgressBar = nullptr;
    QToolButton* showDetailsTB = nullptr;
    QToolButton* cancelTB = nullptr;
    QToolButton* retryTB = nullptr;
    QToolButton* hideTB = nullptr;
    QToolButton* logoutTB = nullptr;
    QToolButton* quitTB = nullptr;

    QWidget* page_2 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* logTextLabel = nullptr;
    QTextBrowser* logTB = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QLabel* logDetailTL = nullptr;
    QComboBox* logDetailCB = nullptr;
    QPushButton* retryPB = nullptr;
    QPushButton* cancelPB = nullptr;
    QPushButton* hidePB = nullptr;
    QPushButton* logoutPB = nullptr;
    QPushButton* quitPB = nullptr;
};

} // namespace Orbel::UIUtil
