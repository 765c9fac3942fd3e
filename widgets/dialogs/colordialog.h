// A colour chooser that does not block its caller.
#pragma once

class QColor;
class QObject;
class QString;
class QWidget;

namespace Orbel::UIUtil {

// Shows a colour dialog and returns at once; the chosen colour reaches the
// receiver's member (a slot signature as Qt's SLOT macro writes it, taking
// a QColor). The dialog deletes itself when closed. Nothing without a
// receiver and a member.
void openColorDialog(QWidget* parent, const QString& title, const QColor& color, const QObject* receiver,
                     const char* member);

} // namespace Orbel::UIUtil
