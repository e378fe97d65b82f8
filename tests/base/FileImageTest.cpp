#include "base/FileImage.h"
#include "support/StopNachDenErstenBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace kx {
namespace {

int oeffnen(const QString& pfad)
{
    return ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
}

// A file of several pieces and a ragged end arrives whole and in order.
TEST(FileImageTest, AFileOfManyPiecesReadsAsItIs)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("datei"));
    QByteArray inhalt(qsizetype(2 * FileImage::piece + 12345), Qt::Uninitialized);
    for (qsizetype i = 0; i < inhalt.size(); ++i)
        inhalt[i] = char((i * 7919) >> 5);
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
    f.close();

    const int fd = oeffnen(pfad);
    ASSERT_GE(fd, 0);
    const auto image = FileImage::read(fd, inhalt.size());
    ::close(fd);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->bytes() == QByteArrayView(inhalt));
}

// A stop asked for while a huge file is read ends the read after the piece
// under way, with nothing: a signal must not wait for all of the file.
TEST(FileImageTest, AStopDuringTheReadOfAHugeFileEndsItAfterAFewPieces)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("gross"));
    constexpr qint64 groesse = qint64(512) << 20;
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(groesse)); // sparse: no disk, and zeros read fast
    f.close();

    const int fd = oeffnen(pfad);
    ASSERT_GE(fd, 0);
    std::optional<FileImage> image;
    const auto gelesen = test::stopNachDenErstenBytes([&](std::stop_token halt) {
        image = FileImage::read(fd, groesse, nullptr, halt);
    });
    ::close(fd);
    if (!gelesen)
        GTEST_SKIP() << "this kernel counts no reads per thread";
    EXPECT_FALSE(image) << "the stop was not seen";
    EXPECT_LT(*gelesen, groesse / 4) << *gelesen / (1 << 20) << " MiB read";
}

} // namespace
} // namespace kx
