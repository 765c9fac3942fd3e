/*
 * Extends the rich-cell editor by attaching a spelling adapter to its cell value line during
 * construction.
 */
#include "tables/editor/tableeditrcspell.h"

#include "widgets/textadapters/spelladapterregistry.h"

namespace Orbel::TableEditUI {

// With a null parent the adapter gets the editor itself as parent. The base constructor has
// already run when cellValueEdit() is called.
TableEditRCSpell::TableEditRCSpell(Orbel::Document::IdeaNode* node, Orbel::Document::SpellCheckerInterface* checker,
                                   QWidget* parent, Orbel::UIUtil::ResourceContainer* imageStore, bool noAutoResize)
    : TableEditRC(node, parent, imageStore, noAutoResize)
{
    // The adapter lives as the parent's child; the editor keeps no pointer.
    if (checker)
        Orbel::OrbelWidgets::SpellAdapterRegistry::makeForLineEdit(cellValueEdit(), checker,
                                                                   parent ? static_cast<QObject*>(parent) : this);
}

TableEditRCSpell::~TableEditRCSpell() = default;

} // namespace Orbel::TableEditUI
