/*
 * Holds two replaceable makers for spelling adapters and passes an editor's request to the one for
 * its kind of field. Setting, testing and making share the same slot, so a replaced maker serves
 * the next request at once.
 */
#include "widgets/textadapters/spelladapterregistry.h"

namespace Orbel::OrbelWidgets {

namespace {

SpellAdapterRegistry::TextEditMaker& textEditMaker()
{
    // A function-local static exists before its first use, whatever the order in which files are
    // initialised.
    static SpellAdapterRegistry::TextEditMaker maker;
    return maker;
}

SpellAdapterRegistry::LineEditMaker& lineEditMaker()
{
    static SpellAdapterRegistry::LineEditMaker maker;
    return maker;
}

} // namespace

void SpellAdapterRegistry::setTextEditMaker(TextEditMaker maker)
{
    textEditMaker() = std::move(maker);
}

void SpellAdapterRegistry::setLineEditMaker(LineEditMaker maker)
{
    lineEditMaker() = std::move(maker);
}

bool SpellAdapterRegistry::hasTextEditMaker()
{
    return static_cast<bool>(textEditMaker());
}

bool SpellAdapterRegistry::hasLineEditMaker()
{
    return static_cast<bool>(lineEditMaker());
}

QObject* SpellAdapterRegistry::makeForTextEdit(QTextEdit* edit,
                                               Orbel::Document::SpellCheckerInterface* checker,
                                               bool live)
{
    // A maker is called with a non-null edit and checker, so it need not test them; the empty slot
    // is caught here because calling it would throw.
    if (!edit || !checker || !textEditMaker())
        return nullptr;
    return textEditMaker()(edit, checker, live);
}

QObject* SpellAdapterRegistry::makeForLineEdit(QLineEdit* edit,
                                               Orbel::Document::SpellCheckerInterface* checker,
                                               QObject* parent)
{
    // Unlike the other two arguments, a null parent is passed on to the maker.
    if (!edit || !checker || !lineEditMaker())
        return nullptr;
    return lineEditMaker()(edit, checker, parent);
}

} // namespace Orbel::OrbelWidgets
