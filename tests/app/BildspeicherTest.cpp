#include "app/Bildspeicher.h"

#include "support/TestEnvironment.h"
#include "support/WeicheGrenze.h"

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace kx {
namespace {

long seitenfehlerDiesesFadens()
{
    rusage r{};
    ::getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt;
}

const uchar* bildspeicherBits(QWidget& fenster)
{
    QBackingStore* speicher = fenster.backingStore();
    QPaintDevice* geraet = speicher ? speicher->paintDevice() : nullptr;
    if (!geraet || geraet->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(geraet)->constBits();
}

// A window that notes what its first paint found: the store's image, and the
// page faults of the UI thread since the show, its background filled.
class Fenster : public QWidget {
public:
    Fenster()
    {
        // Larger than glibc ever serves from its heap: the image is a fresh mapping.
        resize(3000, 3000);
        (void)winId();
    }
    void zeigen()
    {
        m_fehlerVorher = seitenfehlerDiesesFadens();
        show();
    }
    bool gemalt = false;
    long fehlerBisZumBild = 0;
    const uchar* bitsBeimBild = nullptr;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (gemalt)
            return;
        gemalt = true;
        fehlerBisZumBild = seitenfehlerDiesesFadens() - m_fehlerVorher;
        bitsBeimBild = bildspeicherBits(*this);
    }

private:
    long m_fehlerVorher = 0;
};

class BildspeicherTest : public test::IsolatedTest {};

// The store is made at the window's size before the show, and the first paint
// fills it as it is, its pages already in: it takes far fewer faults than the
// image has pages, where the same window without it takes one for each.
TEST_F(BildspeicherTest, TheFirstPaintFindsTheStoreMadeWithItsPagesIn)
{
    const long seiten = 3000L * 3000 * 4 / ::sysconf(_SC_PAGESIZE);

    auto ohne = std::make_unique<Fenster>();
    ohne->zeigen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ohne->gemalt; }, 5000));
    if (ohne->fehlerBisZumBild < seiten)
        GTEST_SKIP() << "Der Kern gibt dem Bild hier keine frischen kleinen Seiten: " << ohne->fehlerBisZumBild;
    ohne.reset();

    Fenster mit;
    const uchar* vorab = nullptr;
    {
        Bildspeicher speicher(mit);
        ASSERT_EQ(mit.backingStore()->size(), mit.size());
        vorab = bildspeicherBits(mit);
        ASSERT_NE(vorab, nullptr);
        speicher.abwarten();
    }
    mit.zeigen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mit.gemalt; }, 5000));
    EXPECT_EQ(mit.bitsBeimBild, vorab) << "the paint made the store again";
    EXPECT_LT(mit.fehlerBisZumBild, seiten / 4);
}

// Under a limit on the process's memory the store is left to the first paint:
// made earlier it would take room the start's other threads may still need.
TEST_F(BildspeicherTest, UnderAMemoryLimitTheStoreWaitsForThePaint)
{
    rlimit vorher{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &vorher), 0);
    if (vorher.rlim_cur != RLIM_INFINITY)
        GTEST_SKIP() << "Der Adressraum ist schon begrenzt";
    // Far above anything the process maps.
    ASSERT_TRUE(test::weichBegrenzen(RLIMIT_AS, rlim_t(1) << 62));
    Fenster fenster;
    {
        Bildspeicher speicher(fenster);
    }
    const QSize vorab = fenster.backingStore()->size();
    ASSERT_TRUE(test::grenzeFrei(RLIMIT_AS));
    EXPECT_FALSE(vorab.isValid()) << vorab.width() << "x" << vorab.height();
}

} // namespace
} // namespace kx
