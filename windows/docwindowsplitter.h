/*
 * Declares a QSplitter and its matching handle class; the two are tied together only through the
 * createHandle override.
 */
#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace Orbel::DocWindowMan {

// The splitter that holds a document window's views.
class DocWindowSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit DocWindowSplitter(QWidget* parent);
    ~DocWindowSplitter() override;

protected:
    // Without this override QSplitter would make plain handles and
    // DocWindowSplitterHandle::paintEvent would not run.
    QSplitterHandle* createHandle() override;
};

class DocWindowSplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    DocWindowSplitterHandle(Qt::Orientation orientation, QSplitter* parent);
    ~DocWindowSplitterHandle() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Orbel::DocWindowMan
