// Sends a request to the LLM service while the system refuses threads (a
// thread's stack beyond the address space), as the LLM client's network
// needs one, then once they are given again; both go to a port that refuses
// connections. Prints how each ended: its German message, or "haengt".
#include "ai/LLMNetz.h"
#include "support/AbgelehnterPort.h"
#include "support/Adressraum.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void senden(const char* wann, quint16 port)
{
    kx::NetzAnfrage anfrage;
    anfrage.methode = "POST";
    anfrage.adresse = QUrl(QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(port));
    anfrage.koerper = QByteArray("{}");
    QFuture<kx::LLMNetz::Ergebnis> ende = kx::LLMNetz::senden(anfrage, kx::APIStyle::openAI, kx::LLMAbbruch());
    // Far below the forever a transfer on a thread that never ran waited.
    for (int i = 0; i < 200 && !ende.isFinished(); ++i)
        QThread::msleep(100);
    if (!ende.isFinished() || ende.resultCount() == 0) {
        std::printf("%s: haengt\n", wann);
    } else {
        const kx::LLMNetz::Ergebnis e = ende.result();
        std::printf("%s: %s\n", wann, e.transfer ? qUtf8Printable(e.transfer->meldung()) : "ohne Fehler");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const kx::test::AbgelehnterPort abgelehnt;
    if (!kx::test::ohneFadenUndDanach([&](const char* wann) { senden(wann, abgelehnt.port()); }))
        return 3;
    kx::LLMNetz::herunterfahren();
    return 0;
}
