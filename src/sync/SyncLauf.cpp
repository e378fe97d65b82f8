#include "sync/SyncLauf.h"

#include "base/Isoliert.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

#include <coroutine>
#include <deque>
#include <utility>

namespace kx {

SyncLauf::SyncLauf(SyncEngine& engine, ServerClient client, ProjectStore& projectStore, PersonStore& personStore,
                   SessionStore& sessionStore, BenutzerStore& benutzerStore)
    : m_engine(engine)
    , m_client(std::move(client))
    , m_projectStore(projectStore)
    , m_personStore(personStore)
    , m_sessionStore(sessionStore)
    , m_benutzerStore(benutzerStore)
    , m_sicherung(engine.datenOrdner())
{
}

QCoro::Task<> SyncLauf::ausfuehren()
{
    // What the run takes into the stores is written once, when it ends, also
    // when an area failed; edits made meanwhile are written as they come.
    const Store::Buendel projekte(m_projectStore);
    const Store::Buendel sessions(m_sessionStore);
    co_await bereich(tr("Mitarbeiter: "), &SyncLauf::personenBereich);
    co_await bereich(tr("Entwürfe: "), &SyncLauf::entwuerfeBereich);
    co_await bereich(tr("Projekte: "), &SyncLauf::projekteBereich);
    co_await bereich(tr("Transkripte: "), &SyncLauf::sessionsBereich);
    co_await bereich(tr("Status-Link: "), &SyncLauf::externBereich);
}

QCoro::Task<> SyncLauf::bereich(QString praefix, Bereich schritt)
{
    try {
        co_await (this->*schritt)();
    } catch (...) {
        fehler(praefix, std::current_exception());
    }
}

QCoro::Task<> SyncLauf::nebeneinander(std::vector<Holen> arbeiten)
{
    std::deque<QCoro::Task<Anwendung>> reihe; // in list order, done or not
    QObject kontext; // drops a pending turn or wake-up when the run goes
    const auto geteilt = std::make_shared<Unterwegs>();
    Unterwegs& unterwegs = *geteilt;
    unterwegs.kontext = &kontext;
    std::exception_ptr erster;
    std::size_t naechste = 0;
    // The UI thread's time since it last came back to its event loop.
    QElapsedTimer stueck;
    stueck.start();
    for (;;) {
        while (!unterwegs.gescheitert && naechste < arbeiten.size() && unterwegs.laufend < gleichzeitig
               && reihe.size() < wartendHoechstens) {
            ++unterwegs.laufend;
            reihe.push_back(beobachtet(arbeiten[naechste++], geteilt));
        }
        if (reihe.empty())
            break;
        const bool bereit = reihe.front().isReady();
        // While the first is under way, a place that comes free goes to the next document.
        const bool mehrMoeglich = !unterwegs.gescheitert && naechste < arbeiten.size() && reihe.size() < wartendHoechstens;
        if (!bereit && mehrMoeglich) {
            co_await naechsteFertig(unterwegs);
            stueck.restart();
            continue;
        }
        // Outcomes that are ready together are taken in a few milliseconds
        // per turn, so that the screens paint between them.
        if (bereit && stueck.elapsed() >= anwendenMs) {
            co_await naechsteRunde(kontext);
            stueck.restart();
        }
        try {
            const Anwendung anwendung = co_await reihe.front();
            if (!bereit) // back from the event loop
                stueck.restart();
            if (anwendung)
                anwendung();
        } catch (...) {
            unterwegs.gescheitert = true;
            if (!erster)
                erster = std::current_exception();
        }
        reihe.pop_front();
    }
    if (erster)
        std::rethrow_exception(erster);
}

QCoro::Task<> SyncLauf::naechsteRunde(QObject& kontext)
{
    struct Runde {
        QObject* kontext;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { QTimer::singleShot(0, kontext, [h] { h.resume(); }); }
        void await_resume() const noexcept {}
    };
    co_await Runde{&kontext};
}

void SyncLauf::Unterwegs::fertig()
{
    --laufend;
    // Resumed from the event loop, not from inside the work that ended.
    const std::coroutine_handle<> h = std::exchange(wartet, nullptr);
    if (h && kontext)
        QTimer::singleShot(0, kontext, [h] { h.resume(); });
}

QCoro::Task<> SyncLauf::naechsteFertig(Unterwegs& unterwegs)
{
    struct Ende {
        Unterwegs* unterwegs;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { unterwegs->wartet = h; }
        void await_resume() const noexcept {}
    };
    co_await Ende{&unterwegs};
}

QCoro::Task<SyncLauf::Anwendung> SyncLauf::beobachtet(Holen holen, std::shared_ptr<Unterwegs> unterwegs)
{
    try {
        auto arbeit = holen();
        Anwendung anwendung = co_await arbeit;
        unterwegs->fertig();
        co_return anwendung;
    } catch (...) {
        unterwegs->gescheitert = true;
        unterwegs->fertig();
        throw;
    }
}

QCoro::Task<SyncLauf::Anwendung> SyncLauf::ohneServer(Anwendung anwendung)
{
    co_return anwendung;
}

QCoro::Task<SyncLauf::Schreibergebnis> SyncLauf::geschrieben(QCoro::Task<qint64> schreiben)
{
    Schreibergebnis ergebnis;
    try {
        ergebnis.version = co_await std::move(schreiben);
    } catch (const ServerFehler& f) {
        if (f.art() != ServerFehler::Art::konflikt && !f.istHttp(403))
            throw;
        ergebnis.abgelehnt = f;
    }
    co_return ergebnis;
}

void SyncLauf::fehler(const QString& praefix, std::exception_ptr e)
{
    fehler(praefix + fehlerMeldung(e));
}

void SyncLauf::nichtGesichert(const QString& praefix, const QString& grund)
{
    const QString zeile = praefix + tr("Konflikt — dein Stand ließ sich nicht sichern (%1) und bleibt darum hier").arg(grund);
    m_nichtGesichert.append(zeile);
    fehler(zeile);
}

QString SyncLauf::statusZeile() const
{
    const QString trenner = QStringLiteral(" · ");
    // Each failure is cut short, so the prefix and every area stay in view.
    if (!m_fehler.isEmpty())
        return tr("Fehler: ") + m_fehler.join(trenner);
    if (!m_meldungen.isEmpty())
        return m_meldungen.join(trenner);
    return tr("Synchron");
}

QString SyncLauf::zitiert(const QString& name)
{
    // The default locale is the interface's: „…“ in German, “…” in English.
    return QLocale().quoteString(isoliert(name));
}

} // namespace kx
