#include "base/LokalerKanal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <future>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace std::chrono_literals;

// Asks from another thread while this one's event loop serves.
std::optional<QByteArray> fragen(const QString& pfad, const QByteArray& zeile)
{
    auto antwort = std::async(std::launch::async, [&] { return LokalerKanal::fragen(pfad, zeile, 300ms, 2000ms); });
    while (antwort.wait_for(5ms) != std::future_status::ready)
        QCoreApplication::processEvents();
    return antwort.get();
}

TEST(LokalerKanalTest, AnswersOneShortLineForThisUserOnly)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("kanal"));
    QFile alt(pfad); // left by a program that is gone
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.close();

    QList<QByteArray> gehoert;
    LokalerKanal server;
    const auto fehler = server.lauschen(pfad, [&](const QByteArray& zeile) {
        gehoert << zeile;
        return zeile == "zeigen\n" ? QByteArray("gezeigt\n") : QByteArray();
    });
    ASSERT_FALSE(fehler) << fehler->toStdString();
    EXPECT_EQ(QFileInfo(pfad).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    EXPECT_EQ(fragen(pfad, "zeigen\n"), QByteArray("gezeigt\n"));
    EXPECT_EQ(fragen(pfad, "anderes\n"), std::nullopt); // closed without an answer
    EXPECT_EQ(fragen(pfad, QByteArray(LokalerKanal::hoechstensZeile + 10, 'x') + '\n'), std::nullopt);
    EXPECT_EQ(gehoert, (QList<QByteArray>{"zeigen\n", "anderes\n"})) << "a line too long is not handed on";

    server.schliessen();
    EXPECT_FALSE(QFileInfo::exists(pfad));
    EXPECT_EQ(fragen(pfad, "zeigen\n"), std::nullopt); // nobody listens
}

} // namespace
} // namespace kx
