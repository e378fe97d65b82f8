#include "base/Netzwerk.h"

#include "support/AbgelehnterPort.h"
#include "support/DateiHost.h"
#include "support/OhneModule.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QThread>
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

// Holds the thread at the first reply's first child, made once its request
// went to the HTTP thread, and hands on what that thread sends back until
// the reply has finished: all before the driver connects to it, the order
// a busy machine made now and then.
class FertigVorDenVerbindungen final : public QObject {
public:
    bool eventFilter(QObject* ziel, QEvent* event) override
    {
        auto* reply = qobject_cast<QNetworkReply*>(ziel);
        if (m_gehalten || !reply || event->type() != QEvent::ChildAdded)
            return QObject::eventFilter(ziel, event);
        m_gehalten = true;
        const QDeadlineTimer frist(10000);
        while (!reply->isFinished() && !frist.hasExpired()) {
            QThread::msleep(5);
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        }
        fertigVorher = reply->isFinished();
        return QObject::eventFilter(ziel, event);
    }
    bool fertigVorher = false;

private:
    bool m_gehalten = false;
};

// A refused connection the reply finished before the driver connected to
// it still ends the transfer, with its error.
TEST(NetzTransferTest, AReplyFinishedBeforeItsConnectionsStillEnds)
{
    if (test::inKopieOhneModule())
        return;
    const test::AbgelehnterPort port;
    ASSERT_NE(port.port(), 0);
    NetzAnfrage anfrage;
    anfrage.adresse = QUrl(u"http://127.0.0.1:%1/"_s.arg(port.port()));
    FertigVorDenVerbindungen halter;
    QCoreApplication::instance()->installEventFilter(&halter);
    const NetzTransfer::Zeiger transfer = NetzTransfer::senden(anfrage);
    QCoreApplication::instance()->removeEventFilter(&halter);
    ASSERT_TRUE(halter.fertigVorher) << "the reply had not finished before the connections";

    ASSERT_TRUE(abwarten(*transfer));
    EXPECT_EQ(transfer->fehler(), NetzFehler::verbindungAbgelehnt);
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
