// How the spelling library attaches itself to the program's text fields.
#pragma once

#include <functional>

class QLineEdit;
class QObject;
class QTextEdit;

namespace Orbel::Document {
class SpellCheckerInterface;
}

namespace Orbel::OrbelWidgets {

// The spelling library lives above the editors that want it. At start-up it
// registers one maker for rich-text edits and one for one-line edits; an
// editor asks here and gets the adapter, or none while nothing is
// registered or no checker is given. The adapter is parented as the maker
// decides; callers keep it under a guarded pointer.
class SpellAdapterRegistry
{
public:
    // edit, checker, live underlining
    using TextEditMaker =
        std::function<QObject*(QTextEdit*, Orbel::Document::SpellCheckerInterface*, bool)>;
    // edit, checker, parent
    using LineEditMaker =
        std::function<QObject*(QLineEdit*, Orbel::Document::SpellCheckerInterface*, QObject*)>;

    // An empty maker removes the one registered.
    static void setTextEditMaker(TextEditMaker maker);
    static void setLineEditMaker(LineEditMaker maker);
    static bool hasTextEditMaker();
    static bool hasLineEditMaker();

    static QObject* makeForTextEdit(QTextEdit* edit,
                                    Orbel::Document::SpellCheckerInterface* checker,
                                    bool live);
    static QObject* makeForLineEdit(QLineEdit* edit,
                                    Orbel::Document::SpellCheckerInterface* checker,
                                    QObject* parent);
};

} // namespace Orbel::OrbelWidgets
