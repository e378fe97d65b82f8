// A meeting-analysis answer of 32,000 tokens streamed from the loopback LLM
// server in both wire formats, cut into pieces from 1 byte to 4 KiB, read
// (in turn 1, 3, 17, 64, 256, 1024 and 4096 bytes, and in even sizes) by the
// LLM client and decoded into one Analysis. Limit: 15 ms of
// main-thread CPU time per answer in total. The baseline is QJsonDocument
// parsing the finished object text on the main thread, in the same run.
#include "base/Ortszeit.h"
#include "ai/LLMClient.h"
#include "ai/RohJSON.h"
#include "support/LLMTestServer.h"
#include "support/Warten.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>

namespace {

using namespace Qt::StringLiterals;
using kx::test::LLMTestServer;

constexpr int tokens = 32000;
constexpr int zeichenProToken = 4;
constexpr double grenzeMs = 15.0;

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// An analysis object of about tokens * zeichenProToken characters, in a fence.
QString analyseAntwort()
{
    QString themen;
    QString todos;
    int i = 0;
    while (themen.size() + todos.size() < tokens * zeichenProToken - 2000) {
        themen += (i ? u","_s : QString()) + uR"({"titel":"Thema %1: Schnittstelle „Lager" und Termine","zeitmarke":"%2:00",)"_s.arg(i).arg(i % 60)
                  + uR"("punkte":["Eva erklärt den Stand der Schnittstelle und die offenen Punkte.","Jo nennt 3 Risiken beim Datenabgleich."],)"_s
                  + uR"("ergebnis":"Vorgehen abgestimmt."})"_s;
        todos += (i ? u","_s : QString()) + uR"({"aufgabe":"Abgleich %1 prüfen","owner":"Eva","frist":"Freitag","frist_datum":"2026-03-06"})"_s.arg(i);
        ++i;
    }
    return u"```json\n{\"titel\":\"Workshop\",\"summary\":\"Ganztägiger Auftakt.\",\"teilnehmer\":[\"Eva\",\"Jo\"],\"themen\":["_s + themen
           + u"],\"entscheidungen\":[],\"todos\":["_s + todos + u"],\"offene_fragen\":[],\"empfehlungen\":[]}\n```"_s;
}

struct Lauf {
    double mainCpuMs = 0;
    qint64 wandMs = 0;
    std::size_t themen = 0;
};

Lauf messen(LLMTestServer& server, const LLMTestServer::Antwort& antwort)
{
    server.antworten({antwort});
    QElapsedTimer uhr;
    uhr.start();
    const double cpu = threadCpuMs();
    const kx::Analysis analyse = kx::test::warte(
        [&]() -> QCoro::Task<kx::Analysis> {
            const kx::LLMClient::SearchAnswer frage{.question = u"Analyse"_s, .context = u"Bench"_s};
            auto antwort = kx::LLMClient().searchAnswer(frage);
            const QString text = co_await std::move(antwort);
            auto lesen = [text] { return kx::LLMClient::parse(text); };
            auto analyse = kx::LLMClient::imHintergrund(std::move(lesen));
            co_return co_await std::move(analyse);
        }(),
        600000);
    return {threadCpuMs() - cpu, uhr.elapsed(), analyse.themen.size()};
}

} // namespace

int main(int argc, char** argv)
{
    // The program names its time zone once at start; so does the bench.
    kx::Ortszeit::festlegen();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir ordner;
    qputenv("HOME", ordner.path().toUtf8());
    qputenv("XDG_DATA_HOME", (ordner.path() + u"/data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", (ordner.path() + u"/config"_s).toUtf8());
    QCoreApplication app(argc, argv);

    // The server writes from a thread of its own, so only the client's work
    // lands on the main thread.
    QThread serverThread;
    serverThread.start();
    LLMTestServer* server = nullptr;
    QObject heimat;
    heimat.moveToThread(&serverThread);
    QMetaObject::invokeMethod(&heimat, [&] { server = new LLMTestServer; }, Qt::BlockingQueuedConnection);
    qputenv("KONTX_OPENAI_BASE_URL", (server->baseURL() + u"/v1"_s).toUtf8());
    qputenv("KONTX_OPENAI_API_KEY", "bench");

    const QString antwort = analyseAntwort();
    const QByteArray objekt = kx::RohJSON::objekt(antwort)->toUtf8();
    QElapsedTimer qtUhr;
    qtUhr.start();
    const QJsonDocument qtDoc = QJsonDocument::fromJson(objekt);
    const double qtMs = double(qtUhr.nsecsElapsed()) / 1e6;
    std::printf("Antwort: %lld Zeichen (~%d Tokens), QJsonDocument auf dem fertigen Text: %s ms (%s)\n",
                static_cast<long long>(antwort.size()), tokens, kx::bench::zahl(qtMs, 2).constData(), qtDoc.isObject() ? "Objekt" : "kein Objekt");

    bool gemessen = true;
    for (const char* modell : {"gpt-bench", "claude-bench"}) {
        qputenv("KONTX_OPENAI_MODEL", modell);
        const bool nativ = QByteArray(modell).startsWith("claude");
        for (const int stueck : {4096, 1024, 64, -1}) {
            const LLMTestServer::Form form{.zeichenProToken = zeichenProToken, .stueck = stueck};
            const auto anfrage = nativ ? LLMTestServer::anthropic(antwort, form) : LLMTestServer::openAI(antwort, form);
            const Lauf lauf = messen(*server, anfrage);
            const bool passt = lauf.mainCpuMs <= grenzeMs && lauf.themen > 0;
            gemessen = gemessen && lauf.themen > 0;
            std::printf("%-9s Stücke %5s B: Haupt-Thread %6s ms CPU (Wand %5lld ms), %zu Themen, Verhältnis zu QJsonDocument %s  %s\n",
                        nativ ? "messages" : "chat", stueck > 0 ? QByteArray::number(stueck).constData() : "1-4096", kx::bench::zahl(lauf.mainCpuMs, 2).constData(), static_cast<long long>(lauf.wandMs), lauf.themen,
                        kx::bench::zahl(lauf.mainCpuMs / qtMs, 2).constData(), passt ? "ok" : "ÜBER DER GRENZE");
        }
    }
    QMetaObject::invokeMethod(&heimat, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    // Over the limit is a figure too; a run that found no topics measured nothing.
    if (!gemessen)
        std::printf("Ein Lauf fand keine Themen: die Messung misst nichts\n");
    return gemessen ? 0 : 1;
}
