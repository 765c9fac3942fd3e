// Modal message boxes after the log window is hidden and the busy cursor
// restored, for callers that must not go on behind the box.
#pragma once

#include <QMessageBox>

class QString;
class QWidget;

namespace Orbel::Util {
class Exception;
}

namespace Orbel::UIUtil {

// The statics take and return what QMessageBox's statics of the same name
// do. Texts are rich text as in MessageBox (a line feed becomes a line
// break; outside values escaped by the caller). A default button that is
// not among the buttons is no default.
class MsgBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit MsgBox(QWidget* parent = nullptr);
    ~MsgBox() override;

    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // "Fatal Error" with the exception's message shown as text.
    static void fatalError(QWidget* parent, const Orbel::Util::Exception& error);

    // The long message dialog (LongMessageDialogImpl::showMessage) after the
    // log window is hidden; the override cursor stays as it is.
    static int longMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                           const QString& text, const QString& longText, const QString& questionText,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton);

private:
    static QMessageBox::StandardButton runBox(QMessageBox::Icon icon, QWidget* parent,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
};

} // namespace Orbel::UIUtil
