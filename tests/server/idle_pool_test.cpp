// The stores' pool of idle connections: each borrower has a connection of its own for its call,
// it comes back however the call ends, and the idle gauge says how many wait.
#include "server/idle_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace lg::server {
namespace {

struct FakeConnection {
    int id = 0;
};

TEST(IdlePool, EachBorrowerHasAConnectionOfItsOwnAndTheGaugeFollows) {
    std::atomic<int> idle{-1};
    IdlePool<FakeConnection> pool(idle);
    FakeConnection a{1}, b{2};
    pool.Add(&a);
    pool.Add(&b);
    EXPECT_EQ(idle.load(), 2);
    pool.With([&](FakeConnection& outer) {
        EXPECT_EQ(idle.load(), 1);
        pool.With([&](FakeConnection& inner) {
            EXPECT_NE(inner.id, outer.id);
            EXPECT_EQ(idle.load(), 0);
        });
        EXPECT_EQ(idle.load(), 1);
    });
    EXPECT_EQ(idle.load(), 2);
    EXPECT_EQ(pool.With([](FakeConnection& c) { return c.id * 10; }) % 10, 0);  // the call's result comes back
}

TEST(IdlePool, AConnectionComesBackWhenTheCallThrows) {
    std::atomic<int> idle{0};
    IdlePool<FakeConnection> pool(idle);
    FakeConnection only{1};
    pool.Add(&only);
    EXPECT_THROW(pool.With([](FakeConnection&) -> int { throw std::runtime_error("lost session"); }), std::runtime_error);
    EXPECT_EQ(pool.IdleCount(), 1u);
    EXPECT_EQ(idle.load(), 1);
}

TEST(IdlePool, ABorrowerOfABusyPoolGetsTheConnectionOnceItIsBack) {
    std::atomic<int> idle{0};
    IdlePool<FakeConnection> pool(idle);
    FakeConnection only{7};
    pool.Add(&only);
    std::thread waiter;
    std::atomic<int> got{0};
    pool.With([&](FakeConnection&) {
        waiter = std::thread([&] { pool.With([&](FakeConnection& c) { got = c.id; }); });
    });
    waiter.join();
    EXPECT_EQ(got.load(), 7);
    EXPECT_EQ(pool.IdleCount(), 1u);
}

}  // namespace
}  // namespace lg::server
