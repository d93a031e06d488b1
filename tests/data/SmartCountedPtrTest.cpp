/*
 * Tests the counted pointer: sharing, casting, release on several threads, and what happens when
 * an empty one is dereferenced. Tracked objects count their destructions in an integer owned by
 * the test, so "exactly once" can be checked after the last pointer is gone. The logging tests use
 * a fixture that installs a capturing sink, and read the collected lines from a global vector.
 */
#include "MainLogSink.h"
#include "SmartCountedPtr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The counter must outlive the object, which is why the tests declare it outside the block that
// holds the pointers.
struct Tracked {
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    virtual ~Tracked() { ++*m_destroyed; }
    int* m_destroyed;
};

// With a counter of its own, it shows whether destruction began at the derived class or ran the
// base's part alone.
struct Derived : Tracked {
    Derived(int* destroyed, int* derivedDestroyed) : Tracked(destroyed), m_derivedDestroyed(derivedDestroyed) {}
    ~Derived() override { ++*m_derivedDestroyed; }
    int* m_derivedDestroyed;
};

// hasSource tells a null source from an empty one, since both are stored as an empty text.
struct LoggedLine {
    std::string text;
    std::string source;
    bool hasSource = false;
};
std::vector<LoggedLine> gLogged;

// The sink is set as a plain function without a context, so the lines go to a global. Both texts
// are copied, and nothing depends on the pointers after the call.
void CaptureLog(const char* text, const char* source) {
    gLogged.push_back({text, source ? source : "", source != nullptr});
}

class CapturedMainLog : public ::testing::Test {
protected:
    // Clearing first lets each test count its lines from zero.
    void SetUp() override {
        gLogged.clear();
        Vantrel::Data::SetMainLogSink(&CaptureLog);
    }
    // Takes the sink out again, so later tests do not log into gLogged.
    void TearDown() override { Vantrel::Data::SetMainLogSink(nullptr); }
};

} // namespace

TEST(SmartCountedPtr, EmptyPointersTouchNoCount) {
    SmartCountedPtr<Tracked> empty;
    SmartCountedPtr<Tracked> copy(empty);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(copy.controlBlock(), nullptr);
    copy = empty;
    copy.reset();
    EXPECT_EQ(empty.useCount(), 0);
}

TEST(SmartCountedPtr, LastReleaseDestroysOnceAndSelfAssignmentKeepsTheObject) {
    int destroyed = 0;
    {
        SmartCountedPtr<Tracked> first(new Tracked(&destroyed));
        SmartCountedPtr<Tracked> second(first);
        SmartCountedPtr<Tracked> third;
        third = second;
        EXPECT_EQ(first.useCount(), 3);
        const SmartCountedPtr<Tracked>& alias = third;
        // An assignment to itself, by way of a reference: the count must stay at 3 and the object
        // must live on.
        third = alias;
        EXPECT_EQ(first.useCount(), 3);
        first.reset();
        second.reset();
        EXPECT_EQ(destroyed, 0);
        ASSERT_NE(third.get(), nullptr);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartCountedPtr, BasePointerDestroysTheDerivedObject) {
    int destroyed = 0;
    int derivedDestroyed = 0;
    {
        SmartCountedPtr<Derived> derived(new Derived(&destroyed, &derivedDestroyed));
        SmartCountedPtr<Tracked> base(derived);
        // From here the base pointer is the sole owner, so the destruction at the end of the block
        // goes through it and must still reach Derived.
        derived.reset();
        EXPECT_EQ(derivedDestroyed, 0);
        EXPECT_TRUE(base.dynamicCast<Derived>());
    }
    EXPECT_EQ(derivedDestroyed, 1);
    EXPECT_EQ(destroyed, 1);
}

// Made in one block with its counts: shared, cast and dropped like an adopted object; a constructor that
// throws leaves nothing behind (the address sanitizer's leak check sees the block).
TEST(SmartCountedPtr, MadeObjectsShareCastAndDestroyOnce) {
    int destroyed = 0;
    int derivedDestroyed = 0;
    {
        const SmartCountedPtr<Derived> made = MakeCounted<Derived>(&destroyed, &derivedDestroyed);
        ASSERT_NE(made.get(), nullptr);
        EXPECT_EQ(made->m_destroyed, &destroyed);
        SmartCountedPtr<Tracked> base(made);
        EXPECT_EQ(made.useCount(), 2);
        // The cast joins the same count and does not start a second one, which would destroy the
        // object twice. With made, base and back the count is 3.
        const SmartCountedPtr<Derived> back = base.dynamicCast<Derived>();
        EXPECT_EQ(back.get(), made.get());
        EXPECT_EQ(made.useCount(), 3);
    }
    EXPECT_EQ(derivedDestroyed, 1);
    EXPECT_EQ(destroyed, 1);

    // The member is complete when the constructor's body throws, so C++ destroys it during
    // unwinding but does not run the destructor of Throws.
    struct Throws {
        explicit Throws(int* destroyed) : m_member(destroyed) { throw std::runtime_error("refused"); }
        Tracked m_member;
    };
    EXPECT_THROW(MakeCounted<Throws>(&destroyed), std::runtime_error);
    // The member made before the throw is destroyed with it; the object itself never was.
    EXPECT_EQ(destroyed, 2);
}

TEST(SmartCountedPtr, ReleasesOnManyThreadsDestroyOnce) {
    int destroyed = 0;
    {
        SmartCountedPtr<Tracked> shared(new Tracked(&destroyed));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([copy = shared]() mutable {
                // Four threads copy and release 10000 times each on one shared count, so a lost
                // update would show as a wrong final count or a wrong number of destructions.
                for (int i = 0; i < 10000; ++i) {
                    SmartCountedPtr<Tracked> local(copy);
                    local.reset();
                }
            });
        for (auto& thread : threads)
            thread.join();
        // Meaningful only after the joins, since each thread holds its captured copy until it
        // ends.
        EXPECT_EQ(shared.useCount(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CapturedMainLog, EmptyDereferenceThrowsAndLogsOneLineWithTheClassName) {
    SmartCountedPtr<Tracked> empty;
    EXPECT_THROW((void)empty->m_destroyed, BaseException);
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_EQ(gLogged[0].text, "operator->() NULL PTR SmartCountedPtr 56");
    // The class name arrives as the sink's second argument. It is searched for because compilers
    // spell type names differently.
    EXPECT_NE(gLogged[0].source.find("Tracked"), std::string::npos) << gLogged[0].source;

    try {
        (void)*empty;
        // Without this a dereference that did not throw would pass unnoticed.
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator*() NULL PTR");
        EXPECT_EQ(error.line(), 61);
    }
    ASSERT_EQ(gLogged.size(), 2u);
    EXPECT_EQ(gLogged[1].text, "operator*() NULL PTR SmartCountedPtr 61");
}

TEST_F(CapturedMainLog, ExceptionWithoutExtraTextLogsTheComposedTextAlone) {
    // Constructing the exception is what logs, even though it is never thrown. The text joins
    // message, name and number with blanks, giving "bad thing Loader 7", and the sink gets a null
    // source.
    const BaseException error("bad thing", "Loader", 7);
    const BaseException copy(error); // copies made by a throw log nothing
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_EQ(gLogged[0].text, "bad thing Loader 7");
    EXPECT_FALSE(gLogged[0].hasSource);
    EXPECT_EQ(copy.line(), 7);
}
