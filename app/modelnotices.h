#pragma once

namespace Orbel::Document {
class NotifierSingleton;
}

namespace Orbel::OrbelApp {

// Shows the document model's requests to the user: a warning in a
// non-modal box, a fatal error in the fatal-error box, and a yes/no question
// in a modal box whose answer is yes only when Yes is chosen (default No).
// The model's texts are plain text holding file names and are shown as
// such. Links are left to the notifier, which opens them itself once the
// model has asked.
void connectModelNotices(Orbel::Document::NotifierSingleton* notifier);

} // namespace Orbel::OrbelApp
