// The list of languages of the document properties: hundreds of names, the
// same in every dialog of a run. Its size is what a combo box sized to its
// contents gives, with the widest name measured once per font rather than
// every name at every dialog's first layout.
#pragma once

#include <QComboBox>
#include <QString>

namespace Orbel::DocMan {

class LanguageComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LanguageComboBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The widest item text as the box measures it; -1 when the box is not
    // one this answers for (icons, a placeholder, another size policy).
    int widestText() const;

    mutable int m_widest = -1;
    mutable int m_widestFor = -1; // the item count it was found for
};

} // namespace Orbel::DocMan
