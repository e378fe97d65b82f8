/*
 * Checks how a server's health answer is judged against the client's protocol number, and which
 * German texts users get from the result. A JSON answer goes through SyncVertrag::ausAntwort to a
 * Befund, whose hinweis() in turn supplies the message of a ServerFehler made from it. The
 * remaining checks pin the wording of the other server errors.
 */
#include "base/JsonValue.h"
#include "sync/ServerFehler.h"
#include "sync/SyncVertrag.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using SyncVertrag::Befund;

TEST(SyncVertrag, HealthAnswerAgainstTheClient)
{
    struct Fall {
        const char* antwort;
        qint64 client;
        Befund erwartet;
    };
    // A missing or non-numeric protokoll counts as 1, so "2" as a string against client 2 gives
    // serverZuAlt(1, 2). If both sides are too old, the server is reported: protokoll 1 with
    // min_client 5 against client 2 gives serverZuAlt(1, 2), not clientZuAlt(5, 2).
    const Fall faelle[] = {
        {R"({"protokoll":1,"min_client":1})", 1, Befund::passt()},
        {R"({"protokoll":2,"min_client":1})", 1, Befund::passt()},
        {R"({"protokoll":2})", 3, Befund::serverZuAlt(2, 3)},
        {R"({"protokoll":3,"min_client":3})", 1, Befund::clientZuAlt(3, 1)},
        {R"({"protokoll":1,"min_client":5})", 2, Befund::serverZuAlt(1, 2)},
        {R"({"status":"ok"})", 1, Befund::passt()},
        {R"({"status":"ok"})", 2, Befund::serverZuAlt(1, 2)},
        {R"({"protokoll":9,"min_client":7})", 3, Befund::clientZuAlt(7, 3)},
        {R"({"protokoll":"2"})", 2, Befund::serverZuAlt(1, 2)},
        {R"({"protokoll":1.5,"min_client":2.0})", 1, Befund::clientZuAlt(2, 1)},
        {R"([2])", 1, Befund::passt()},
    };
    for (const Fall& f : faelle) {
        const auto doc = JsonDocument::parse(QByteArrayView(f.antwort));
        // Stops the test here because the next line dereferences doc.
        ASSERT_TRUE(doc);
        EXPECT_EQ(SyncVertrag::ausAntwort(doc->root(), f.client), f.erwartet) << f.antwort;
    }
}

TEST(SyncVertrag, FindingsCompareCaseAndNumbers)
{
    EXPECT_EQ(Befund::serverZuAlt(2, 3), Befund::serverZuAlt(2, 3));
    EXPECT_NE(Befund::serverZuAlt(2, 3), Befund::serverZuAlt(2, 4));
    // Same numbers, different case: comparing the numbers alone would not be enough.
    EXPECT_NE(Befund::serverZuAlt(1, 2), Befund::clientZuAlt(1, 2));
}

TEST(SyncVertrag, HintsAndTheirErrorMessages)
{
    EXPECT_EQ(Befund::serverZuAlt(2, 3).hinweis(),
              QStringLiteral("Der Server spricht eine ältere Fassung des Sync-Vertrags (2, diese App: 3). Erst den Server "
                             "ausrollen — sonst schlagen einzelne Funktionen mitten im Sync fehl."));
    // The text names the app's number first, the reverse of the argument order (required 3, app
    // 1).
    EXPECT_EQ(Befund::clientZuAlt(3, 1).hinweis(),
              QStringLiteral("Diese App ist zu alt für den Server (App: 1, verlangt: mindestens 3). Bitte die App aktualisieren."));
    EXPECT_FALSE(Befund::passt().hinweis());
    // Without a hint to show, the message falls back to a fixed sentence.
    EXPECT_EQ(ServerFehler::protokoll(Befund::passt()).meldung(), QStringLiteral("Protokoll passt nicht."));
    EXPECT_EQ(ServerFehler::protokoll(Befund::serverZuAlt(2, 3)).meldung(), *Befund::serverZuAlt(2, 3).hinweis());
}

TEST(ServerFehler, Messages)
{
    EXPECT_EQ(ServerFehler::http(403, QStringLiteral("D")).meldung(), QStringLiteral("Server-Fehler 403: D"));
    // An empty detail also drops the colon.
    EXPECT_EQ(ServerFehler::http(500, QString()).meldung(), QStringLiteral("Server-Fehler 500"));
    EXPECT_EQ(ServerFehler::http(-1, QString()).meldung(), QStringLiteral("Server-Fehler -1"));
    EXPECT_EQ(ServerFehler::konflikt(-1).meldung(), QStringLiteral("Versionskonflikt (Server: v-1)."));
    EXPECT_EQ(ServerFehler::keineURL().meldung(), QStringLiteral("Server-URL ungültig."));
    EXPECT_EQ(ServerFehler::antwort().meldung(), QStringLiteral("Unerwartete Server-Antwort."));
    // The text must survive the trip through an exception pointer.
    EXPECT_EQ(fehlerMeldung(std::make_exception_ptr(ServerFehler::konflikt(4))), QStringLiteral("Versionskonflikt (Server: v4)."));
}

} // namespace
} // namespace kx
