#pragma once

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAbstractItemModel;
class QAbstractItemView;
class QAccessibleInterface;
class QPixmap;

namespace Orbel::OrbelWidgets {

// A labelled combo box for tool bars and the ribbon: a QComboBox above a
// small caption that is shown only while the option "usestextlabel" is on.
// Its combo-box interface forwards to the inner combo; once that is gone,
// setters do nothing and getters give empty answers.
class ComboBox : public QWidget
{
    Q_OBJECT

public:
    ComboBox(const QString& caption, int iconSize, QWidget* parent);
    ~ComboBox() override;

    // The inner combo, for instance to register the widget by name.
    QComboBox* comboBox() const { return m_comboBox; }
    QLabel* label() const { return m_label; }
    bool usesLabels() const { return m_usesLabels; }

    // Inserted and added pixmaps are scaled to the icon size, and the inner
    // combo is limited to the pixmap's own width + 24; changed item icons
    // are taken as they are.
    virtual void insertItem(const QString& text, int index);
    virtual void insertItem(const QPixmap& pixmap, int index);
    virtual void changeItem(const QPixmap& pixmap, const QVariant& data, int index);
    virtual void changeItem(const QPixmap& pixmap, const QString& text, int index);
    virtual void changeItem(const QString& text, int index);
    virtual void changeItem(const QPixmap& pixmap, int index);
    virtual void addItem(const QPixmap& pixmap, const QString& text, const QVariant& data);
    virtual void addItem(const QPixmap& pixmap, const QVariant& data);
    virtual void addItem(const QString& text, const QVariant& data);
    virtual void insertStringList(const QStringList& list, int index);
    // The first count strings (null ones skipped) when count > 0, else the
    // strings up to the first null one; a null array inserts nothing.
    virtual void insertStrList(const char** strings, int count, int index);
    virtual void removeItem(int index);
    virtual void setCurrentIndex(int index);
    // Without activated, currentIndexChanged or currentTextChanged.
    virtual void setCurrentIndexSilently(int index);
    virtual void setMaxVisibleItems(int count);
    virtual void clear();
    virtual void setFont(const QFont& font);
    virtual void setDuplicatesEnabled(bool enabled);
    // Replaces the text of the current item.
    virtual void setCurrentText(const QString& text);
    virtual void setEditable(bool editable);
    virtual bool isEditable() const;
    virtual void setInsertPolicy(QComboBox::InsertPolicy policy);
    // Whole display texts; case-insensitive unless asked.
    virtual int findText(const QString& text, bool caseSensitive) const;
    virtual QString labelText() const;
    virtual void setModel(QAbstractItemModel* model);
    virtual void setView(QAbstractItemView* view);
    virtual int currentIndex() const;
    virtual QString currentText() const;
    // The user-role data of the current item.
    virtual QVariant currentData() const;
    virtual QFont font() const;
    virtual int count() const;
    virtual QString itemText(int index) const;
    virtual QVariant itemData(int index, int role) const;

    QSize minimumSizeHint() const override;

public slots:
    void usesLabelsToggled(bool on);

signals:
    void activated(int index);
    void currentIndexChanged(int index);
    void currentTextChanged(const QString& text);
    void currentTextEdited(const QString& text);

private:
    QPixmap fittedPixmap(const QPixmap& pixmap);

    QPointer<QLabel> m_label;
    bool m_usesLabels = false;
    QPointer<QComboBox> m_comboBox;
};

// The accessibility factory of ComboBox, which the application installs at
// start-up: an AccessibleComboBox for the key "Orbel::OrbelWidgets::ComboBox"
// and such a widget, null for anything else.
QAccessibleInterface* comboBoxAccessibleFactory(const QString& key, QObject* object);

} // namespace Orbel::OrbelWidgets
