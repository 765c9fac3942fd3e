// How long work reports messages and progress without knowing who shows them.
#pragma once

class QString;

namespace Orbel::Util {

class ProgressHandler
{
public:
    virtual ~ProgressHandler() = default;

    virtual void setAllowCancel(bool allow) = 0;
    // Polled by the work between steps.
    virtual bool isCancelled() const = 0;
    virtual void setTotalSteps(int steps) = 0;
    virtual void setProgress(int value) = 0;
    virtual void incProgress() = 0;
    virtual void hideProgress() = 0;
    virtual void setLabelText(const QString& text) = 0;
    virtual void setStepTitle(const QString& title) = 0;
    // flags: a message level and commands to the log window.
    virtual void log(int flags, const QString& text) = 0;
    // A message that also becomes the step text of the progress display.
    virtual void logStepMessage(const QString& text) = 0;
    // Shows the log later if the work is still running then.
    virtual void showDelayed() = 0;
    virtual void cancelDelayedShow() = 0;
};

} // namespace Orbel::Util
