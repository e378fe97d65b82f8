// GCC 12 destroyed a temporary of a co_await expression twice when it was a
// braced aggregate or a lambda closure; the build refuses that compiler. This
// pins the behaviour the coroutine code relies on with the compiler in use,
// suspending through QCoro's compiled library on the way.
#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace kx {
namespace {

struct Lebenslauf {
    std::set<const void*> lebend;
    int erzeugt = 0;
    int zerstoert = 0;
    int doppelt = 0;
};

// Registers every instance and notices a second destruction of one.
struct Stueck {
    Lebenslauf* lauf = nullptr;
    int wert = 0;

    Stueck(Lebenslauf* l, int w) : lauf(l), wert(w) { anmelden(); }
    Stueck(const Stueck& o) : lauf(o.lauf), wert(o.wert) { anmelden(); }
    Stueck(Stueck&& o) noexcept : lauf(o.lauf), wert(o.wert) { anmelden(); }
    Stueck& operator=(const Stueck&) = default;
    ~Stueck()
    {
        ++lauf->zerstoert;
        if (lauf->lebend.erase(this) == 0)
            ++lauf->doppelt;
    }

private:
    void anmelden()
    {
        ++lauf->erzeugt;
        lauf->lebend.insert(this);
    }
};

struct Auftrag {
    Stueck teil;
    QString text;
};

QCoro::Task<int> nimm(Auftrag auftrag)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return auftrag.teil.wert + int(auftrag.text.size());
}

template<class F> QCoro::Task<int> rufe(F f)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return f();
}

QCoro::Task<int> beides(Lebenslauf* lauf)
{
    const int a = co_await nimm({.teil = Stueck(lauf, 3), .text = QStringLiteral("vier")});
    const int b = co_await rufe([t = Stueck(lauf, 5)] { return t.wert; });
    co_return a + b;
}

TEST(CoAwaitTemporary, BracedAggregateAndLambdaClosureAreDestroyedOnce)
{
    Lebenslauf lauf;
    EXPECT_EQ(QCoro::waitFor(beides(&lauf)), 12);
    EXPECT_EQ(lauf.doppelt, 0);
    EXPECT_EQ(lauf.erzeugt, lauf.zerstoert);
    EXPECT_TRUE(lauf.lebend.empty());
}

} // namespace
} // namespace kx
