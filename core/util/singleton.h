#pragma once

namespace Orbel::Util {

// Base of every program-wide service. Each instance is recorded in one
// process-wide list when its base is built; destroyAll() shuts them down and
// deletes them after the event loop, last made first.
class Singleton
{
public:
    virtual ~Singleton();

    // Called by destroyAll() right before the instance is deleted.
    virtual void shutdown();

    // Shuts down and deletes every registered singleton, newest first. A
    // singleton made during the teardown is destroyed next.
    static void destroyAll();

protected:
    Singleton();

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

} // namespace Orbel::Util
