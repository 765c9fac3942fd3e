/*
 * Makes an action's icon pulse by swapping in frames of growing and shrinking size on a timer.
 * makeFrames only notes the source icon and its size; renderFrames does the drawing when a frame
 * is first shown or asked for. Toggling the action or calling setAnimating runs the timer, and
 * each tick shows a frame and picks the next. The program option is a separate switch: while it is
 * off the timer may run, but the icon stays at rest.
 */
#include "widgets/actions/animatedaction.h"

#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "media/icons/icondatabase.h"
#include "model/programoptions.h"

#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QTimer>

namespace Orbel::OrbelWidgets {

namespace {

QIcon namedIcon(const char* iconName)
{
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(iconName));
}

} // namespace

AnimatedAction::AnimatedAction(const char* iconName, const QString& text, const QKeySequence& shortcut,
                               QObject* parent, const char* name)
    : Action(namedIcon(iconName), text, shortcut, parent, name)
    , m_iconName(QString::fromLatin1(iconName))
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(false);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &AnimatedAction::tick);
    connect(this, &QAction::toggled, this, &AnimatedAction::actionToggled);

    OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    // The timer and the toggle are connected before this return, so without options the action
    // still starts and stops its timer, with the animation left off.
    if (!options)
        return;
    m_animationEnabled = options->animateActionButtons();
    if (m_animationEnabled)
        makeFrames(icon());
    // Without an object store the options have no signaller; the switch then
    // stays as read.
    if (OptionsUI::OptionsSignaller* signaller = options->signaller())
        connect(signaller, &OptionsUI::OptionsSignaller::animateActionButtonsChanged, this,
                &AnimatedAction::setAnimationEnabled);
}

AnimatedAction::~AnimatedAction()
{
    m_timer->stop();
}

void AnimatedAction::setAnimationIcon(const QIcon& icon)
{
    makeFrames(icon);
}

void AnimatedAction::setAnimating(bool on)
{
    if (on)
        m_timer->start();
    else
        stopAnimation();
}

void AnimatedAction::stopAnimation()
{
    m_timer->stop();
    // The next run therefore starts from the middle size and grows. If no frames were ever made,
    // the rest index is 0, showFrame finds nothing there and the plain icon stays.
    m_currentFrame = m_restFrame;
    m_direction = 1;
    showFrame(m_restFrame);
}

bool AnimatedAction::isAnimating() const
{
    return m_timer->isActive();
}

void AnimatedAction::tick()
{
    if (m_animationEnabled) {
        // Showing comes first because it renders pending frames, and the turning point below needs
        // their number. With 8 frames the index climbs to 7, turns, falls to 0 and turns again, so
        // one full pulse takes 14 ticks, or 2.8 seconds.
        showFrame(m_currentFrame);
        m_currentFrame += m_direction;
        if (m_currentFrame > m_frames.size() - 2)
            m_direction = -1;
        if (m_currentFrame <= 0)
            m_direction = 1;
        return;
    }
    // Also when the frame to come is the rest frame but another one shows.
    if (m_currentFrame != m_restFrame || m_shownFrame != m_restFrame) {
        // The timer is left running, so the pulse resumes by itself when the option is turned on
        // again.
        m_currentFrame = m_restFrame;
        m_direction = 1;
        showFrame(m_restFrame);
    }
}

void AnimatedAction::actionToggled(bool checked)
{
    setAnimating(checked);
}

void AnimatedAction::setAnimationEnabled(bool on)
{
    m_animationEnabled = on;
    if (on)
        makeFrames(namedIcon(m_iconName.toLatin1().constData()));
}

void AnimatedAction::makeFrames(const QIcon& icon)
{
    // The icon size of now, whenever they are rendered.
    m_frameSide = IconDB::IconDatabase::Instance()->iconSize();
    // Has to match the count in renderFrames, since the rest frame is chosen before any frame
    // exists. An icon size of 32 gives 8 frames with frame 4 at rest.
    const int count = m_frameSide / 4;
    m_frames.clear();
    m_frameSource = icon;
    m_framesPending = true;
    m_restFrame = count / 2;
    // The icon shown is no frame of the new set.
    m_shownFrame = -1;
}

const QList<QIcon>& AnimatedAction::frames() const
{
    renderFrames();
    return m_frames;
}

void AnimatedAction::renderFrames() const
{
    if (!m_framesPending)
        return;
    // The flag and the source are cleared up front, so the set is rendered once and the source
    // icon is not kept alive afterwards.
    m_framesPending = false;
    const QIcon icon = m_frameSource;
    m_frameSource = QIcon();
    const int side = m_frameSide;
    const int count = side / 4;
    const int smallest = side * 3 / 4;
    const int largest = side * 5 / 4;

    QList<QIcon> frames;
    frames.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double step = count > 1 ? double(i) / double(count - 1) : 0.0;
        // For a side of 32 the extents run from 24 to 40 over 8 frames; frame 4 gets 4/7 of the 16
        // between them and comes out at 33, close to the nominal size.
        const int extent = int(step * double(largest - smallest) + double(smallest));
        const int offset = largest / 2 - extent / 2;
        QIcon frame;
        for (QIcon::Mode mode : { QIcon::Normal, QIcon::Active, QIcon::Disabled }) {
            const QPixmap source = icon.pixmap(QSize(extent, extent), mode, QIcon::Off);
            // Every frame has a canvas of the largest size, so only the picture inside it changes
            // size, not the icon itself.
            QPixmap canvas(largest, largest);
            canvas.fill(Qt::transparent);
            {
                // The inner scope ends the painter before the canvas is copied into the icon.
                QPainter painter(&canvas);
                painter.drawPixmap(QRect(offset - 1, offset - 1, extent, extent), source);
            }
            frame.addPixmap(canvas, mode, QIcon::Off);
        }
        frames.append(frame);
    }
    m_frames = frames;
}

void AnimatedAction::showFrame(int index)
{
    renderFrames();
    if (index < 0 || index >= m_frames.size())
        return;
    setIcon(m_frames.at(index));
    m_shownFrame = index;
}

} // namespace Orbel::OrbelWidgets
