/*
 * Maps typed getters and setters onto named variables in a settings store. The default table
 * drives declaring and resetting: the constructor and ensureVariables() declare its rows, and
 * restoreDefaults() resets them. The accessors only pass a variable definition to the base class.
 * registerTextEditSettingsModule() has to run before the application environment is made, because
 * the environment builds the container through the function registered there; textEditSettings()
 * finds that container afterwards.
 */
#include "editing/texteditoptions/texteditsettingscontainer.h"

#include "app/appenv.h"
#include "editing/texteditoptions/texteditvariables.h"

namespace Orbel::TextEditOptionsUI {

namespace {

namespace Var = TextEditVariables;

// Defaults are kept as text, also for numbers and flags. The row of null pointers ends the table;
// without it restoreDefaults() would run past the array. The paste behaviour has no row, so it
// gets no default here and is not reset. The rows hold only the addresses of the definitions, so
// the table does not depend on those objects being constructed first.
const Orbel::UIUtil::VariableDefault defaultTable[] = {
    { &Var::initialWidth, "600" },
    { &Var::initialHeight, "600" },
    { &Var::toolBarsAtBottom, "false" },
    { &Var::useMenuBar, "false" },
    { &Var::showFileToolBar, "true" },
    { &Var::showEditToolBar, "true" },
    { &Var::showFormatToolBar, "true" },
    { &Var::showStyleToolBar, "true" },
    { &Var::showFontToolBar, "true" },
    { &Var::showVAlignToolBar, "true" },
    { &Var::showExtraToolBar, "true" },
    { &Var::showFindToolBar, "true" },
    { &Var::showLinksToolBar, "true" },
    { &Var::showUndoToolBar, "true" },
    { &Var::autoBulletList, "true" },
    { &Var::buttonSize, "24" },
    { nullptr, nullptr },
};

} // namespace

TextEditSettingsContainer::TextEditSettingsContainer(Orbel::Util::VariableContainer* store,
                                                     Orbel::UIUtil::VariableDeclarationTable* declarations)
    : SettingsContainer(store, declarations)
{
    addVariables(defaultTable);
    // Declared without a default, and so separately from the table.
    addDeclaration(Var::pasteTextBehaviour);
}

TextEditSettingsContainer::~TextEditSettingsContainer() = default;

// Covers the table's rows only; the paste behaviour is declared by the constructor.
void TextEditSettingsContainer::ensureVariables(bool alreadyAdded)
{
    if (!alreadyAdded)
        addVariables(defaultTable);
}

QSize TextEditSettingsContainer::initialSize() const
{
    return QSize(intValue(Var::initialWidth), intValue(Var::initialHeight));
}

void TextEditSettingsContainer::setInitialSize(const QSize& size)
{
    // An unchanged size is not written, so a size that comes from the defaults is not turned into
    // a stored value. If one side differs both are written: going from 600 x 600 to 800 x 600 sets
    // 800 and 600.
    if (size == initialSize())
        return;
    setIntValue(Var::initialWidth, size.width());
    setIntValue(Var::initialHeight, size.height());
}

bool TextEditSettingsContainer::toolBarsAtBottom() const { return boolValue(Var::toolBarsAtBottom); }
// Unlike setInitialSize(), the setters from here on pass the value on without comparing it first.
void TextEditSettingsContainer::setToolBarsAtBottom(bool on) { setBoolValue(Var::toolBarsAtBottom, on); }
bool TextEditSettingsContainer::useMenuBar() const { return boolValue(Var::useMenuBar); }
void TextEditSettingsContainer::setUseMenuBar(bool on) { setBoolValue(Var::useMenuBar, on); }
bool TextEditSettingsContainer::showFileToolBar() const { return boolValue(Var::showFileToolBar); }
void TextEditSettingsContainer::setShowFileToolBar(bool on) { setBoolValue(Var::showFileToolBar, on); }
bool TextEditSettingsContainer::showEditToolBar() const { return boolValue(Var::showEditToolBar); }
void TextEditSettingsContainer::setShowEditToolBar(bool on) { setBoolValue(Var::showEditToolBar, on); }
bool TextEditSettingsContainer::showFormatToolBar() const { return boolValue(Var::showFormatToolBar); }
void TextEditSettingsContainer::setShowFormatToolBar(bool on) { setBoolValue(Var::showFormatToolBar, on); }
bool TextEditSettingsContainer::showStyleToolBar() const { return boolValue(Var::showStyleToolBar); }
void TextEditSettingsContainer::setShowStyleToolBar(bool on) { setBoolValue(Var::showStyleToolBar, on); }
bool TextEditSettingsContainer::showFontToolBar() const { return boolValue(Var::showFontToolBar); }
void TextEditSettingsContainer::setShowFontToolBar(bool on) { setBoolValue(Var::showFontToolBar, on); }
bool TextEditSettingsContainer::showVAlignToolBar() const { return boolValue(Var::showVAlignToolBar); }
void TextEditSettingsContainer::setShowVAlignToolBar(bool on) { setBoolValue(Var::showVAlignToolBar, on); }
bool TextEditSettingsContainer::showExtraToolBar() const { return boolValue(Var::showExtraToolBar); }
void TextEditSettingsContainer::setShowExtraToolBar(bool on) { setBoolValue(Var::showExtraToolBar, on); }
bool TextEditSettingsContainer::showFindToolBar() const { return boolValue(Var::showFindToolBar); }
void TextEditSettingsContainer::setShowFindToolBar(bool on) { setBoolValue(Var::showFindToolBar, on); }
bool TextEditSettingsContainer::showLinksToolBar() const { return boolValue(Var::showLinksToolBar); }
void TextEditSettingsContainer::setShowLinksToolBar(bool on) { setBoolValue(Var::showLinksToolBar, on); }
bool TextEditSettingsContainer::showUndoToolBar() const { return boolValue(Var::showUndoToolBar); }
void TextEditSettingsContainer::setShowUndoToolBar(bool on) { setBoolValue(Var::showUndoToolBar, on); }
bool TextEditSettingsContainer::autoBulletList() const { return boolValue(Var::autoBulletList); }
void TextEditSettingsContainer::setAutoBulletList(bool on) { setBoolValue(Var::autoBulletList, on); }
// The value is not limited here; the options page writes only 16, 24 or 32.
int TextEditSettingsContainer::buttonSize() const { return intValue(Var::buttonSize); }
void TextEditSettingsContainer::setButtonSize(int size) { setIntValue(Var::buttonSize, size); }
int TextEditSettingsContainer::pasteTextBehaviour() const { return intValue(Var::pasteTextBehaviour); }

void TextEditSettingsContainer::setPasteTextBehaviour(int behaviour)
{
    setIntValue(Var::pasteTextBehaviour, behaviour);
}

void TextEditSettingsContainer::restoreDefaults()
{
    // Stops at the row whose definition is null, after resetting 16 options.
    for (const Orbel::UIUtil::VariableDefault* row = defaultTable; row->definition; ++row)
        resetValue(*row->definition);
}

// The environment keeps the container; callers must test the result for null and not delete it.
TextEditSettingsContainer* textEditSettings()
{
    if (!OrbelBase::AppEnv::hasInstance())
        return nullptr;
    return OrbelBase::AppEnv::Instance()->settingsContainer<TextEditSettingsContainer>();
}

void registerTextEditSettingsModule()
{
    // The environment makes the module containers when it is made; a later
    // registration (a test that starts the libraries again) comes too late.
    if (OrbelBase::AppEnv::hasInstance())
        return;
    OrbelBase::AppEnv::registerSettingsModule(
        8, &registerTextEditVariableDefs,
        [](Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) {
            // The explicit conversion fixes the lambda's return type as a pointer to the base
            // class; without it the type would be deduced as one to TextEditSettingsContainer.
            return std::unique_ptr<Orbel::UIUtil::SettingsContainer>(
                std::make_unique<TextEditSettingsContainer>(store, declarations));
        });
}

} // namespace Orbel::TextEditOptionsUI
