/*
 * Finds out whether the server at an address answers in HTTP. The constructor opens a probe
 * through a function from an add-on module and hands it a HEAD request; lesen collects the first
 * bytes and befund judges them. A verdict, the time limit and a module function that cannot be had
 * all end in melden, which calls the callback at most once.
 */
#include "ai/ProtokollProbe.h"

#include "base/Zusatzmodul.h"

#include <utility>

namespace kx {

namespace {

// Qt's client skips these before the status line.
bool leer(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == 11 || c == 31;
}

constexpr QByteArrayView kennung = "HTTP/";
// More white space than this in front of the answer gives no verdict.
constexpr qsizetype hoechstensLesen = 64;

} // namespace

// Compares as many bytes as have arrived: "\r\nHT" is still unklar, "SSH" is keinHTTP at once, and
// empty input is unklar.
ProtokollProbe::Befund ProtokollProbe::befund(QByteArrayView ersteBytes)
{
    qsizetype i = 0;
    while (i < ersteBytes.size() && leer(ersteBytes[i]))
        ++i;
    const QByteArrayView rest = ersteBytes.sliced(i);
    const qsizetype n = qMin(rest.size(), kennung.size());
    if (rest.first(n) != kennung.first(n))
        return Befund::keinHTTP;
    if (n == kennung.size())
        return Befund::http;
    return Befund::unklar;
}

ProtokollProbe::ProtokollProbe(QUrl adresse, std::chrono::milliseconds limit, std::function<void(Befund)> fertig,
                               QObject* parent)
    : QObject(parent)
    , m_fertig(std::move(fertig))
{
    m_uhr.setSingleShot(true);
    connect(&m_uhr, &QTimer::timeout, this, [this] { melden(Befund::unklar); });
    const auto oeffnen = reinterpret_cast<NetzTreiber::SondeOeffnen>(
        Zusatzmodul::funktion(QLatin1String(NetzTreiber::modulDatei), NetzTreiber::sonde, nullptr));
    if (!oeffnen) {
        // Through the event loop, as every verdict comes.
        m_uhr.start(0);
        return;
    }
    m_uhr.start(limit);
    // Keeps a user name and password in the address out of the Host header.
    const QUrl ohneZugang = adresse.adjusted(QUrl::RemoveUserInfo);
    const QByteArray anfrage = "HEAD / HTTP/1.1\r\nHost: " + ohneZugang.authority(QUrl::FullyEncoded).toLatin1()
        + "\r\nConnection: close\r\n\r\n";
    NetzTreiber::Sonde::Gelesen gelesen = [this](const QByteArray& bytes, bool geschlossen) { lesen(bytes, geschlossen); };
    m_sonde.reset(oeffnen(&ohneZugang, &anfrage, &gelesen));
}

ProtokollProbe::~ProtokollProbe() = default;

void ProtokollProbe::lesen(const QByteArray& bytes, bool geschlossen)
{
    if (!m_fertig)
        return;
    // With 60 bytes held and 10 arriving, 4 are taken; at 64 even unklar becomes final.
    m_gelesen += bytes.first(qMin(bytes.size(), hoechstensLesen - m_gelesen.size()));
    const bool ende = geschlossen || m_gelesen.size() >= hoechstensLesen;
    const Befund b = befund(m_gelesen);
    if (b != Befund::unklar || ende)
        melden(b);
}

void ProtokollProbe::melden(Befund befund)
{
    if (!m_fertig)
        return;
    // Emptied first, so a call that comes later or from within the callback returns at the check
    // above.
    auto fertig = std::exchange(m_fertig, nullptr);
    m_uhr.stop();
    if (m_sonde)
        m_sonde->abbrechen();
    fertig(befund);
}

} // namespace kx
