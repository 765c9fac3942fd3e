/*
 * Builds the converter's widgets and gives them their texts. setupUi creates them once, top to
 * bottom, storing the pointers in the public members, and ends by calling retranslateUi, which
 * sets only texts and shortcuts and needs the widgets to be there. The members own nothing: Qt's
 * parent links make the dialog delete the widgets, so the pointers are good for as long as it
 * lives. The format list is left empty and the help button hidden for the code using the form to
 * deal with.
 */
#include "docmanager/batchconvertdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Hands back the same pointer with its own type, so that a widget can be created, named and stored
// in one expression.
template<typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The context is part of the key under which a translation is found; changing it would lose the
// existing translations of these texts.
QString translate(const char* text)
{
    return QCoreApplication::translate("BatchConvertDialogBase", text);
}

} // namespace

// Meant to be called once for a dialog that has no layout yet, as a widget takes only one.
void BatchConvertDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("BatchConvertDialogBase"));
    mainLayout = named(new QVBoxLayout(dialog), "mainLayout");
    textLabel8 = named(new QLabel(dialog), "textLabel8");
    mainLayout->addWidget(textLabel8);
    line = named(new QFrame(dialog), "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainLayout->addWidget(line);

    scrollArea = named(new QScrollArea(dialog), "scrollArea");
    // Lets the contents grow with the visible area, so that the folder fields widen along with the
    // dialog.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Made without a parent; the scroll area takes it over in setWidget further down.
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    auto* contents = new QVBoxLayout(scrollAreaWidgetContents);

    // The pointers are taken by reference because the lambda fills the form's members through
    // them. It serves both folder rows, which differ only in names and in where they are placed.
    auto folderRow = [&](QLabel*& label, const char* labelName, QLineEdit*& edit, const char* editName,
                         QPushButton*& browse, const char* browseName) {
        auto* row = new QHBoxLayout();
        label = named(new QLabel(scrollAreaWidgetContents), labelName);
        edit = named(new QLineEdit(scrollAreaWidgetContents), editName);
        browse = named(new QPushButton(scrollAreaWidgetContents), browseName);
        // Makes the letter marked in the label's text move the focus to the field beside it.
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit, 1);
        row->addWidget(browse);
        contents->addLayout(row);
    };
    folderRow(textLabel6, "textLabel6", inputFolderLE, "inputFolderLE", browseInputFolderPB, "browseInputFolderPB");
    // Boxes start checked, so a run covers sub-folders and every kind unless something unchecks
    // them. The order of the calls below is the order on the screen.
    auto check = [&](const char* name) {
        auto* box = named(new QCheckBox(scrollAreaWidgetContents), name);
        box->setChecked(true);
        contents->addWidget(box);
        return box;
    };
    includeSubFoldersCB = check("includeSubFoldersCB");
    orbelspaceCB = check("orbelspaceCB");
    inspirationCB = check("inspirationCB");
    mindViewCB = check("mindViewCB");
    mindGeniusCB = check("mindGeniusCB");
    mindManagerCB = check("mindManagerCB");
    folderRow(textLabel7, "textLabel7", outputFolderLE, "outputFolderLE", browseOutputFolderPB,
              "browseOutputFolderPB");
    // Laid out by hand because this row has a list in place of a field and no browse button.
    auto* formatRow = new QHBoxLayout();
    label = named(new QLabel(scrollAreaWidgetContents), "label");
    outputFormatCB = named(new QComboBox(scrollAreaWidgetContents), "outputFormatCB");
    label->setBuddy(outputFormatCB);
    formatRow->addWidget(label);
    formatRow->addWidget(outputFormatCB, 1);
    contents->addLayout(formatRow);
    // Takes up spare height below the rows, which would otherwise be spread between them.
    contents->addStretch();
    // Comes after the contents have their layout: QScrollArea does not show a widget whose layout
    // is added later.
    scrollArea->setWidget(scrollAreaWidgetContents);
    // The stretch of 1 gives extra height to the scroll area and leaves the heading and the
    // buttons at their own size.
    mainLayout->addWidget(scrollArea, 1);

    auto* buttons = new QHBoxLayout();
    buttonHelp = named(new QPushButton(dialog), "buttonHelp");
    buttonHelp->setVisible(false);
    buttonGoOrCancel = named(new QPushButton(dialog), "buttonGoOrCancel");
    // Enter in one of the folder fields starts the run through this button.
    buttonGoOrCancel->setDefault(true);
    buttonCancelOrGo = named(new QPushButton(dialog), "buttonCancelOrGo");
    buttons->addWidget(buttonHelp);
    buttons->addStretch();
    buttons->addWidget(buttonGoOrCancel);
    buttons->addWidget(buttonCancelOrGo);
    mainLayout->addLayout(buttons);

    // Has to stay last, since it uses the widgets without testing for null.
    retranslateUi(dialog);
}

// Creates nothing, so it can be called again after a change of language.
void BatchConvertDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(translate("Idea Map Document Importer"));
    textLabel8->setText(translate("<b>Idea map document converter</b>"));
    textLabel6->setText(translate("&Input folder:"));
    browseInputFolderPB->setText(translate("&Browse..."));
    // Shortcuts are set after the text because setText replaces a button's shortcut with the one
    // marked by "&" in the text, or clears it. They go through translate too, so a language can
    // choose its own keys.
    browseInputFolderPB->setShortcut(QKeySequence(translate("Alt+B")));
    includeSubFoldersCB->setText(translate("In&clude sub-folders"));
    includeSubFoldersCB->setShortcut(QKeySequence(translate("Alt+C")));
    orbelspaceCB->setText(translate("&Conflora, Textorum etc files (*.vlod, *.vlot, *.trd, *.trt, obk,*.obq)"));
    orbelspaceCB->setShortcut(QKeySequence(translate("Alt+S")));
    inspirationCB->setText(
        translate("I&nspiration files (*.isf, *.ist) (Inspiration is a trademark of Diagramming Apps, LLC)"));
    inspirationCB->setShortcut(QKeySequence(translate("Alt+N")));
    // No shortcut is set for this box and the next, so the marked letters count: Alt+V here and
    // Alt+G there.
    mindViewCB->setText(translate("Mind&View Files (*.mvdx) (MindView is a trademark of MatchWare A/S.)"));
    mindGeniusCB->setText(translate("Mind&Genius Files (*.mgmx) (MindGenius is a trademark of MindGenius Ltd.)"));
    // With no marked letter in the text, this box has no shortcut.
    mindManagerCB->setText(translate("MindManager Files (*.mmap) (MindManager is trademark of MindJet LLC)"));
    textLabel7->setText(translate("&Output folder:"));
    browseOutputFolderPB->setText(translate("&Browse..."));
    browseOutputFolderPB->setShortcut(QKeySequence(translate("Alt+B")));
    label->setText(translate("Output &format:"));
    buttonHelp->setText(translate("&Help"));
    buttonHelp->setShortcut(QKeySequence(translate("Alt+H")));
    buttonGoOrCancel->setText(translate("G&o!"));
    buttonGoOrCancel->setShortcut(QKeySequence(translate("Alt+O")));
    buttonCancelOrGo->setText(translate("&Cancel"));
    buttonCancelOrGo->setShortcut(QKeySequence(translate("Alt+C")));
}

} // namespace Ui
