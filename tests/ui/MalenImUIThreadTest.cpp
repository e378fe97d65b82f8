#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace kx {
namespace {

// While the program's own work fills Qt's thread pool, a translucent fill
// of a tall area on the UI thread is painted at once, in place, and right.
TEST(MalenImUIThread, ATallTranslucentFillNeverWaitsForABusyPool)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore frei;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool->start([&frei] { frei.tryAcquire(1, 3000); });

    QImage bild(400, 800, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    QElapsedTimer uhr;
    uhr.start();
    {
        QPainter maler(&bild);
        maler.fillRect(bild.rect(), QColor(0, 0, 0, 128));
    }
    const qint64 ms = uhr.elapsed();
    frei.release(threads);
    pool->waitForDone();

    EXPECT_LT(ms, 1000);
    for (const QPoint punkt : {QPoint(0, 0), QPoint(399, 799), QPoint(200, 450)})
        EXPECT_NEAR(qRed(bild.pixel(punkt)), 127, 1) << punkt.x() << "," << punkt.y();
}

// Only the UI thread is answered differently: a thread of the pool still
// belongs to it and another thread does not, so Qt splits their work as before.
TEST(MalenImUIThread, OtherThreadsAreAnsweredAsQtAnswers)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    EXPECT_TRUE(pool->contains(QThread::currentThread()));

    std::atomic<int> imPool = -1;
    pool->start([&] { imPool = QThreadPool::globalInstance()->contains(QThread::currentThread()) ? 1 : 0; });
    pool->waitForDone();
    EXPECT_EQ(imPool, 1);

    std::atomic<int> eigener = -1;
    std::unique_ptr<QThread> faden(QThread::create([&] {
        eigener = QThreadPool::globalInstance()->contains(QThread::currentThread()) ? 1 : 0;
    }));
    faden->start();
    ASSERT_TRUE(faden->wait(5000));
    EXPECT_EQ(eigener, 0);
    EXPECT_FALSE(pool->contains(nullptr));
}

} // namespace
} // namespace kx
