/*
 * Sets up the splitter's fixed look and makes it use its own handle class, whose painting is still
 * that of QSplitterHandle.
 */
#include "windows/docwindowsplitter.h"

namespace Orbel::DocWindowMan {

DocWindowSplitter::DocWindowSplitter(QWidget* parent)
    : QSplitter(parent)
{
    setContentsMargins(2, 2, 2, 2);
    setHandleWidth(6);
    setOpaqueResize(true);
}

DocWindowSplitter::~DocWindowSplitter() = default;

// QSplitter calls this whenever it needs a handle; passing this as parent gives the splitter
// ownership.
QSplitterHandle* DocWindowSplitter::createHandle()
{
    return new DocWindowSplitterHandle(orientation(), this);
}

DocWindowSplitterHandle::DocWindowSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

DocWindowSplitterHandle::~DocWindowSplitterHandle() = default;

void DocWindowSplitterHandle::paintEvent(QPaintEvent* event)
{
    QSplitterHandle::paintEvent(event);
}

} // namespace Orbel::DocWindowMan
