/*
 * Keeps the one registered checker for the whole program, replaced by the setter and read by the
 * getter.
 */
#include "model/spellcheckerinterface.h"

#include <QPointer>

namespace Orbel::Document {

namespace {

QPointer<SpellCheckerInterface>& registeredChecker()
{
    // Created on first use, so registration does not depend on static initialisation order.
    static QPointer<SpellCheckerInterface> checker;
    return checker;
}

} // namespace

SpellCheckerInterface::SpellCheckerInterface(QObject* parent)
    : QObject(parent)
{
}

SpellCheckerInterface::~SpellCheckerInterface() = default;

SpellCheckerInterface* spellChecker()
{
    return registeredChecker().data();
}

void setSpellChecker(SpellCheckerInterface* checker)
{
    registeredChecker() = checker;
}

} // namespace Orbel::Document
