/*
 * Builds pieces of a hyperlink form and hands them back as small structs of raw pointers, which a
 * form can copy into its own members. Ownership goes through Qt parents: the structs delete
 * nothing, and a piece lives as long as the widget it was put into. The two page functions create
 * their field and leave the rest to one template. No text is set while building; retranslate does
 * that and can run again whenever the language changes.
 */
#include "widgets/dialogs/hyperlinkformparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStackedWidget>

#include <utility>

namespace Ui::HyperlinkFormParts {

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

QRadioButton* makeRadio(QWidget* parent, const char* name)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The group box gets a parent but no place in a layout, so the caller still has to add it to one.
// The buttons are children of the group box, and Qt keeps radio buttons of one parent exclusive,
// so checking one unchecks the others.
KindButtons addKindButtons(QWidget* parent, const char* layoutName)
{
    KindButtons parts;
    parts.group = new QGroupBox(parent);
    parts.group->setObjectName(QStringLiteral("hyperlinkTypeBG"));
    parts.layout = new QHBoxLayout(parts.group);
    parts.layout->setObjectName(QString::fromLatin1(layoutName));
    // Each pair holds the address of a field in parts and the object name for its button, so one
    // loop fills the five fields. The order of the list is the order in the row.
    for (auto [button, name] : { std::pair{ &parts.file, "fileTypeRB" }, std::pair{ &parts.web, "webTypeRB" },
                                 std::pair{ &parts.mail, "mailTypeRB" }, std::pair{ &parts.idea, "ideaTypeRB" },
                                 std::pair{ &parts.other, "otherTypeRB" } }) {
        *button = makeRadio(parts.group, name);
        parts.layout->addWidget(*button);
    }
    return parts;
}

QPushButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

namespace {

// A page of the stack with a label and its buddy field beside it.
template <typename Page, typename Field>
Page addFieldPage(QStackedWidget* stack, const char* pageName, const char* layoutName, const char* labelName,
                  Field* field, bool roomBelow)
{
    // Page must have the members page, layout and label, which LinePage and ComboPage share. The
    // member for the field itself stays null here and is set by the caller.
    Page parts;
    parts.page = new QWidget();
    parts.page->setObjectName(QString::fromLatin1(pageName));
    parts.layout = new QGridLayout(parts.page);
    parts.layout->setObjectName(QString::fromLatin1(layoutName));
    parts.label = makeLabel(parts.page, labelName);
    parts.layout->addWidget(parts.label, 0, 0);
    // The field arrives without a parent; from here on the page deletes it.
    field->setParent(parts.page);
    parts.layout->addWidget(field, 0, 1);
    // The buddy makes the ampersand in the label's text work: its shortcut moves the focus to the
    // field.
    parts.label->setBuddy(field);
    // The expanding spacer in row 1 takes the spare height, which keeps label and field at the top
    // of the page.
    if (roomBelow)
        parts.layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    // The stack becomes the parent of the page, which had none until now. Pages are appended, so
    // the order of the calls decides each page's index.
    stack->addWidget(parts.page);
    return parts;
}

} // namespace

LinePage addLinePage(QStackedWidget* stack, const char* pageName, const char* layoutName, const char* labelName,
                     const char* editName, bool roomBelow)
{
    auto* edit = new QLineEdit();
    edit->setObjectName(QString::fromLatin1(editName));
    LinePage parts = addFieldPage<LinePage>(stack, pageName, layoutName, labelName, edit, roomBelow);
    parts.edit = edit;
    return parts;
}

ComboPage addComboPage(QStackedWidget* stack, const char* pageName, const char* layoutName, const char* labelName,
                       const char* comboName, bool roomBelow)
{
    auto* combo = new QComboBox();
    combo->setObjectName(QString::fromLatin1(comboName));
    // A combo box does not expand sideways by default as a line edit does, so the policy is set
    // here to let it take the spare width.
    combo->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    ComboPage parts = addFieldPage<ComboPage>(stack, pageName, layoutName, labelName, combo, roomBelow);
    parts.combo = combo;
    return parts;
}

// Every pointer in parts is used without a null check, and Texts gives its members no default, so
// the caller must set them all.
void retranslate(const char* context, const Texts& parts)
{
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    parts.fileType->setText(tr("&File"));
    // The shortcut has to follow setText, which replaces a button's shortcut with the one its
    // text's ampersand gives. The other buttons below keep the same order.
    parts.fileType->setShortcut(QKeySequence(tr("Alt+F")));
    parts.webType->setText(tr("&Web"));
    parts.webType->setShortcut(QKeySequence(tr("Alt+W")));
    parts.mailType->setText(tr("&Mail"));
    parts.mailType->setShortcut(QKeySequence(tr("Alt+M")));
    parts.ideaType->setText(tr("&Idea"));
    parts.ideaType->setShortcut(QKeySequence(tr("Alt+I")));
    parts.otherType->setText(tr("&Other"));
    parts.otherType->setShortcut(QKeySequence(tr("Alt+O")));
    parts.fileLabel->setText(tr("File&name:"));
    parts.fileContained->setText(tr("Document &contains the file"));
    parts.fileContained->setShortcut(QKeySequence(tr("Alt+C")));
    parts.saveFile->setText(tr("&Save..."));
    parts.saveFile->setShortcut(QKeySequence(tr("Alt+S")));
    parts.browseFile->setText(tr("&Browse..."));
    parts.browseFile->setShortcut(QKeySequence(tr("Alt+B")));
    parts.addressLabel->setText(tr("&Address:"));
    parts.mailLabel->setText(tr("&E-mail address:"));
    parts.urlLabel->setText(tr("&URL:"));
    parts.ideaLabel->setText(tr("&Idea:"));
}

} // namespace Ui::HyperlinkFormParts
