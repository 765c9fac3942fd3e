#pragma once

#include <QObject>
#include <QPointer>

class QFrame;
class QPlainTextEdit;
class QTextEdit;

namespace Orbel::UIUtil {

// Keeps a widget the size of a text edit's document as the user types: the
// chosen minimum and maximum limits of the target follow the document's
// size plus the target's frame. A child of the edit. A text set while the
// edit is hidden is fitted when the edit shows.
class TextEditAutoResizer : public QObject
{
    Q_OBJECT

public:
    // The edit is a QTextEdit or a QPlainTextEdit. minimumHeight and
    // minimumWidth are floors for the computed size. Fits once at once.
    TextEditAutoResizer(QObject* textEdit, QFrame* target, bool setMinimumWidth, bool setMinimumHeight,
                        bool setMaximumWidth, bool setMaximumHeight, int minimumHeight, int minimumWidth,
                        const char* name = nullptr);
    ~TextEditAutoResizer() override;

public slots:
    // The fit; nothing while the edit is not visible or has no width, or
    // once the edit or the target has gone.
    void textEditChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QPlainTextEdit> m_plainEdit;
    QPointer<QTextEdit> m_richEdit;
    QPointer<QFrame> m_target;
    bool m_setMinimumWidth;
    bool m_setMinimumHeight;
    bool m_setMaximumWidth;
    bool m_setMaximumHeight;
    int m_minimumHeight;
    int m_minimumWidth;
};

} // namespace Orbel::UIUtil
