/*
 * Shows the text editor options as a form and moves their values between the form and a settings
 * container. The constructor builds the widgets, takes the container and loads it; after that
 * load() copies container to form and store() copies form to container, so both must cover the
 * same options. Without a fitting container the page still shows but loads and stores nothing. The
 * factory at the end is a single shared object that makes the pages and their containers.
 */
#include "editing/texteditoptions/texteditoptionsdialog.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "editing/texteditoptions/texteditvariables.h"
#include "media/icons/icondatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Orbel::TextEditOptionsUI {

namespace {

using FeatureMan::FeatureManager;
using FeatureMan::Features;

// Looks the text up under the form's own translation context, which is not the class name. Without
// a matching entry Qt returns the English text as it is.
QString formText(const char* text)
{
    return QCoreApplication::translate("TextEditOptionsDialogBase", text);
}

// QSpinBox clamps to its range, so a stored width of 50 shows as 100, and the next store() writes
// 100 back.
QSpinBox* sizeSpinBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(100, 5000);
    box->setSingleStep(10);
    return box;
}

// Fits widgets whose constructor takes a text and a parent. QComboBox and QSpinBox have no such
// constructor, so setupForm() makes those differently.
template <typename T>
T* named(QWidget* parent, const char* name, const char* text)
{
    auto* widget = new T(formText(text), parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The one slot behind create(), Instance() and hasInstance(); the constructor passes it on to the
// base class as well.
Orbel::Util::SingletonInstance<TextEditOptionsSubDialogFactory> factoryInstance("TextEditOptionsSubDialogFactory");

} // namespace

// The order matters: the widget pointers are null until setupForm() has run, the combo box needs
// its items before load() can select one, and load() does nothing until the container is set.
TextEditOptionsDialog::TextEditOptionsDialog(Orbel::UIUtil::SettingsContainer* container,
                                             Orbel::Document::DocumentObj* document,
                                             Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , SettingsSubDialog(document, host)
{
    setupForm();
    if (!FeatureManager::isEnabled(Features::EditIdeaMap)) {
        toolbarsShownGB->setEnabled(false);
        textEditUseMenuBarCheckBox->hide();
    }
    if (!FeatureManager::isEnabled(Features::NewBibRefIdea)
        && FeatureManager::isEnabled(Features::OfferPasteTextAsQuotation))
        pasteTextBehaviourGB->hide();
    // Each item carries its enum value as data. load() and store() go by that value, so rows can
    // be reordered or translated without changing what is stored.
    pasteTextBehaviourCB->addItem(formText("Always Ask"), int(AlwaysAsk));
    pasteTextBehaviourCB->addItem(formText("Always Paste As Text"), int(AlwaysPasteAsText));
    pasteTextBehaviourCB->addItem(formText("Always Paste Text as Quotation"), int(AlwaysPasteAsQuotation));
    // These two are hidden whatever the features say. load() still fills them and store() still
    // writes them, so their options keep their stored values.
    textEditUseMenuBarCheckBox->hide();
    toolBarPositionBG->hide();
    setSettingsContainer(container);
    load();
}

TextEditOptionsDialog::~TextEditOptionsDialog() = default;

// Builds the groups from top to bottom as they appear. Each widget has a parent and is deleted
// with it by Qt, so the destructor has nothing to free. Must run only once: a second call would
// replace the pointers and add a second set of widgets.
void TextEditOptionsDialog::setupForm()
{
    setObjectName(QStringLiteral("TextEditOptionsDialogBase"));
    setWindowTitle(formText("TextEdit Options"));
    resize(382, 611);
    auto* layout = new QVBoxLayout(this);

    pasteTextBehaviourGB = named<QGroupBox>(this, "pasteTextBehaviourGB", "Paste Text Behaviour");
    pasteTextBehaviourCB = new QComboBox(pasteTextBehaviourGB);
    pasteTextBehaviourCB->setObjectName(QStringLiteral("pasteTextBehaviourCB"));
    (new QVBoxLayout(pasteTextBehaviourGB))->addWidget(pasteTextBehaviourCB);
    layout->addWidget(pasteTextBehaviourGB);

    autoFormattingGB = named<QGroupBox>(this, "autoFormattingGB", "Automatic Formatting");
    textEditAutoBulletListCB =
        named<QCheckBox>(autoFormattingGB, "textEditAutoBulletListCB", "Automatically &create bullet list");
    (new QVBoxLayout(autoFormattingGB))->addWidget(textEditAutoBulletListCB);
    layout->addWidget(autoFormattingGB);

    initialiSizeGB = named<QGroupBox>(this, "initialiSizeGB", "Initial Size");
    auto* sizeLayout = new QGridLayout(initialiSizeGB);
    initialTextEditWidthSpinBox = sizeSpinBox(initialiSizeGB, "initialTextEditWidthSpinBox");
    initialTextEditHeightSpinBox = sizeSpinBox(initialiSizeGB, "initialTextEditHeightSpinBox");
    auto* widthLabel = named<QLabel>(initialiSizeGB, "textLabel1_4", "&Width:");
    auto* heightLabel = named<QLabel>(initialiSizeGB, "textLabel2_4", "Heigh&t:");
    widthLabel->setBuddy(initialTextEditWidthSpinBox);
    heightLabel->setBuddy(initialTextEditHeightSpinBox);
    sizeLayout->addWidget(widthLabel, 0, 0);
    sizeLayout->addWidget(initialTextEditWidthSpinBox, 0, 1);
    sizeLayout->addWidget(heightLabel, 1, 0);
    sizeLayout->addWidget(initialTextEditHeightSpinBox, 1, 1);
    layout->addWidget(initialiSizeGB);

    toolbarsShownGB = named<QGroupBox>(this, "toolbarsShownGB", "&Toolbars Initially Shown");
    auto* grid = new QGridLayout(toolbarsShownGB);
    // Creation order is also Qt's default tab order, so the calls below go row by row: Tab moves
    // from File to Super/Subscript and then to Edit.
    const auto toolBarBox = [this, grid](const char* name, const char* text, int row, int column) {
        auto* box = named<QCheckBox>(toolbarsShownGB, name, text);
        grid->addWidget(box, row, column);
        return box;
    };
    textEditShowFileToolbar = toolBarBox("textEditShowFileToolbar", "&File", 0, 0);
    textEditShowVAlignToolbar = toolBarBox("textEditShowVAlignToolbar", "S&uper/Subscript", 0, 1);
    textEditShowEditToolbar = toolBarBox("textEditShowEditToolbar", "&Edit", 1, 0);
    textEditShowLinksToolbar = toolBarBox("textEditShowLinksToolbar", "&Links", 1, 1);
    textEditShowStyleToolbar = toolBarBox("textEditShowStyleToolbar", "St&yle", 2, 0);
    textEditShowExtraToolbar = toolBarBox("textEditShowExtraToolbar", "&Spell/Speech", 2, 1);
    textEditShowFindToolbar = toolBarBox("textEditShowFindToolbar", "F&ind", 3, 0);
    textEditShowUndoToolbar = toolBarBox("textEditShowUndoToolbar", "U&ndo/Redo", 3, 1);
    textEditShowFontToolbar = toolBarBox("textEditShowFontToolbar", "F&ont", 4, 0);
    textEditShowFormatToolbar = toolBarBox("textEditShowFormatToolbar", "Fo&rmat", 4, 1);
    layout->addWidget(toolbarsShownGB);

    buttonSizeGB = named<QGroupBox>(this, "buttonSizeGB", "Button Size");
    auto* sizes = new QHBoxLayout(buttonSizeGB);
    // Radio buttons with the same parent exclude each other. The group box as parent keeps these
    // three apart from the top and bottom pair further down; with the dialog as parent all five
    // would form one set.
    smallButtonSizeRB = named<QRadioButton>(buttonSizeGB, "smallButtonSizeRB", "s&mall (16x16)");
    mediumButtonSizeRB = named<QRadioButton>(buttonSizeGB, "mediumButtonSizeRB", "&medium (24x24)");
    largeButtonSizeRB = named<QRadioButton>(buttonSizeGB, "largeButtonSizeRB", "&large (32x32)");
    sizes->addWidget(smallButtonSizeRB);
    sizes->addWidget(mediumButtonSizeRB);
    sizes->addWidget(largeButtonSizeRB);
    layout->addWidget(buttonSizeGB);

    textEditUseMenuBarCheckBox = named<QCheckBox>(this, "textEditUseMenuBarCheckBox", "Use Menubar");
    layout->addWidget(textEditUseMenuBarCheckBox);

    toolBarPositionBG = named<QGroupBox>(this, "toolBarPositionBG", "Toolbar P&osition");
    auto* position = new QHBoxLayout(toolBarPositionBG);
    textEditToolBarsAtTopRB = named<QRadioButton>(toolBarPositionBG, "textEditToolBarsAtTopRB", "To&p");
    textEditToolBarsAtBottomRB = named<QRadioButton>(toolBarPositionBG, "textEditToolBarsAtBottomRB", "&Bottom");
    textEditToolBarsAtTopRB->setShortcut(QKeySequence(formText("Alt+P")));
    textEditToolBarsAtBottomRB->setShortcut(QKeySequence(formText("Alt+B")));
    position->addWidget(textEditToolBarsAtTopRB);
    position->addWidget(textEditToolBarsAtBottomRB);
    layout->addWidget(toolBarPositionBG);

    layout->addSpacerItem(new QSpacerItem(20, 152, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TextEditOptionsDialog::setSettingsContainer(Orbel::UIUtil::SettingsContainer* container)
{
    // Gives null for a null container or one of another type; load(), store() and
    // restoreDefaults() then do nothing. The form is not refreshed here, so load() has to come
    // before store(), or the widgets' former state goes into the new container.
    m_container = dynamic_cast<TextEditSettingsContainer*>(container);
}

void TextEditOptionsDialog::load()
{
    if (!m_container)
        return;
    const QSize size = m_container->initialSize();
    initialTextEditWidthSpinBox->setValue(size.width());
    initialTextEditHeightSpinBox->setValue(size.height());
    textEditUseMenuBarCheckBox->setChecked(m_container->useMenuBar());
    textEditShowFileToolbar->setChecked(m_container->showFileToolBar());
    textEditShowEditToolbar->setChecked(m_container->showEditToolBar());
    textEditShowFormatToolbar->setChecked(m_container->showFormatToolBar());
    textEditShowStyleToolbar->setChecked(m_container->showStyleToolBar());
    textEditShowFontToolbar->setChecked(m_container->showFontToolBar());
    textEditShowVAlignToolbar->setChecked(m_container->showVAlignToolBar());
    textEditShowExtraToolbar->setChecked(m_container->showExtraToolBar());
    textEditShowFindToolbar->setChecked(m_container->showFindToolBar());
    textEditShowLinksToolbar->setChecked(m_container->showLinksToolBar());
    textEditShowUndoToolbar->setChecked(m_container->showUndoToolBar());
    textEditAutoBulletListCB->setChecked(m_container->autoBulletList());
    // Checking one button unchecks the other. Neither is cleared directly, because Qt ignores an
    // attempt to uncheck the checked button of an exclusive set.
    if (m_container->toolBarsAtBottom())
        textEditToolBarsAtBottomRB->setChecked(true);
    else
        textEditToolBarsAtTopRB->setChecked(true);
    const int buttons = m_container->buttonSize();
    // Sizes between the three choices go to one of them: 12 gives small, 20 medium, 48 large. The
    // next store() then writes 16, 24 or 32 in place of the odd size.
    if (buttons <= 16)
        smallButtonSizeRB->setChecked(true);
    else if (buttons > 24)
        largeButtonSizeRB->setChecked(true);
    else
        mediumButtonSizeRB->setChecked(true);
    // findData() gives -1 for a value no item carries; index -1 leaves the box without a
    // selection, which store() checks for.
    pasteTextBehaviourCB->setCurrentIndex(pasteTextBehaviourCB->findData(m_container->pasteTextBehaviour()));
}

void TextEditOptionsDialog::store()
{
    if (!m_container)
        return;
    m_container->setInitialSize(QSize(initialTextEditWidthSpinBox->value(), initialTextEditHeightSpinBox->value()));
    m_container->setUseMenuBar(textEditUseMenuBarCheckBox->isChecked());
    m_container->setShowFileToolBar(textEditShowFileToolbar->isChecked());
    m_container->setShowEditToolBar(textEditShowEditToolbar->isChecked());
    m_container->setShowFormatToolBar(textEditShowFormatToolbar->isChecked());
    m_container->setShowStyleToolBar(textEditShowStyleToolbar->isChecked());
    m_container->setShowFontToolBar(textEditShowFontToolbar->isChecked());
    m_container->setShowVAlignToolBar(textEditShowVAlignToolbar->isChecked());
    m_container->setShowExtraToolBar(textEditShowExtraToolbar->isChecked());
    m_container->setShowFindToolBar(textEditShowFindToolbar->isChecked());
    m_container->setShowLinksToolBar(textEditShowLinksToolbar->isChecked());
    m_container->setShowUndoToolBar(textEditShowUndoToolbar->isChecked());
    m_container->setToolBarsAtBottom(textEditToolBarsAtBottomRB->isChecked());
    m_container->setAutoBulletList(textEditAutoBulletListCB->isChecked());
    // With no button checked, as before the first load(), the stored size is left alone.
    if (smallButtonSizeRB->isChecked())
        m_container->setButtonSize(16);
    else if (mediumButtonSizeRB->isChecked())
        m_container->setButtonSize(24);
    else if (largeButtonSizeRB->isChecked())
        m_container->setButtonSize(32);
    // A stored value that no item lists stays until the user picks one.
    if (pasteTextBehaviourCB->currentIndex() >= 0)
        m_container->setPasteTextBehaviour(pasteTextBehaviourCB->currentData().toInt());
}

// Resets the container only. The widgets keep showing the former values until load() runs, and a
// store() before that would write them back.
void TextEditOptionsDialog::restoreDefaults()
{
    if (m_container)
        m_container->restoreDefaults();
}

// Passed through tr() so that a translation can name a page in its own language; otherwise this
// file name is used.
QString TextEditOptionsDialog::helpPage() const
{
    return tr("TextEdit_options.html");
}

TextEditOptionsSubDialogFactory::TextEditOptionsSubDialogFactory()
    : SettingsSubDialogFactory(factoryInstance)
{
}

// Returns the present factory if there is one, so a direct call does not make a second.
TextEditOptionsSubDialogFactory* TextEditOptionsSubDialogFactory::create()
{
    return hasInstance() ? Instance() : new TextEditOptionsSubDialogFactory();
}

TextEditOptionsSubDialogFactory* TextEditOptionsSubDialogFactory::Instance()
{
    return factoryInstance.get(&create);
}

bool TextEditOptionsSubDialogFactory::hasInstance()
{
    return factoryInstance.exists();
}

QString TextEditOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Orbel::TextEditOptionsUI::TextEditOptionsSubDialogFactory", "Text Editor");
}

QPixmap TextEditOptionsSubDialogFactory::icon() const
{
    // Checked first so that asking for an icon does not reach for a database that is not there;
    // the caller gets a null pixmap then.
    if (!IconDB::IconDatabase::hasInstance())
        return QPixmap();
    return IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("textedit"));
}

Orbel::OrbelUtil::SettingsSubDialog* TextEditOptionsSubDialogFactory::createPage(
    Orbel::UIUtil::SettingsContainer* container, Orbel::Document::DocumentObj* document,
    Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent)
{
    // The page becomes a child of parent, which deletes it under Qt's ownership rules; with a null
    // parent the caller has to delete it.
    return new TextEditOptionsDialog(container, document, host, parent);
}

std::unique_ptr<Orbel::UIUtil::SettingsContainer> TextEditOptionsSubDialogFactory::createSettingsContainer(
    Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations)
{
    return std::make_unique<TextEditSettingsContainer>(store, declarations);
}

} // namespace Orbel::TextEditOptionsUI
