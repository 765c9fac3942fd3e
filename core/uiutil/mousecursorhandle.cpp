/*
 * Pushes an override cursor onto the application's stack on construction and pops the top one on
 * destruction.
 */
#include "core/uiutil/mousecursorhandle.h"

#include <QCursor>
#include <QGuiApplication>

namespace Orbel::UIUtil {

MouseCursorHandle::MouseCursorHandle(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

MouseCursorHandle::~MouseCursorHandle()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Orbel::UIUtil
