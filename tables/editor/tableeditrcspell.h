#pragma once

#include "tables/editor/tableeditrc.h"

namespace Orbel::Document {
class SpellCheckerInterface;
}

namespace Orbel::TableEditUI {

// The rich-cell editor whose cell value line checks its spelling as the user
// types, through whatever adapter the spelling library registered.
class TableEditRCSpell : public TableEditRC
{
    Q_OBJECT

public:
    // Without a checker, or while no adapter maker is registered, the line
    // stays a plain line edit.
    TableEditRCSpell(Orbel::Document::IdeaNode* node, Orbel::Document::SpellCheckerInterface* checker,
                     QWidget* parent, Orbel::UIUtil::ResourceContainer* imageStore, bool noAutoResize = false);
    ~TableEditRCSpell() override;
};

} // namespace Orbel::TableEditUI
