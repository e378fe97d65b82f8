/*
 * Checks the version details from the plain text functions up to the card that shows them. The
 * text tests feed in fixed values and answers, while the card tests use a SyncEngine with or
 * without an account and a test server. The card asks the server only when its button is pressed,
 * reports the end by a signal and then adds the result to its report line. The button is hidden
 * and shown again rather than rebuilt, which keeps the keyboard focus in place.
 */
#include "update/Produktversion.h"
#include "app/VersionsInfoView.h"
#include "support/Kind.h"
#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "sync/SyncEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kx;

TEST(Produktversion, LineForReports)
{
    namespace P = Produktversion;
    const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    // The build is given only where it adds something: one that equals the version or is empty
    // yields nullopt, and without a version it stands alone.
    EXPECT_EQ(P::bauNeben(text("2.1"), text("2.1.7")), text("2.1.7"));
    EXPECT_EQ(P::bauNeben(text("2.1"), text("2.1")), std::nullopt);
    EXPECT_EQ(P::bauNeben(std::nullopt, text("37")), text("37"));
    EXPECT_EQ(P::bauNeben(text("2.1"), text("")), std::nullopt);
    EXPECT_EQ(P::kennzeile(text("2.1"), text("2.1.7"), QStringLiteral("Debian GNU/Linux 12 (bookworm)")),
              "Kontorix 2.1 (2.1.7) · Protokoll 1 · Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(P::kennzeile(std::nullopt, text("37"), QStringLiteral("X")), "Kontorix Entwicklungsstand (37) · Protokoll 1 · X");
    // The input has the form of an os-release file. Only the PRETTY_NAME line counts and its
    // quotes are removed; the plain NAME line is no substitute, as the next case shows.
    EXPECT_EQ(P::prettyName(QStringLiteral("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n")),
              text("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(P::prettyName(QStringLiteral("NAME=Arch\n")), std::nullopt);
    // The running program: its version is the project version, the system line is never empty.
    EXPECT_TRUE(P::kurz().has_value());
    EXPECT_FALSE(P::system().isEmpty());
    EXPECT_TRUE(P::kennzeile().startsWith(QStringLiteral("Kontorix ") + *P::kurz()));
}

TEST(VersionsInfoView, HealthAnswersAndTheirVerdicts)
{
    using B = SyncVertrag::Befund;
    struct Case {
        std::optional<QByteArray> antwort;
        QString text;
        std::optional<B> befund;
    };
    // A field that is missing or has the wrong type falls back: version to "unbekannt", protokoll
    // and min_client to 1. So "protokoll":"2" as a string counts as 1 and still fits. A protokoll
    // of 0 lies below the app's own 1 and makes the server too old, a min_client of 2 lies above
    // it and makes the app too old. An array is valid JSON and gets all the fallbacks, but
    // "<html>" is not JSON and is treated like no answer, without a verdict.
    const std::vector<Case> cases{
        {QByteArray(R"({"version":"1.4","protokoll":1,"min_client":1})"), "1.4 · Protokoll 1 · min. Client 1", B::passt()},
        {QByteArray(R"({"protokoll":0})"), "unbekannt · Protokoll 0 · min. Client 1", B::serverZuAlt(0, 1)},
        {QByteArray(R"({"min_client":2})"), "unbekannt · Protokoll 1 · min. Client 2", B::clientZuAlt(2, 1)},
        {QByteArray(R"([1,2])"), "unbekannt · Protokoll 1 · min. Client 1", B::passt()},
        {QByteArray(R"({"version":3,"protokoll":"2"})"), "unbekannt · Protokoll 1 · min. Client 1", B::passt()},
        {QByteArray("<html>"), "nicht erreichbar", std::nullopt},
        {std::nullopt, "nicht erreichbar", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto e = VersionsInfoView::auswerten(c.antwort);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.befund, c.befund);
    }
}

class VersionsInfoViewTest : public kx::test::IsolatedTest {};

using kx::test::kind;

namespace {

QPushButton* pruefenKnopf(const VersionsInfoView& karte)
{
    return kind<QPushButton>(karte, "serverPruefen");
}

} // namespace

TEST_F(VersionsInfoViewTest, WithoutAccountNoCheckAndTheReportIsTheLine)
{
    SyncEngine sync;
    VersionsInfoView karte(sync);
    // The card is never shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the button would appear along with the card.
    EXPECT_FALSE(pruefenKnopf(karte)->isVisibleTo(&karte));
    EXPECT_EQ(karte.zeilenBeschriftungen().mid(0, 1), QStringList{"Produktversion"});
    EXPECT_TRUE(karte.zeilenBeschriftungen().contains("Protokoll (diese App)"));
    karte.kopieren();
    EXPECT_EQ(QApplication::clipboard()->text(), Produktversion::kennzeile());
    EXPECT_EQ(kind<QPushButton>(karte, "angabenKopieren")->text(), "Kopiert");
}

TEST_F(VersionsInfoViewTest, ServerCheckRunsOnlyOnRequestAndEndsInTheReport)
{
    kx::test::SyncTestServer server;
    SyncEngine sync;
    sync.setKonto(ServerKonto{.url = server.url()});
    VersionsInfoView karte(sync);
    ASSERT_TRUE(pruefenKnopf(karte)->isVisibleTo(&karte));
    EXPECT_TRUE(server.anfragen().empty()) << "no check without the button";

    // Set up before the click, so that the signal cannot be missed.
    QSignalSpy fertig(&karte, &VersionsInfoView::pruefungFertig);
    pruefenKnopf(karte)->click();
    // The check runs on after click returns; the result is there only once the signal has come.
    EXPECT_TRUE(karte.laeuft());
    ASSERT_TRUE(fertig.wait(10000));
    EXPECT_FALSE(karte.laeuft());
    // These are the fallback values, so the server did answer with JSON but without usable version
    // fields.
    EXPECT_EQ(karte.serverText(), QStringLiteral("unbekannt · Protokoll 1 · min. Client 1"));
    EXPECT_EQ(karte.serverHinweis(), "Protokollstände passen zusammen");
    EXPECT_FALSE(pruefenKnopf(karte)->isVisibleTo(&karte)) << "a result replaces the button";
    EXPECT_EQ(karte.bericht(), Produktversion::kennzeile() + " · Server unbekannt · Protokoll 1 · min. Client 1");

    server.stoppen();
    VersionsInfoView zweite(sync);
    QSignalSpy zweitFertig(&zweite, &VersionsInfoView::pruefungFertig);
    pruefenKnopf(zweite)->click();
    // With the server gone the failure may already be reported during the click. wait only notices
    // signals that come after it starts, so the count has to be looked at first.
    ASSERT_TRUE(zweitFertig.count() > 0 || zweitFertig.wait(20000));
    EXPECT_EQ(zweite.serverText(), QStringLiteral("nicht erreichbar"));
    EXPECT_TRUE(zweite.serverHinweis().isEmpty());
    EXPECT_TRUE(zweite.bericht().endsWith(" · Server nicht erreichbar"));
}

TEST_F(VersionsInfoViewTest, TheCheckButtonStaysTheSameWidgetThroughStateChanges)
{
    kx::test::SyncTestServer server;
    SyncEngine sync;
    sync.setKonto(ServerKonto{.url = server.url()});
    VersionsInfoView karte(sync);
    karte.show();
    karte.activateWindow();
    // A widget takes the keyboard focus only in an active window, and the focus checks below
    // depend on that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&karte));
    // Becomes null when the button is deleted, so a rebuilt button is noticed even if the new one
    // looks the same.
    const QPointer<QPushButton> knopf = pruefenKnopf(karte);
    knopf->setFocus();
    ASSERT_TRUE(knopf->hasFocus());

    // Another account, the same state: nothing is made again and the focus stays.
    sync.setKonto(ServerKonto{.url = server.url()});
    ASSERT_EQ(pruefenKnopf(karte), knopf.data());
    EXPECT_TRUE(knopf->hasFocus());

    QSignalSpy fertig(&karte, &VersionsInfoView::pruefungFertig);
    knopf->click();
    ASSERT_TRUE(karte.laeuft());
    ASSERT_FALSE(knopf.isNull()) << "the pressed button outlives its own click";
    EXPECT_EQ(pruefenKnopf(karte), knopf.data());
    // Disabled while the check runs, which rules out a second start, but still visible.
    EXPECT_FALSE(knopf->isEnabled());
    EXPECT_TRUE(knopf->isVisible());
    ASSERT_TRUE(fertig.wait(10000));
    // The result hides the button and does not delete it.
    EXPECT_FALSE(knopf.isNull());
    EXPECT_FALSE(knopf->isVisible());

    // Losing the account must not bring the button back, even though the result that replaced it
    // goes away with the server row.
    sync.setKonto(std::nullopt);
    EXPECT_FALSE(knopf->isVisible());
    EXPECT_EQ(karte.zeilenBeschriftungen().count("Server"), 0) << "no server row without an account";
}
