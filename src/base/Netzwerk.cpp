#include "base/Netzwerk.h"

#include "base/NetzTreiber.h"
#include "base/Zusatzmodul.h"

namespace kx {

namespace {

constexpr qint64 lesStueck = qint64(1) << 20;

} // namespace

class NetzTransfer::Melder final : public NetzTreiber::Empfaenger {
public:
    explicit Melder(NetzTransfer& transfer) : m_transfer(transfer) {}

    void kopfDa() override
    {
        // The bound counts the body as read: a packed one's length says little.
        const std::optional<qint64> laenge = m_transfer.laenge();
        if (m_transfer.m_hoechstens > 0 && laenge && *laenge > m_transfer.m_hoechstens && !m_transfer.m_treiber->gepackt())
            return m_transfer.zuGrossBeenden();
        Q_EMIT m_transfer.kopfDa();
    }
    void datenDa() override
    {
        if (m_transfer.m_zuGross)
            return;
        // Counted with the piece that just came, before anyone reads it.
        if (m_transfer.m_hoechstens > 0
            && m_transfer.m_gelesen + m_transfer.m_treiber->verfuegbar() > m_transfer.m_hoechstens)
            return m_transfer.zuGrossBeenden();
        Q_EMIT m_transfer.datenDa();
    }
    void fertig() override
    {
        m_transfer.m_fertig = true;
        Q_EMIT m_transfer.fertig();
    }

private:
    NetzTransfer& m_transfer;
};

NetzTransfer::NetzTransfer() : m_melder(std::make_unique<Melder>(*this)) {}

NetzTransfer::~NetzTransfer() = default;

NetzTransfer::Zeiger NetzTransfer::senden(const NetzAnfrage& anfrage)
{
    Zeiger transfer(new NetzTransfer);
    transfer->m_hoechstens = anfrage.hoechstens;
    const auto senden = reinterpret_cast<NetzTreiber::Senden>(
        Zusatzmodul::funktion(QLatin1String(NetzTreiber::modulDatei), NetzTreiber::senden, &transfer->m_modulFehler));
    if (senden)
        transfer->m_treiber.reset(senden(&anfrage, transfer->m_melder.get()));
    else
        transfer->m_fertig = true;
    return transfer;
}

std::optional<int> NetzTransfer::status() const
{
    return m_treiber ? m_treiber->status() : std::nullopt;
}

std::optional<QByteArray> NetzTransfer::kopf(const QByteArray& name) const
{
    return m_treiber ? m_treiber->kopf(name) : std::nullopt;
}

std::optional<qint64> NetzTransfer::laenge() const
{
    const auto wert = kopf(QByteArrayLiteral("Content-Length"));
    if (!wert)
        return std::nullopt;
    bool ok = false;
    const qint64 laenge = wert->trimmed().toLongLong(&ok);
    return ok && laenge >= 0 ? std::optional(laenge) : std::nullopt;
}

QByteArray NetzTransfer::lesen()
{
    if (!m_treiber || m_zuGross)
        return QByteArray();
    // In pieces, each counted before the next is unpacked: a packed body can
    // unpack to a thousand times what came. Joined once at the end: grown
    // piece by piece, a bomb's ten megabytes were copied and faulted in again
    // at every step.
    QList<QByteArray> stuecke;
    qsizetype zusammen = 0;
    for (;;) {
        const qint64 rest = m_hoechstens > 0 ? m_hoechstens - m_gelesen + 1 : lesStueck;
        QByteArray stueck = m_treiber->lesen(std::min(rest, lesStueck));
        if (stueck.isEmpty())
            break;
        m_gelesen += stueck.size();
        // What came with the end has had no datenDa(): the bound holds for it too.
        if (m_hoechstens > 0 && m_gelesen > m_hoechstens) {
            zuGrossBeenden();
            return QByteArray();
        }
        zusammen += stueck.size();
        stuecke.append(std::move(stueck));
    }
    // A body found damaged while unpacking ends as such: none of it is handed on.
    if (m_treiber->fehler() == NetzFehler::inhaltUnlesbar || stuecke.isEmpty())
        return QByteArray();
    if (stuecke.size() == 1)
        return std::move(stuecke.front());
    QByteArray gelesen;
    gelesen.reserve(zusammen);
    for (const QByteArray& stueck : std::as_const(stuecke))
        gelesen += stueck;
    return gelesen;
}

NetzFehler NetzTransfer::fehler() const
{
    if (m_zuGross)
        return NetzFehler::zuGross;
    return m_treiber ? m_treiber->fehler() : NetzFehler::modulFehlt;
}

QString NetzTransfer::fehlerText() const
{
    return m_treiber ? m_treiber->fehlerText() : m_modulFehler;
}

int NetzTransfer::fehlerNummer() const
{
    return m_treiber ? m_treiber->fehlerNummer() : -1;
}

bool NetzTransfer::ueberProxy() const
{
    return m_treiber && m_treiber->ueberProxy();
}

void NetzTransfer::abbrechen()
{
    if (m_treiber)
        m_treiber->abbrechen();
}

// The abort closes the reply, so the data events already queued behind it
// are dropped unread; fertig() comes once, now or from the event loop.
void NetzTransfer::zuGrossBeenden()
{
    if (m_zuGross)
        return;
    m_zuGross = true;
    m_treiber->abbrechen();
}

void Netzwerk::threadBeenden()
{
    // Only a loaded module has managers; this never loads it.
    if (!Zusatzmodul::geladen(QLatin1String(NetzTreiber::modulDatei)))
        return;
    if (const auto beenden = reinterpret_cast<NetzTreiber::Beenden>(
            Zusatzmodul::funktion(QLatin1String(NetzTreiber::modulDatei), NetzTreiber::beenden, nullptr)))
        beenden();
}

} // namespace kx
