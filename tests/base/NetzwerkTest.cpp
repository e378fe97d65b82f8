#include "base/Netzwerk.h"

#include "support/DateiHost.h"
#include "support/OhneModule.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Turns the event loop until the transfer is finished; false after 10 s.
bool abwarten(NetzTransfer& transfer)
{
    if (transfer.istFertig())
        return true;
    QEventLoop schleife;
    QObject::connect(&transfer, &NetzTransfer::fertig, &schleife, &QEventLoop::quit);
    QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
    schleife.exec();
    return transfer.istFertig();
}

// A redirect is followed only when asked for and when no credential would go along.
TEST(NetzTransferTest, FollowsARedirectOnlyWithoutCredential)
{
    test::DateiHost host;
    host.anbieten(u"/ziel"_s, {.inhalt = "modell"});
    host.anbieten(u"/weiter"_s, {.status = 302, .weiterleitung = host.adresse(u"/ziel"_s).toEncoded()});
    using Umleitung = NetzAnfrage::Umleitung;
    const struct {
        const char* fall;
        Umleitung umleitung;
        QByteArray kopf;
        QString nutzer;
        int status;
    } faelle[] = {
        {"asked for, no credential", Umleitung::sicherer, {}, {}, 200},
        {"never", Umleitung::nie, {}, {}, 302},
        {"bearer token", Umleitung::sicherer, "Authorization", {}, 302},
        {"key header", Umleitung::sicherer, "x-api-key", {}, 302},
        {"user info", Umleitung::sicherer, {}, u"nutzer:geheim"_s, 302},
    };
    for (const auto& f : faelle) {
        NetzAnfrage anfrage;
        anfrage.adresse = host.adresse(u"/weiter"_s);
        anfrage.adresse.setUserInfo(f.nutzer);
        anfrage.umleitung = f.umleitung;
        if (!f.kopf.isEmpty())
            anfrage.kopf.emplaceBack(f.kopf, "geheim");
        const qsizetype vorher = host.anfragen().count(u"/ziel"_s);
        const NetzTransfer::Zeiger transfer = NetzTransfer::senden(anfrage);
        ASSERT_TRUE(abwarten(*transfer)) << f.fall;
        EXPECT_EQ(transfer->status(), f.status) << f.fall;
        EXPECT_EQ(host.anfragen().count(u"/ziel"_s) - vorher, f.status == 200 ? 1 : 0) << f.fall;
        if (f.status == 200)
            EXPECT_EQ(transfer->lesen(), "modell");
        else
            EXPECT_EQ(transfer->kopf("location"), host.adresse(u"/ziel"_s).toEncoded()) << f.fall;
    }
}

TEST(NetzTransferTest, WithoutTheModuleEndsAtOnceWithTheGermanReason)
{
    if (!test::inKopieOhneModule())
        return;
    NetzAnfrage anfrage;
    anfrage.adresse = QUrl(u"http://127.0.0.1:9/"_s);
    const NetzTransfer::Zeiger transfer = NetzTransfer::senden(anfrage);
    EXPECT_TRUE(transfer->istFertig());
    EXPECT_EQ(transfer->fehler(), NetzFehler::modulFehlt);
    EXPECT_FALSE(transfer->status());
    EXPECT_TRUE(transfer->fehlerText().startsWith(u"Das Programmmodul „kontorix-netz.so“ lässt sich nicht laden"_s))
        << transfer->fehlerText().toStdString();
    Netzwerk::threadBeenden(); // nothing to end, and nothing loaded for it
}

} // namespace
} // namespace kx
