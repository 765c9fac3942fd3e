/*
 * Supplies the shared behaviour of a document window's views: the active state, the pressed-in
 * frame, the log connection and empty default answers. Focus changes arrive through the activation
 * switcher at the two activation slots, which update the state and then signal the window. The
 * owner is held through a QPointer, so a container that has gone is treated like none.
 */
#include "windows/docviewframe.h"

#include "app/base/container.h"
#include "windows/docwindowmanager.h"
#include "widgets/windows/widgetactivationswitcher.h"

#include <QApplication>
#include <QClipboard>

namespace Orbel::DocWindowMan {

DocViewFrame::DocViewFrame(QWidget* parent, const char* name, Qt::WindowFlags flags, QObject* owner, bool framed)
    : QFrame(parent, flags)
    , DocMan::DocView(owner)
    , m_owner(owner)
    , m_framed(framed)
    , m_id(QUuid::createUuid())
{
    setObjectName(QString::fromLatin1(name));
    registerFocusWidget(this, this, true);
    if (m_framed) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(2);
        setMidLineWidth(2);
        setFocusPolicy(Qt::ClickFocus);
    }
    // The slots are looked up by name at run time, so renaming them means changing these strings
    // as well.
    new UIUtil::WidgetActivationSwitcher(this, this, this, SLOT(onDocViewFrameActivated()),
                                         SLOT(onDocViewFrameDeactivated()), true, nullptr, nullptr);
}

DocViewFrame::~DocViewFrame() = default;

// May be called repeatedly, since the connection is made only once.
void DocViewFrame::initConnections()
{
    auto* container = qobject_cast<OrbelBase::Container*>(m_owner.data());
    QObject* logWindow = container ? container->logWindow() : nullptr;
    if (logWindow)
        connect(this, SIGNAL(logMessage(int, QString)), logWindow, SLOT(logMessage(int, QString)),
                Qt::UniqueConnection);
}

void DocViewFrame::onWindowCreated() {}
void DocViewFrame::onWindowShown() {}
void DocViewFrame::onWindowClosing() {}
void DocViewFrame::refresh(bool) {}
void DocViewFrame::reload() {}
void DocViewFrame::reset() {}

// The empty size asks image() for an unbounded picture.
void DocViewFrame::copyImageToClipboard()
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setImage(image(QSize()), QClipboard::Clipboard);
}

bool DocViewFrame::isActive() const
{
    return m_active;
}

void DocViewFrame::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_framed)
        setFrameShadow(active ? QFrame::Sunken : QFrame::Raised);
}

// A view that overrides this must override hasImage() too, because DocWindow asks that first. The
// same holds for picture and export text.
QImage DocViewFrame::image(const QSize&)
{
    return QImage();
}

bool DocViewFrame::hasImage() const
{
    return false;
}

QPicture DocViewFrame::picture(bool)
{
    return QPicture(-1);
}

bool DocViewFrame::hasPicture() const
{
    return false;
}

QString DocViewFrame::exportText()
{
    return QString();
}

bool DocViewFrame::hasExportText() const
{
    return false;
}

// The state changes before the signal goes out, so a receiver that asks isActive() gets the new
// answer.
void DocViewFrame::onDocViewFrameActivated()
{
    setActive(true);
    emit activated(this);
}

void DocViewFrame::onDocViewFrameDeactivated()
{
    setActive(false);
    emit deactivated(this);
}

void DocViewFrame::addWindowMenuEntries(QMenu* menu, bool flag)
{
    auto* container = qobject_cast<OrbelBase::Container*>(m_owner.data());
    if (!container)
        return;
    if (DocWindowManager* commands = container->docWindowManager())
        commands->addContextMenuEntries(this, menu, flag);
}

void DocViewFrame::emitLogMessage(int flags, const QString& text)
{
    emit logMessage(flags, text);
}

DocViewFrameCreator::~DocViewFrameCreator() = default;

} // namespace Orbel::DocWindowMan
