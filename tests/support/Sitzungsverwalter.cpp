/*
 * Acts as an X session manager for a program under test, using the ICE and SM libraries on local
 * sockets. The constructor registers the callbacks and opens the listeners; after that,
 * connections are accepted and messages read only while warteBis() runs. The callbacks leave their
 * findings in the shared Zustand, and the waiting methods check its fields as their conditions. A
 * test first waits for the registration, then may ask the client to save, and finally tells it to
 * end.
 */
#include "support/Sitzungsverwalter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <poll.h>

extern "C" {
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
}

namespace kx::test {

// The libraries' callbacks receive a plain pointer to this state, so it has to stay at one address
// for as long as they can run. Connections stay in `verbindungen` until they are closed, and
// `kunde` is null while there is no client to talk to.
struct Sitzungsverwalter::Zustand {
    QString fehler;
    QString adresse;
    int anzahl = 0;
    IceListenObj* lauscher = nullptr;
    // These are copies of pointers out of `lauscher`, which owns the listeners, so they are not
    // freed separately.
    std::vector<IceListenObj> lokal;
    std::vector<IceConn> verbindungen;
    SmsConn kunde = nullptr;
    bool angemeldet = false;
    bool gespeichert = false;
    bool antwort = false;
};

namespace {

// Only programs of this machine's local sockets get in; nothing from the network.
Bool nurLokal(char* host)
{
    // The slash belongs to the comparison: "local/host" passes, "localhost" does not. A null name
    // is refused.
    return host && (std::strncmp(host, "local/", 6) == 0 || std::strncmp(host, "unix/", 5) == 0);
}

// A program that ends breaks its connection: no reason to end the test (ICE's own handler calls exit()).
void verbindungAbgerissen(IceConn) {}

Status anmelden(SmsConn conn, SmPointer daten, char*)
{
    auto* z = static_cast<Sitzungsverwalter::Zustand*>(daten);
    char* id = SmsGenerateClientID(conn);
    // If no id could be generated, a fixed one stands in; free() accepts the null pointer that is
    // left in that case.
    const Status ok = SmsRegisterClientReply(conn, id ? id : const_cast<char*>("kontorix-test"));
    std::free(id);
    z->angemeldet = ok != 0;
    return ok;
}

void gespeichert(SmsConn, SmPointer daten, Bool erfolg)
{
    auto* z = static_cast<Sitzungsverwalter::Zustand*>(daten);
    // Two flags are needed: this one says that an answer came, `antwort` whether the client
    // reported success.
    z->gespeichert = true;
    z->antwort = erfolg != 0;
}

void phase2(SmsConn conn, SmPointer)
{
    // Phase two is meant for clients that must save after the others; no others are awaited here,
    // so it is granted at once.
    SmsSaveYourselfPhase2(conn);
}

void interaktion(SmsConn conn, SmPointer, int)
{
    SmsInteract(conn);
}

// The mask in neuerKunde() announces these callbacks as well, so each slot needs a function even
// where nothing is to be done.
void nichts(SmsConn, SmPointer) {}
void nichtsBool(SmsConn, SmPointer, Bool) {}
void eigenschaften(SmsConn, SmPointer, int anzahl, SmProp** props)
{
    // The SM library hands the properties and their array over to the callback, which must free
    // both.
    for (int i = 0; i < anzahl; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}
void eigenschaftenWeg(SmsConn, SmPointer, int anzahl, char** namen)
{
    for (int i = 0; i < anzahl; ++i)
        std::free(namen[i]);
    std::free(namen);
}
void speichernVerlangt(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void geschlossen(SmsConn conn, SmPointer daten, int anzahl, char** gruende)
{
    auto* z = static_cast<Sitzungsverwalter::Zustand*>(daten);
    SmFreeReasons(anzahl, gruende);
    // Clearing the pointer also ends a wait in speichernLassen() when the client leaves without an
    // answer.
    if (z->kunde == conn)
        z->kunde = nullptr;
    // The ICE connection has to be fetched first, because SmsCleanUp() frees the session object it
    // is read from.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    // Without shutdown negotiation the connection is closed at once instead of first asking the
    // other side.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    std::erase(z->verbindungen, ice);
}

Status neuerKunde(SmsConn conn, SmPointer daten, unsigned long* maske, SmsCallbacks* r, char**)
{
    auto* z = static_cast<Sitzungsverwalter::Zustand*>(daten);
    // A later client takes the place of an earlier one; requests go to the latest.
    z->kunde = conn;
    *maske = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    r->register_client = {anmelden, daten};
    r->interact_request = {interaktion, daten};
    r->interact_done = {nichtsBool, daten};
    r->save_yourself_request = {speichernVerlangt, daten};
    r->save_yourself_phase2_request = {phase2, daten};
    r->save_yourself_done = {gespeichert, daten};
    r->close_connection = {geschlossen, daten};
    r->set_properties = {eigenschaften, daten};
    r->delete_properties = {eigenschaftenWeg, daten};
    r->get_properties = {nichts, daten};
    return 1;
}

} // namespace

Sitzungsverwalter::Sitzungsverwalter() : m(std::make_unique<Zustand>())
{
    char fehler[256] = {};
    // The handler applies to the whole process and is set before any connection can exist.
    IceSetIOErrorHandler(verbindungAbgerissen);
    if (!SmsInitialize("kontorix-test", "1", neuerKunde, m.get(), nurLokal, sizeof fehler, fehler)) {
        m->fehler = QString::fromLocal8Bit(fehler);
        return;
    }
    // On failure `lauscher` stays null, which the destructor checks before freeing.
    if (!IceListenForConnections(&m->anzahl, &m->lauscher, sizeof fehler, fehler)) {
        m->fehler = QString::fromLocal8Bit(fehler);
        return;
    }
    // ICE listens on the network too: those listeners are never served or named.
    for (int i = 0; i < m->anzahl; ++i) {
        char* art = IceGetListenConnectionString(m->lauscher[i]);
        if (nurLokal(art)) {
            IceSetHostBasedAuthProc(m->lauscher[i], nurLokal);
            m->lokal.push_back(m->lauscher[i]);
        }
        std::free(art);
    }
    if (m->lokal.empty()) {
        m->fehler = QStringLiteral("kein lokaler ICE-Socket");
        return;
    }
    // The ids are joined by commas into one string, the form that clients expect in the
    // SESSION_MANAGER variable.
    char* liste = IceComposeNetworkIdList(int(m->lokal.size()), m->lokal.data());
    m->adresse = QString::fromLocal8Bit(liste);
    std::free(liste);
}

Sitzungsverwalter::~Sitzungsverwalter()
{
    for (IceConn ice : m->verbindungen) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
    }
    if (m->lauscher)
        IceFreeListenObjs(m->anzahl, m->lauscher);
}

QString Sitzungsverwalter::fehler() const
{
    return m->fehler;
}

QString Sitzungsverwalter::adresse() const
{
    return m->adresse;
}

bool Sitzungsverwalter::warteBis(const std::function<bool()>& bedingung, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    // The condition is tested before the clock, so a condition already met succeeds even with a
    // limit of 0 ms.
    while (!bedingung()) {
        if (uhr.elapsed() >= ms)
            return false;
        // The connections polled, as they were before this turn accepts new ones.
        const std::vector<IceConn> offen = m->verbindungen;
        // The listeners come first, then the connections: with two listeners and one connection,
        // fds[2] belongs to offen[0]. The loops below rely on this order. Polling waits at most 20
        // ms, so Qt's events, the condition and the time limit get their turn without any traffic.
        std::vector<pollfd> fds;
        for (IceListenObj lauscher : m->lokal)
            fds.push_back({IceGetListenConnectionNumber(lauscher), POLLIN, 0});
        for (IceConn ice : offen)
            fds.push_back({IceConnectionNumber(ice), POLLIN, 0});
        ::poll(fds.data(), fds.size(), 20);
        QCoreApplication::processEvents();
        const size_t lokal = m->lokal.size();
        for (size_t i = 0; i < lokal; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            IceAcceptStatus status{};
            if (IceConn ice = IceAcceptConnection(m->lokal[i], &status))
                m->verbindungen.push_back(ice);
        }
        for (size_t k = 0; k < offen.size(); ++k) {
            if (!(fds[lokal + k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            IceConn ice = offen[k];
            // While a connection is pending, each call moves its handshake on, and its result is
            // not evaluated.
            if (IceConnectionStatus(ice) == IceConnectPending) {
                IceProcessMessages(ice, nullptr, nullptr);
                continue;
            }
            // When a client says goodbye, geschlossen() runs inside this call and has already
            // closed and erased the connection. The search prevents closing it a second time; one
            // that broke off is still in the list and is closed here.
            if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesSuccess
                && std::find(m->verbindungen.begin(), m->verbindungen.end(), ice) != m->verbindungen.end()) {
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
                std::erase(m->verbindungen, ice);
                m->kunde = nullptr;
            }
        }
    }
    return true;
}

bool Sitzungsverwalter::warteAufAnmeldung(int ms)
{
    // The flag is not reset when a client leaves, so later calls return at once after a successful
    // registration.
    return warteBis([this] { return m->angemeldet; }, ms);
}

bool Sitzungsverwalter::speichernLassen(int ms)
{
    if (!m->kunde)
        return false;
    // The reset must come before the request, or the answer to an earlier one would end the wait
    // immediately.
    m->gespeichert = false;
    // The request announces a shutdown, covers global and local state, allows no interaction with
    // the user and does not ask for haste.
    SmsSaveYourself(m->kunde, SmSaveBoth, True, SmInteractStyleNone, False);
    // The wait also ends when the client disappears. An answer that reports failure ends it too,
    // but `antwort` is then false and so is the result.
    return warteBis([this] { return m->gespeichert || !m->kunde; }, ms) && m->gespeichert && m->antwort;
}

void Sitzungsverwalter::endenLassen()
{
    if (!m->kunde)
        return;
    SmsDie(m->kunde);
    // ICE buffers its output, so the flush sends the request off now. The client's closing is not
    // awaited here; it is handled in a later warteBis().
    IceFlush(SmsGetIceConnection(m->kunde));
}

} // namespace kx::test
