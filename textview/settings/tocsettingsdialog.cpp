/*
 * Drives the settings page for a table of contents. A style is taken into a working copy by
 * readStyle(), shown by updateWidgets(), gathered back by readWidgets() and written out by
 * writeStyle(); the load and store methods combine these steps, either for the page's own document
 * or for settings handed in. Table rows are tied to the flag lists through the kind number kept in
 * the first column, because some kinds have no row. The page also listens to the document's
 * settings so that the level combos follow changed level names, and those combos must be filled
 * before a level can be selected in them.
 */
#include "textview/settings/tocsettingsdialog.h"

#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "model/document/documentobj.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>

#include <utility>

namespace Orbel::TOCSettingsUI {

using Orbel::Document::TOCStyle;
namespace IdeaNodeTypes = Orbel::Document::IdeaNodeTypes;

namespace {

// Without a feature manager the answer is no, so optional parts of the page stay out.
bool featureOn(int feature)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

bool ideaTypeOn(int kind)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isIdeaTypeEnabled(kind);
}

// The levels the combos offer: item data 0 to 8.
constexpr int levelCount = 9;

// The level is looked up by item data, not by position. If no item carries it, findData() gives -1
// and the combo ends up with nothing selected.
void selectLevel(QComboBox* combo, int level)
{
    combo->setCurrentIndex(combo->findData(level));
}

} // namespace

TOCSettingsDialog::TOCSettingsDialog(Orbel::Document::DocumentObj* document,
                                     Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent, const char* name,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , SettingsSubDialog(document, host)
{
    if (name)
        setObjectName(QLatin1String(name));
    setupUi(this);

    for (const IdeaNodeTypes::IdeaNodeType kind : IdeaNodeTypes::ideaTypeList())
        m_ideaTypes << int(kind);
    // Both flag lists get their full length here, because readStyle() assigns by index and does
    // not grow them.
    m_included = QList<bool>(m_ideaTypes.size(), false);
    m_usesLabel = QList<bool>(m_ideaTypes.size(), false);
    // Captioned kinds (references, tables, pictures) are numbered by their
    // own sets, never by the table of contents.
    for (const int kind : std::as_const(m_ideaTypes)) {
        // A kind skipped here keeps its place in the three lists. readStyle() takes in its flags
        // and writeStyle() gives them back unchanged, since readWidgets() touches just the kinds
        // that have a row.
        if (!ideaTypeOn(kind) || IdeaNodeTypes::isCaptionedType(kind))
            continue;
        const int row = ideaTypeTOCTW->rowCount();
        ideaTypeTOCTW->insertRow(row);
        auto* label = new QTableWidgetItem(IdeaNodeTypes::ideaTypeTitle(kind));
        // Row numbers and list indexes drift apart once a kind is skipped: with the second of
        // three kinds left out, row 1 shows the kind at index 2. The kind stored here lets the
        // other methods find the right index.
        label->setData(Qt::UserRole, kind);
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        ideaTypeTOCTW->setItem(row, 0, label);
    }

    ideaTypeTOCTW->resizeColumnsToContents();

    // clicked() comes from the user's action and not from setChecked(), which is why
    // updateWidgets() sets the state of the width group itself.
    connect(indentTOCLevelCB, &QCheckBox::clicked, this, &TOCSettingsDialog::indentTOCLevelClicked);
    followDocumentSettings();
    // Fills the level combos, which must happen before updateWidgets() below can select a level in
    // them.
    handleTextViewStyleChanged();
    // Hiding does not cut the level off from the working copy: the hidden combo is still filled,
    // set and read, so a store keeps the level that was loaded.
    if (!featureOn(FeatureMan::Features::ShowWordCount)) {
        showWordCountMaxLevelTL->hide();
        showWordCountMaxLevelCB->hide();
    }
    if (const Orbel::Document::DocumentSettings* settings = documentSettings()) {
        if (const TOCStyle* style = settings->tocStyle())
            readStyle(*style);
    }
    updateWidgets();
}

TOCSettingsDialog::~TOCSettingsDialog() = default;

Orbel::Document::DocumentSettings* TOCSettingsDialog::documentSettings() const
{
    return document() ? document()->documentSettings() : nullptr;
}

// Moves the connection to the current document's settings. The old link is cut first; otherwise a
// second call for the same settings would connect twice, and changes in a former document would
// still reach this page. The guarded pointer turns null when the settings object is destroyed, so
// the check also covers settings that are gone.
void TOCSettingsDialog::followDocumentSettings()
{
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = documentSettings();
    if (m_followed)
        connect(m_followed, &Orbel::Document::DocumentSettings::textViewStyleChanged, this,
                &TOCSettingsDialog::handleTextViewStyleChanged);
}

void TOCSettingsDialog::setDocument(Orbel::Document::DocumentObj* document)
{
    SettingsSubDialog::setDocument(document);
    // This goes through document(), so the base class must have been given the new document first.
    followDocumentSettings();
    handleTextViewStyleChanged();
}

QString TOCSettingsDialog::helpPage() const
{
    return tr("toc_settings.html", "the html page to be shown for table of contents settings");
}

void TOCSettingsDialog::indentTOCLevelClicked()
{
    // Indented levels take the widths from the indentation instead.
    columWidthGB->setEnabled(!indentTOCLevelCB->isChecked());
}

void TOCSettingsDialog::handleTextViewStyleChanged()
{
    const Orbel::Document::DocumentSettings* settings = documentSettings();
    if (!settings)
        return;
    const Orbel::Document::TextViewStyle* textView = settings->textViewStyle();
    // At most nine names are taken, and missing ones are made up by number: if the style has two
    // names, the padding runs from Level 3 to Level 9.
    QStringList names = textView ? textView->levelTypes().mid(0, levelCount) : QStringList();
    while (names.size() < levelCount)
        names << tr("Level %1").arg(names.size() + 1);
    for (QComboBox* combo : { maxTOCLevelCB, showWordCountMaxLevelCB }) {
        combo->clear();
        for (int i = 0; i < levelCount; ++i)
            combo->addItem(names.at(i), i);
    }
    selectLevel(maxTOCLevelCB, m_maxLevel);
    selectLevel(showWordCountMaxLevelCB, m_wordCountLevel);
}

// --- Loading and storing -----------------------------------------------------------------------

void TOCSettingsDialog::loadFrom(const Orbel::Document::DocumentSettings& settings)
{
    if (const TOCStyle* style = settings.tocStyle()) {
        readStyle(*style);
        updateWidgets();
    }
}

// The widgets are refreshed even when there is no style to read, which puts them back to the
// working copy and drops edits not yet gathered.
void TOCSettingsDialog::load()
{
    if (const Orbel::Document::DocumentSettings* settings = documentSettings()) {
        if (const TOCStyle* style = settings->tocStyle())
            readStyle(*style);
    }
    updateWidgets();
}

void TOCSettingsDialog::storeTo(Orbel::Document::DocumentSettings& settings)
{
    if (TOCStyle* style = settings.tocStyle()) {
        // The widgets have to be gathered first, because writeStyle() writes the working copy and
        // does not look at the widgets.
        readWidgets();
        writeStyle(*style);
    }
}

void TOCSettingsDialog::store()
{
    readWidgets();
    if (Orbel::Document::DocumentSettings* settings = documentSettings()) {
        if (TOCStyle* style = settings->tocStyle())
            writeStyle(*style);
    }
}

void TOCSettingsDialog::readStyle(const TOCStyle& style)
{
    // Levels beyond the combos (a damaged or imported file) are taken in at
    // the nearest level offered, and stored so.
    m_maxLevel = qBound(0, style.maxTOCLevel(), levelCount - 1);
    m_indent = style.indentTOCLevel();
    m_dropTrailingDot = style.dropTrailingDotInTOC();
    m_fullLabelNumber = style.useFullLabelNumberInTOC();
    // The widths are taken in as they are, and the spin boxes limit them later. A label number
    // width of 2 shows as 5, the lowest value of its box, and the next readWidgets() brings that 5
    // into the working copy.
    m_labelNumberWidth = style.labelNumberColumnWidthInTOC();
    m_titleWidth = style.titleColumnWidthInTOC();
    m_pageNumberWidth = style.pageNumberColumnWidthInTOC();
    m_wordCountLevel = qBound(0, style.showWordCountMaxLevel(), levelCount - 1);
    for (int i = 0; i < m_ideaTypes.size(); ++i) {
        const auto kind = IdeaNodeTypes::IdeaNodeType(m_ideaTypes.at(i));
        m_included[i] = style.includeIdeaTypeInTOC(kind);
        m_usesLabel[i] = style.ideaTypeUsesLabel(kind);
    }
}

void TOCSettingsDialog::updateWidgets()
{
    selectLevel(maxTOCLevelCB, m_maxLevel);
    selectLevel(showWordCountMaxLevelCB, m_wordCountLevel);
    indentTOCLevelCB->setChecked(m_indent);
    dropTrailingDotInTOCCB->setChecked(m_dropTrailingDot);
    useFullLabelNumberInTOCCB->setChecked(m_fullLabelNumber);
    labelNumberWidthSB->setValue(m_labelNumberWidth);
    titleWidthSB->setValue(m_titleWidth);
    pageNumberWidthSB->setValue(m_pageNumberWidth);
    columWidthGB->setEnabled(!indentTOCLevelCB->isChecked());
    for (int row = 0; row < ideaTypeTOCTW->rowCount(); ++row) {
        const int index = m_ideaTypes.indexOf(ideaTypeTOCTW->item(row, 0)->data(Qt::UserRole).toInt());
        if (index < 0)
            continue;
        for (int column = 1; column <= 2; ++column) {
            // The constructor fills column 0 alone, so the first run makes the check items and
            // later runs reuse them. Without the editable flag a cell can be ticked but not typed
            // into.
            if (!ideaTypeTOCTW->item(row, column)) {
                auto* item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                ideaTypeTOCTW->setItem(row, column, item);
            }
            const bool on = column == 1 ? m_usesLabel.at(index) : m_included.at(index);
            ideaTypeTOCTW->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TOCSettingsDialog::readWidgets()
{
    m_maxLevel = maxTOCLevelCB->currentData().toInt();
    m_indent = indentTOCLevelCB->isChecked();
    m_dropTrailingDot = dropTrailingDotInTOCCB->isChecked();
    m_fullLabelNumber = useFullLabelNumberInTOCCB->isChecked();
    m_labelNumberWidth = labelNumberWidthSB->value();
    m_titleWidth = titleWidthSB->value();
    m_pageNumberWidth = pageNumberWidthSB->value();
    m_wordCountLevel = showWordCountMaxLevelCB->currentData().toInt();
    for (int row = 0; row < ideaTypeTOCTW->rowCount(); ++row) {
        const int index = m_ideaTypes.indexOf(ideaTypeTOCTW->item(row, 0)->data(Qt::UserRole).toInt());
        if (index < 0)
            continue;
        // Column 1 holds the label flag and column 2 the listing flag, as in updateWidgets(). A
        // missing cell leaves its flag as it was.
        if (const QTableWidgetItem* usesLabel = ideaTypeTOCTW->item(row, 1))
            m_usesLabel[index] = usesLabel->checkState() == Qt::Checked;
        if (const QTableWidgetItem* included = ideaTypeTOCTW->item(row, 2))
            m_included[index] = included->checkState() == Qt::Checked;
    }
}

void TOCSettingsDialog::writeStyle(TOCStyle& style) const
{
    style.setMaxTOCLevel(m_maxLevel);
    style.setIndentTOCLevel(m_indent);
    style.setDropTrailingDotInTOC(m_dropTrailingDot);
    style.setUseFullLabelNumberInTOC(m_fullLabelNumber);
    style.setLabelNumberColumnWidthInTOC(m_labelNumberWidth);
    style.setTitleColumnWidthInTOC(m_titleWidth);
    style.setPageNumberColumnWidthInTOC(m_pageNumberWidth);
    style.setShowWordCountMaxLevel(m_wordCountLevel);
    for (int i = 0; i < m_ideaTypes.size(); ++i) {
        const auto kind = IdeaNodeTypes::IdeaNodeType(m_ideaTypes.at(i));
        style.setIncludeIdeaTypeInTOC(kind, m_included.at(i));
        style.setIdeaTypeUsesLabel(kind, m_usesLabel.at(i));
    }
}

} // namespace Orbel::TOCSettingsUI
