#include "base/FileImage.h"
#include "support/HeapKarte.h"
#include "support/StopNachDenErstenBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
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
    EXPECT_FALSE(image->geschrumpft());
}

QString dateiMit(const QTemporaryDir& ordner, const QByteArray& inhalt)
{
    const QString pfad = ordner.filePath(QStringLiteral("datei"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        return {};
    return pfad;
}

// Another program cuts the file short while its bytes are in use: the bytes
// beyond its new end read as zeros and the image says so, where the mapped
// pages would have ended the program.
TEST(FileImageTest, AFileCutShortUnderItsImageReadsAsZerosAndIsNoted)
{
    QTemporaryDir ordner;
    const QByteArray inhalt(3 * FileImage::piece, 'x');
    const QString pfad = dateiMit(ordner, inhalt);
    const int fd = oeffnen(pfad);
    ASSERT_GE(fd, 0);
    const auto image = FileImage::read(fd, inhalt.size());
    ::close(fd);
    ASSERT_TRUE(image);
    ASSERT_TRUE(QFile::resize(pfad, 100));

    const QByteArrayView bytes = image->bytes();
    qsizetype xe = 0;
    for (const char c : bytes)
        xe += c == 'x';
    EXPECT_TRUE(image->geschrumpft());
    EXPECT_GE(xe, 100);
    EXPECT_LT(xe, inhalt.size());
    EXPECT_EQ(bytes.back(), '\0');
}

// A fault in a mapping no image holds ends the program as it always did;
// so does one in an image's former place once the image is gone.
TEST(FileImageTest, ABusErrorOutsideAnImageStillEndsTheProgram)
{
    QTemporaryDir ordner;
    const auto abgeschnitten = [&](bool ueberEinBild) {
        const QString pfad = dateiMit(ordner, QByteArray(1 << 20, 'y'));
        const int fd = oeffnen(pfad);
        std::optional<FileImage> image = FileImage::read(fd, 1 << 20); // sets the guard up
        if (!image)
            std::_Exit(2);
        const char* bytes = image->bytes().data();
        if (!ueberEinBild) {
            image.reset();
            bytes = static_cast<const char*>(::mmap(nullptr, 1 << 20, PROT_READ, MAP_PRIVATE, fd, 0));
        }
        if (!QFile::resize(pfad, 0))
            std::_Exit(3);
        volatile char c = bytes[(1 << 20) - 1];
        (void)c;
        std::_Exit(ueberEinBild && image->geschrumpft() ? 0 : 4);
    };
    if (test::glibcsAllokator)
        EXPECT_EXIT(abgeschnitten(false), ::testing::KilledBySignal(SIGBUS), "");
    else // the sanitizer's own handler takes the signal it was given on, reports it and exits
        EXPECT_EXIT(abgeschnitten(false), ::testing::ExitedWithCode(1), "AddressSanitizer: BUS");
    EXPECT_EXIT(abgeschnitten(true), ::testing::ExitedWithCode(0), "");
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
    const auto gelesen = test::stopNachDenErstenBytes(pfad, [&](std::stop_token halt) {
        image = FileImage::read(fd, groesse, nullptr, halt);
    });
    ::close(fd);
    if (!gelesen)
        GTEST_SKIP() << "the page cache cannot be looked at here";
    EXPECT_FALSE(image) << "the stop was not seen";
    EXPECT_LT(*gelesen, groesse / 4) << *gelesen / (1 << 20) << " MiB read";
}

} // namespace
} // namespace kx
