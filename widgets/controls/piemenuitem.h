#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

namespace Orbel::UIUtil {

// An entry of a pie menu: a label and an icon drawn in its slice. A plain
// item is never shown itself; the menu owns it.
class PieMenuItem : public QWidget
{
    Q_OBJECT

public:
    PieMenuItem(const QIcon& icon, const QString& text, QWidget* parent);
    PieMenuItem(const QString& text, QWidget* parent);
    ~PieMenuItem() override;

    // The slice shows plain text: line-break and paragraph tags become one
    // blank each, every other tag is removed (with a warning).
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setIcon(const QIcon& icon);
    QIcon icon() const { return m_icon; }

    // 0 a plain item, 1 a pie menu, 2 an action.
    virtual int type() const;

signals:
    void changed();

private:
    QString m_text;
    QIcon m_icon;
};

} // namespace Orbel::UIUtil
