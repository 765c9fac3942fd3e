/*
 * Edits a document's table style on a private working copy, m_style, and writes it back when the
 * page is stored. Loading copies the document's style into m_style and fills the controls from it.
 * Changes to a table set go into m_style at once, while the macros, the common numbering and the
 * default set name stay in their controls until updateStyleFromControls() collects them. m_current
 * is the index of the set shown in the fields, or -1 for none, and the edit handlers do nothing
 * while it is -1. Code that fills the set fields blocks their signals first, so that filling is
 * not taken for editing.
 */
#include "tables/settings/tablestylesettingsdialog.h"

#include "core/util/numberstyle.h"
#include "media/icons/icondatabase.h"
#include "model/document/documentobj.h"
#include "model/settings/documentsettings.h"
#include "model/style/tableset.h"
#include "model/style/tablestyle.h"
#include "widgets/dialogs/longmessagedialog.h"
#include "widgets/dialogs/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace Orbel::TableStyleSettingsUI {

using Orbel::Document::TableSet;
using Orbel::Document::TableStyle;

namespace {

// Gives an empty icon when there is no icon database, so the buttons still work without a picture.
QIcon namedIcon(const char* name)
{
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QIcon();
    return Orbel::IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

void fillNumberStyles(QComboBox* combo)
{
    // Each entry carries its style value as item data. Later code finds and reads styles by that
    // data and not by row, so the order of the list does not affect what is stored.
    for (const Orbel::Util::NumberStyle style : Orbel::Util::numberStyleList())
        combo->addItem(Orbel::Util::numberStyleDisplayName(style), style);
}

QString setListText(const TableSet& set)
{
    // Both texts go in with one arg() call, so a "%2" typed into a name is not taken for the place
    // of the description. A set "Plate" described as "Photos" reads "Plate (Photos)".
    return QStringLiteral("%1 (%2)").arg(set.name(), set.description());
}

} // namespace

TableStyleSettingsDialog::TableStyleSettingsDialog(Orbel::Document::DocumentObj* document,
                                                   Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent,
                                                   Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , SettingsSubDialog(document, host)
{
    // Creates the widgets, so it has to come before anything that uses them.
    setupUi(this);
    newTableSetTB->setIcon(namedIcon("plus"));
    deleteTableSetTB->setIcon(namedIcon("minus"));
    m_style = new TableStyle(this);
    // The combos are filled before updateControlsFromStyle() looks styles up in them, as a search
    // in an empty combo finds nothing. They are also filled before the connections are made,
    // because adding the first entry changes the current index and would call the numbering
    // handler.
    fillNumberStyles(tableReferencesNumberingSchemeCB);
    fillNumberStyles(tableSetNumberingSchemeCB);

    connect(inTextDirectTableReferenceMacroHelpPB, &QPushButton::clicked, this,
            &TableStyleSettingsDialog::inTextDirectTableReferenceMacroHelpClicked);
    connect(inTextIndirectTableReferenceMacroHelpPB, &QPushButton::clicked, this,
            &TableStyleSettingsDialog::inTextIndirectTableReferenceMacroHelpClicked);
    connect(inListTableReferenceMacroHelpPB, &QPushButton::clicked, this,
            &TableStyleSettingsDialog::inListTableReferenceMacroHelpClicked);
    connect(inTextConcatHelpPB, &QPushButton::clicked, this, &TableStyleSettingsDialog::inTextConcatHelpClicked);
    connect(inTextLastConcatHelpPB, &QPushButton::clicked, this, &TableStyleSettingsDialog::inTextLastConcatHelpClicked);
    connect(inCaptionMacroHelpPB, &QPushButton::clicked, this, &TableStyleSettingsDialog::inCaptionMacroHelpClicked);
    connect(inCaptionEmptyMacroHelpPB, &QPushButton::clicked, this,
            &TableStyleSettingsDialog::inCaptionEmptyMacroHelpClicked);
    // clicked is sent for the user's clicks and not for setChecked(), so loading a style does not
    // run this handler.
    connect(tableSetsHaveTheSameNumberingSchemeCB, &QCheckBox::clicked, this,
            &TableStyleSettingsDialog::tableSetsHaveTheSameNumberingSchemeClicked);
    connect(newTableSetTB, &QToolButton::clicked, this, &TableStyleSettingsDialog::newTableSetClicked);
    connect(deleteTableSetTB, &QToolButton::clicked, this, &TableStyleSettingsDialog::deleteTableSetClicked);
    connect(tableSetsLW, &QListWidget::itemClicked, this, &TableStyleSettingsDialog::tableSetActivated);
    // textEdited is sent when the user types but not when setText() is called, unlike textChanged.
    connect(tableSetNameLE, &QLineEdit::textEdited, this, &TableStyleSettingsDialog::handleTableSetNameChanged);
    connect(tableSetDescriptionLE, &QLineEdit::textEdited, this,
            &TableStyleSettingsDialog::handleTableSetDescriptionChanged);
    connect(tableSetInTitleLE, &QLineEdit::textEdited, this, &TableStyleSettingsDialog::handleTableSetInTitleChanged);
    connect(tableSetInTextBeginningOfSentenceSingularLE, &QLineEdit::textEdited, this,
            &TableStyleSettingsDialog::handleTableSetInTextBeginningOfSentenceSingularChanged);
    connect(tableSetInTextBeginningOfSentencePluralLE, &QLineEdit::textEdited, this,
            &TableStyleSettingsDialog::handleTableSetInTextBeginningOfSentencePluralChanged);
    connect(tableSetInTextInSentenceSingularLE, &QLineEdit::textEdited, this,
            &TableStyleSettingsDialog::handleTableSetInTextSentenceSingularChanged);
    connect(tableSetInTextInSentencePluralLE, &QLineEdit::textEdited, this,
            &TableStyleSettingsDialog::handleTableSetInTextSentencePluralChanged);
    connect(tableSetInListLE, &QLineEdit::textEdited, this, &TableStyleSettingsDialog::handleTableSetInListChanged);
    // currentIndexChanged is also sent when code changes the row. That is why
    // clearTableSetFields() and showTableSet() block signals.
    connect(tableSetNumberingSchemeCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TableStyleSettingsDialog::handleTableSetNumberingSchemeChanged);

    // With no document style the working copy keeps the values a new TableStyle starts with.
    if (const TableStyle* style = documentStyle())
        m_style->copyFrom(style);
    updateControlsFromStyle();
    m_current = -1;
    deleteTableSetTB->setEnabled(false);
}

TableStyleSettingsDialog::~TableStyleSettingsDialog() = default;

// Returns null when the document, its settings or its table style is absent, so callers must test
// the result. It is looked up anew each time and not kept.
TableStyle* TableStyleSettingsDialog::documentStyle() const
{
    if (!document())
        return nullptr;
    const Orbel::Document::DocumentSettings* settings = document()->documentSettings();
    return settings ? settings->tableStyle() : nullptr;
}

QString TableStyleSettingsDialog::helpPage() const
{
    // The page name goes through tr() so that a translation can name a page in its own language;
    // the second text is a note for translators.
    return tr("tablestyle_settings.html", "the html page to be shown for table style settings");
}

// --- Loading and storing -----------------------------------------------------------------------

void TableStyleSettingsDialog::loadFrom(const Orbel::Document::DocumentSettings& settings)
{
    // Settings without a table style leave both the working copy and the controls as they are.
    if (const TableStyle* style = settings.tableStyle()) {
        m_style->copyFrom(style);
        updateControlsFromStyle();
    }
}

void TableStyleSettingsDialog::load()
{
    if (const TableStyle* style = documentStyle())
        m_style->copyFrom(style);
    // Runs even when there is no document style. The controls then go back to what m_style holds:
    // macro texts not yet collected are dropped, while table set edits, already in m_style, stay.
    updateControlsFromStyle();
}

void TableStyleSettingsDialog::storeTo(Orbel::Document::DocumentSettings& settings)
{
    // The controls are read only when there is a style to receive them.
    if (TableStyle* style = settings.tableStyle()) {
        updateStyleFromControls();
        style->copyFrom(m_style);
    }
}

void TableStyleSettingsDialog::store()
{
    // Unlike storeTo(), this collects the controls first, so m_style is up to date even if there
    // is no document style to copy it to.
    updateStyleFromControls();
    if (TableStyle* style = documentStyle())
        style->copyFrom(m_style);
}

namespace {

// Puts each macro field at the index of its string id, so that loading and storing share one
// mapping. Callers pass an uninitialised array and then use entries 0 to 6, so every one of the
// seven must be set here. The returned pointer is the same array.
QLineEdit* const* macroEdits(const Ui::TableStyleSettingsDialogBase& form, QLineEdit* (&edits)[7])
{
    edits[TableStyle::InTextDirectMacro] = form.inTextDirectTableReferenceMacroLE;
    edits[TableStyle::InTextIndirectMacro] = form.inTextIndirectTableReferenceMacroLE;
    edits[TableStyle::InCaptionMacro] = form.inCaptionMacroLE;
    edits[TableStyle::InCaptionEmptyMacro] = form.inCaptionEmptyMacroLE;
    edits[TableStyle::InListMacro] = form.inListTableReferenceMacroLE;
    edits[TableStyle::InTextConcat] = form.inTextConcatLE;
    edits[TableStyle::InTextLastConcat] = form.inTextLastConcatLE;
    return edits;
}

} // namespace

void TableStyleSettingsDialog::updateControlsFromStyle()
{
    QLineEdit* edits[7];
    macroEdits(*this, edits);
    // setText() does not send textEdited, so filling the fields starts no edit handler.
    for (int id = 0; id < 7; ++id)
        edits[id]->setText(m_style->styleString(id));
    const bool same = m_style->sameNumberStyles();
    tableSetsHaveTheSameNumberingSchemeCB->setChecked(same);
    // Just one of the two numbering combos is enabled: the common one when all sets share a
    // scheme, the one for the shown set otherwise.
    tableReferencesNumberingSchemeCB->setEnabled(same);
    tableSetNumberingSchemeCB->setEnabled(!same);
    // findData() gives -1 for a style that is not in the list, which leaves the combo with no
    // current row.
    tableReferencesNumberingSchemeCB->setCurrentIndex(tableReferencesNumberingSchemeCB->findData(m_style->numberStyle()));
    // The list is rebuilt from the new style, and the shown set is then dropped, because an old
    // m_current could now point to a different set or past the end.
    fillTableSetList();
    clearTableSetFields();
    fillDefaultTableSetCombo();
}

// Collects what the edit handlers do not write themselves. The fields of the shown table set are
// not read here, as each edit has already put them into m_style.
void TableStyleSettingsDialog::updateStyleFromControls()
{
    QLineEdit* edits[7];
    macroEdits(*this, edits);
    // Visits each id from 0 to 6 once, though not in number order.
    for (const int id : { 0, 1, 4, 5, 6, 2, 3 })
        m_style->setString(TableStyle::TableStyleStringId(id), edits[id]->text());
    m_style->setSameNumberStyles(tableSetsHaveTheSameNumberingSchemeCB->isChecked());
    m_style->setNumberStyle(tableReferencesNumberingSchemeCB->currentData().toInt());
    // The default set is kept by name and not by index, so renaming or deleting a set has to
    // update it.
    m_style->setDefaultTableSetName(defaultTableSetNameCB->currentText());
}

// --- The table-set list ------------------------------------------------------------------------

QList<QWidget*> TableStyleSettingsDialog::tableSetControls() const
{
    // The fields that belong to the shown set. clearTableSetFields() and showTableSet() block
    // signals on exactly these widgets, so a new field with a handler that code can trigger must
    // be added here.
    return { tableSetNameLE,
             tableSetDescriptionLE,
             tableSetInTitleLE,
             tableSetInTextBeginningOfSentenceSingularLE,
             tableSetInTextBeginningOfSentencePluralLE,
             tableSetInTextInSentenceSingularLE,
             tableSetInTextInSentencePluralLE,
             tableSetInListLE,
             tableSetNumberingSchemeCB };
}

void TableStyleSettingsDialog::fillTableSetList()
{
    // clear() deletes the items, so an item pointer obtained earlier must not be used after this
    // call.
    tableSetsLW->clear();
    const QList<TableSet> sets = m_style->tableSets();
    for (int i = 0; i < sets.size(); ++i) {
        // Giving the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(setListText(sets.at(i)), tableSetsLW);
        // The stored index is right only while the order of the sets stays the same, so adding or
        // deleting a set must be followed by a refill.
        item->setData(Qt::UserRole, i);
    }
}

void TableStyleSettingsDialog::updateTableSetListItem()
{
    // Relies on a row having the same number as its set, since fillTableSetList() adds the items
    // in set order. item() returns null for a row that does not exist, such as -1.
    if (QListWidgetItem* item = tableSetsLW->item(m_current))
        item->setText(setListText(m_style->tableSet(m_current)));
}

void TableStyleSettingsDialog::fillDefaultTableSetCombo()
{
    defaultTableSetNameCB->clear();
    defaultTableSetNameCB->addItems(m_style->styleSetNames());
    // Upper and lower case count: a default of "plate" does not select "Plate".
    const int found = defaultTableSetNameCB->findText(m_style->defaultTableSetName(),
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With no match the combo keeps the row that adding the names left current.
    if (found >= 0)
        defaultTableSetNameCB->setCurrentIndex(found);
}

void TableStyleSettingsDialog::clearTableSetFields()
{
    // The blockers last until the method returns and then restore the signals. Without them,
    // setting the combo to row 0 while m_current still names a set would run the numbering handler
    // and write the first style into that set.
    std::vector<QSignalBlocker> blockers;
    for (QWidget* control : tableSetControls())
        blockers.emplace_back(control);
    for (QWidget* control : tableSetControls()) {
        // The cast gives null for the numbering combo, which is reset separately below.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->clear();
    }
    tableSetNumberingSchemeCB->setCurrentIndex(0);
    m_current = -1;
    deleteTableSetTB->setEnabled(false);
}

void TableStyleSettingsDialog::showTableSet(int index)
{
    // A bad index changes nothing, so the fields and m_current keep their state.
    if (index < 0 || index >= m_style->tableSets().size())
        return;
    // m_current already names the new set when the combo changes below, so an unblocked signal
    // would write to that set while it is merely being shown.
    std::vector<QSignalBlocker> blockers;
    for (QWidget* control : tableSetControls())
        blockers.emplace_back(control);
    m_current = index;
    deleteTableSetTB->setEnabled(true);
    const TableSet set = m_style->tableSet(index);
    tableSetNameLE->setText(set.name());
    tableSetDescriptionLE->setText(set.description());
    // The numbers 0 to 5 must match those the edit handlers pass to setShownSetString(). The
    // plural form within a sentence, for example, is string 4 in both places.
    tableSetInTitleLE->setText(set.string(0));
    tableSetInTextBeginningOfSentenceSingularLE->setText(set.string(1));
    tableSetInTextBeginningOfSentencePluralLE->setText(set.string(2));
    tableSetInTextInSentenceSingularLE->setText(set.string(3));
    tableSetInTextInSentencePluralLE->setText(set.string(4));
    tableSetInListLE->setText(set.string(5));
    tableSetNumberingSchemeCB->setCurrentIndex(tableSetNumberingSchemeCB->findData(set.numberStyle()));
}

void TableStyleSettingsDialog::tableSetActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    // Clearing first means that an index showTableSet() refuses leaves empty fields and not those
    // of the set shown before.
    clearTableSetFields();
    m_current = item->data(Qt::UserRole).toInt();
    deleteTableSetTB->setEnabled(m_current != -1);
    showTableSet(m_current);
    item->setSelected(true);
}

// --- Edits of the shown set ----------------------------------------------------------------------

void TableStyleSettingsDialog::handleTableSetNameChanged(const QString& text)
{
    if (m_current == -1)
        return;
    TableSet set = m_style->tableSet(m_current);
    // The old name is kept because the default set is known by name, and after the change it could
    // no longer be compared.
    const QString oldName = set.name();
    set.setName(text);
    // set is a local copy, so a change has no effect on the style until it is put back.
    m_style->setTableSet(m_current, set);
    updateTableSetListItem();
    // The default follows a rename with each keystroke: if "Figure" is the default and an "s" is
    // typed, the default becomes "Figures".
    if (oldName == m_style->defaultTableSetName())
        m_style->setDefaultTableSetName(text);
    // The combo lists the sets by name, so it is rebuilt to show the new one and selects the
    // default held in m_style.
    fillDefaultTableSetCombo();
}

void TableStyleSettingsDialog::handleTableSetDescriptionChanged(const QString& text)
{
    if (m_current == -1)
        return;
    TableSet set = m_style->tableSet(m_current);
    set.setDescription(text);
    m_style->setTableSet(m_current, set);
    // The description is part of the list text, so the item is renewed as well.
    updateTableSetListItem();
}

// Shared by the six handlers below, which differ just in the string number. These strings do not
// appear in the list, so no item needs refreshing.
void TableStyleSettingsDialog::setShownSetString(int index, const QString& text)
{
    if (m_current == -1)
        return;
    TableSet set = m_style->tableSet(m_current);
    set.setString(index, text);
    m_style->setTableSet(m_current, set);
}

void TableStyleSettingsDialog::handleTableSetInTitleChanged(const QString& text)
{
    setShownSetString(0, text);
}

void TableStyleSettingsDialog::handleTableSetInTextBeginningOfSentenceSingularChanged(const QString& text)
{
    setShownSetString(1, text);
}

void TableStyleSettingsDialog::handleTableSetInTextBeginningOfSentencePluralChanged(const QString& text)
{
    setShownSetString(2, text);
}

void TableStyleSettingsDialog::handleTableSetInTextSentenceSingularChanged(const QString& text)
{
    setShownSetString(3, text);
}

void TableStyleSettingsDialog::handleTableSetInTextSentencePluralChanged(const QString& text)
{
    setShownSetString(4, text);
}

void TableStyleSettingsDialog::handleTableSetInListChanged(const QString& text)
{
    setShownSetString(5, text);
}

// The row number passed in is ignored, as the style value is in the item data.
void TableStyleSettingsDialog::handleTableSetNumberingSchemeChanged(int)
{
    if (m_current == -1)
        return;
    TableSet set = m_style->tableSet(m_current);
    set.setNumberStyle(tableSetNumberingSchemeCB->currentData().toInt());
    m_style->setTableSet(m_current, set);
}

void TableStyleSettingsDialog::tableSetsHaveTheSameNumberingSchemeClicked()
{
    // Changes which combo can be used and nothing else; m_style gets the flag when
    // updateStyleFromControls() runs.
    const bool same = tableSetsHaveTheSameNumberingSchemeCB->isChecked();
    tableReferencesNumberingSchemeCB->setEnabled(same);
    tableSetNumberingSchemeCB->setEnabled(!same);
}

void TableStyleSettingsDialog::newTableSetClicked()
{
    clearTableSetFields();
    const QString base = tr("new table set");
    QString candidate = base;
    // Tries numbers until a name is free: first "new table set", then "new table set (1)", then
    // "new table set (2)".
    for (int n = 1; m_style->hasTableSet(candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    TableSet set;
    set.setName(candidate);
    m_style->addTableSet(set);
    // The list is refilled before the set is shown, so that the new set has a row when its name is
    // edited and the list item is updated.
    fillTableSetList();
    // Takes the new set to be the last one: with three sets before, it is shown as index 3.
    showTableSet(int(m_style->tableSets().size()) - 1);
    // Puts the cursor in the name field so that the user can replace the made-up name at once.
    tableSetNameLE->setFocus();
}

void TableStyleSettingsDialog::deleteTableSetClicked()
{
    if (m_current == -1)
        return;
    // Read before the removal, because afterwards m_current would refer to the following set or to
    // none.
    const QString name = m_style->tableSet(m_current).name();
    // The name is escaped so that characters such as "<" in it are not read as HTML markup. Any
    // answer but Yes leaves the set in place.
    if (Orbel::UIUtil::MsgBox::question(this, tr("Delete Table Set?"),
                                        tr("Do you want to delete table set '%1'?").arg(name.toHtmlEscaped()),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_style->removeTableSet(m_current);
    // The default goes to the first set left when its own set went.
    if (name == m_style->defaultTableSetName() && !m_style->hasTableSet(name)) {
        // Reached when no other set has the deleted name; if one does, the default stays valid.
        // With no sets left, the default becomes an empty name.
        const QList<TableSet> sets = m_style->tableSets();
        m_style->setDefaultTableSetName(sets.isEmpty() ? QString() : sets.first().name());
    }
    // Sets after the deleted one move down by one: of sets 0, 1 and 2, deleting 1 turns 2 into 1.
    // The old index is therefore dropped, and the list is refilled with new numbers.
    clearTableSetFields();
    fillTableSetList();
    fillDefaultTableSetCombo();
}

// --- Help -------------------------------------------------------------------------------------

void TableStyleSettingsDialog::tableReferenceMacroHelp(const QString& text)
{
    // The caller's introduction comes first, followed by the table of variables that all the macro
    // help texts share. Each piece is translated on its own by its exact source text, so changing
    // the English wording also needs a change in the translations.
    const QString longText = text + tr("<br>\nThe following values can be used in the macro:<br><table>\n<tr><td>Variable</td><td>Value</td>\n")
                             + tr("<tr><td>%tableset%</td><td>Table Set (e.g. Figure, Diagram, Plate etc..)</td>\n")
                             + tr("<tr><td>%tableno%</td><td>Table number (e.g 3)</td>\n")
                             + tr("<tr><td>%title%</td><td>Table title</td>\n")
                             + tr("<tr><td>%ref%</td><td>Bibliographic reference data</td>\n") + QStringLiteral("<br>")
                             + QStringLiteral("</table>") + Orbel::Document::DocumentSettings::htmlTagsHelpText();
    const QString title = tr("In-Text Table Reference Macro");
    Orbel::UIUtil::LongMessageDialogImpl::showMessage(this, QMessageBox::NoIcon, title, title, longText, QString(),
                                                       QMessageBox::Ok, QMessageBox::Ok);
}

namespace {

QString inTextHelp(bool direct)
{
    // This is a free function without the class's tr(), so it names the translation context
    // itself. That must stay the dialog's full class name for the texts to be found under the same
    // context as the others.
    return QCoreApplication::translate("Orbel::TableStyleSettingsUI::TableStyleSettingsDialog",
                                       "<br>The in-text reference style is a macro which is used when you refer to tables of your own document. Reference enclosed in brackets are called \"indirect\", otherwise they are called \"direct\".<br><br>\n")
           + QCoreApplication::translate("Orbel::TableStyleSettingsUI::TableStyleSettingsDialog",
                                         "Example for direct reference: \"In the last column of [tabletitle] one can see that ...\"<br>\n")
           + QCoreApplication::translate("Orbel::TableStyleSettingsUI::TableStyleSettingsDialog",
                                         "Example for indirect reference: \"The fuel consumption figures for cars have steadily decreased ([tabletitle]) ...\"<br><br>\n")
           + (direct ? QCoreApplication::translate("Orbel::TableStyleSettingsUI::TableStyleSettingsDialog",
                                                   "This field is for the the <b>direct</b> references.<br>\n")
                     : QCoreApplication::translate("Orbel::TableStyleSettingsUI::TableStyleSettingsDialog",
                                                   "This field is for the the <b>indirect</b> references.<br>\n"));
}

} // namespace

void TableStyleSettingsDialog::inTextDirectTableReferenceMacroHelpClicked()
{
    tableReferenceMacroHelp(inTextHelp(true));
}

void TableStyleSettingsDialog::inTextIndirectTableReferenceMacroHelpClicked()
{
    tableReferenceMacroHelp(inTextHelp(false));
}

void TableStyleSettingsDialog::inListTableReferenceMacroHelpClicked()
{
    tableReferenceMacroHelp(tr("<br>The in-list reference style is a macro which is used in when the list of tables are created.<br>\n"));
}

void TableStyleSettingsDialog::inCaptionMacroHelpClicked()
{
    // This text is for tables that have a caption; the next handler explains the separate macro
    // for tables without one.
    tableReferenceMacroHelp(
        tr("<br>The in-caption reference style is a macro which is used underneath the table when a caption has been set.<br>\n"));
}

void TableStyleSettingsDialog::inCaptionEmptyMacroHelpClicked()
{
    tableReferenceMacroHelp(
        tr("<br>The in-caption reference style is a macro which is used underneath the table when no caption has been set.<br>\n"));
}

void TableStyleSettingsDialog::inTextConcatHelpClicked()
{
    // Shows the dialog directly, without tableReferenceMacroHelp(), because this field holds plain
    // joining text and the table of macro variables would not apply.
    Orbel::UIUtil::LongMessageDialogImpl::showMessage(
        this, QMessageBox::NoIcon, tr("Text to connect two references"), tr("Text to connect two references Description"),
        tr("<html><body>The text to be used to connect two references, usually just a simple comma followed by space (\", \"). </table></body></html>\n"),
        QString(), QMessageBox::Ok, QMessageBox::Ok);
}

void TableStyleSettingsDialog::inTextLastConcatHelpClicked()
{
    Orbel::UIUtil::LongMessageDialogImpl::showMessage(
        this, QMessageBox::NoIcon, tr("Text to connect last two references"),
        tr("Text to connect last two references Description"),
        tr("<html><body>The text to be used to connect the last two references in a list of references, usually just the word \"and\" followed by space (\"and \").</table></body></html>\n"),
        QString(), QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace Orbel::TableStyleSettingsUI
