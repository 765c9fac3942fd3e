/*
 * Binds three integer options, the initial canvas width and height and the default idea size, to a
 * variable store. Static definitions identify the options, a table pairs them with default texts,
 * and the constructor hands that table to the base class. The getters and setters then reach the
 * stored values through the base class by definition.
 */
#include "model/settings/documentoptionscontainer.h"

namespace Orbel::Document {

namespace {

constexpr int generalGroup = 7;
constexpr int documentGroup = 4;

} // namespace

const Util::VariableDef DocumentOptionsContainer::initialCanvasWidthVariable(
    "initialcanvaswidth", generalGroup, Util::VariableDef::IntType, Util::VariableDef::GlobalScope, false, false);
const Util::VariableDef DocumentOptionsContainer::initialCanvasHeightVariable(
    "initialcanvasheight", generalGroup, Util::VariableDef::IntType, Util::VariableDef::GlobalScope, false, false);
const Util::VariableDef DocumentOptionsContainer::defaultIdeaSizeVariable(
    "defaultideasize", documentGroup, Util::VariableDef::IntType, Util::VariableDef::GlobalScope, false, false);

namespace {

// The null pair closes the table, so new options belong before it.
const UIUtil::VariableDefault defaults[] = {
    { &DocumentOptionsContainer::initialCanvasWidthVariable, "800" },
    { &DocumentOptionsContainer::initialCanvasHeightVariable, "600" },
    { &DocumentOptionsContainer::defaultIdeaSizeVariable, "100" },
    { nullptr, nullptr },
};

} // namespace

DocumentOptionsContainer::DocumentOptionsContainer(Util::VariableContainer* store,
                                                   UIUtil::VariableDeclarationTable* declarations)
    : SettingsContainer(store, declarations)
{
    // This needs the using-declaration in the header: with only the bool overload visible, the
    // array would convert to true and nothing would be added.
    addVariables(defaults);
}

DocumentOptionsContainer::~DocumentOptionsContainer() = default;

void DocumentOptionsContainer::addVariables(bool alreadyAdded)
{
    if (!alreadyAdded)
        addVariables(defaults);
}

int DocumentOptionsContainer::initialCanvasWidth() const
{
    return intValue(initialCanvasWidthVariable);
}

int DocumentOptionsContainer::initialCanvasHeight() const
{
    return intValue(initialCanvasHeightVariable);
}

QSize DocumentOptionsContainer::initialCanvasSize() const
{
    // Without a store this is 0 by 0, which QSize::isValid() still accepts, so validity does not
    // reveal a missing store.
    return QSize(initialCanvasWidth(), initialCanvasHeight());
}

int DocumentOptionsContainer::defaultIdeaSize() const
{
    return intValue(defaultIdeaSizeVariable);
}

void DocumentOptionsContainer::setInitialCanvasWidth(int width)
{
    if (store())
        setIntValue(initialCanvasWidthVariable, width);
}

void DocumentOptionsContainer::setInitialCanvasHeight(int height)
{
    if (store())
        setIntValue(initialCanvasHeightVariable, height);
}

void DocumentOptionsContainer::setDefaultIdeaSize(int size)
{
    if (store())
        setIntValue(defaultIdeaSizeVariable, size);
}

} // namespace Orbel::Document
