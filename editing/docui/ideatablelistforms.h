// The forms of the bibliography and table-of-contents views, written out by
// hand in the shape a form generator gives. Form texts translate in the
// context of each form's own name.
#pragma once

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace Ui {

class IdeaBibViewBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* titleTL = nullptr;
    QLineEdit* titleLE = nullptr;
    QTableView* bibRefsTV = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class IdeaTOCViewBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* titleTL = nullptr;
    QLineEdit* titleLE = nullptr;
    QTableView* tableOfContentsTV = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* closePB = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

} // namespace Ui
