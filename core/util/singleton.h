#pragma once

namespace Orbel::Util {

template <typename T>
class SingletonInstance;

// Base of every program-wide service. Each instance is recorded in one
// process-wide list when its base is built; destroyAll() shuts them down and
// deletes them after the event loop, last made first.
//
// Writing a service
// -----------------
// The program's start-up (or a test's init()) makes each service with its
// create(), in dependency order; nothing is made on first use. destroyAll()
// deletes them in reverse order, and a test can make them again afterwards.
//
//   class FooSingleton : public QObject, public Orbel::Util::Singleton
//   {
//   public:
//       static FooSingleton* create();   // makes it once; later calls return it
//       static FooSingleton* Instance();
//       static bool hasInstance();       // for code that may run before start-up
//   private:
//       FooSingleton();
//   };
//
//   // foosingleton.cpp (the slot named after its service, so that sources
//   // of one library can share a compilation unit)
//   namespace {
//   Orbel::Util::SingletonInstance<FooSingleton> fooInstance("FooSingleton");
//   }
//   FooSingleton::FooSingleton() : Singleton(fooInstance) {}
//   FooSingleton* FooSingleton::create() { return hasInstance() ? Instance() : new FooSingleton(); }
//   FooSingleton* FooSingleton::Instance() { return fooInstance.get(&create); }
//   bool FooSingleton::hasInstance() { return fooInstance.exists(); }
//
// Instance() before create() (or after destroyAll()) is a programmer error: it
// is logged as a soft assertion and the service is made there and then, so a
// release build carries on. An interface with one implementation keeps the
// slot in the interface and recovers through the implementation's create().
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
    // Also records the instance in its class's slot until it is destroyed.
    template <typename T>
    explicit Singleton(SingletonInstance<T>& slot)
        : Singleton()
    {
        m_slot = &slot.m_instance;
        *m_slot = this;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    template <typename T>
    friend class SingletonInstance;

    static void reportMissing(const char* className);

    Singleton** m_slot = nullptr;
};

// Where a service's Instance() finds it: a namespace-scope object in the
// service's source file. Constant-initialised, so it is ready before any
// static constructor runs; the instance's Singleton base fills and clears it.
template <typename T>
class SingletonInstance
{
public:
    constexpr explicit SingletonInstance(const char* className)
        : m_className(className)
    {
    }

    bool exists() const { return m_instance != nullptr; }

    // The instance, as the type that make() returns; without one, logs the
    // programmer error and returns make()'s (the service's create()).
    template <typename Make>
    auto get(Make make) const -> decltype(make())
    {
        if (m_instance)
            return static_cast<T*>(m_instance);
        Singleton::reportMissing(m_className);
        return make();
    }

private:
    friend class Singleton;

    Singleton* m_instance = nullptr;
    const char* m_className;
};

} // namespace Orbel::Util
