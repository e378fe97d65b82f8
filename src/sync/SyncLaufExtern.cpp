// The last area of a sync run: feedback that external people left through
// status links becomes suggestions for the project lead; no task changes.

#include "base/Date.h"
#include "model/PLVorschlagText.h"
#include "stores/ProjectStore.h"
#include "sync/SyncDokumente.h"
#include "sync/SyncLauf.h"

#include <algorithm>

namespace kx {

namespace {

PLVorschlag vorschlag(const ServerClient::ExternMeldung& m, const ProjektAufgabe& aufgabe, const QString& quelle)
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = quelle;
    v.quelleLabel = PLVorschlagText::statusLink(m.externName);
    v.typ = PLVorschlag::Typ::externRueckmeldung;
    v.beschreibung = PLVorschlagText::externMeldung(aufgabe.titel, m.status);
    v.belegText = m.text.isEmpty() ? PLVorschlagText::externBeleg(m.status) : m.text;
    v.aufgabeId = aufgabe.id;
    if (m.status == QLatin1String("fertig"))
        v.zielStatus = ProjektAufgabeStatus::zurAbnahme;
    v.restaufwandPT = m.restaufwand;
    v.zustand = PLVorschlag::Zustand::offen;
    v.erstelltAm = Date::now();
    return v;
}

} // namespace

QCoro::Task<> SyncLauf::externBereich()
{
    const std::vector<ServerClient::ExternMeldung> meldungen = co_await m_client.externRueckmeldungen();
    QStringList abgeholt;
    int neu = 0;
    // No server call inside: every suggestion is made before the acknowledgement goes out.
    for (const ServerClient::ExternMeldung& m : meldungen) {
        const Project* projekt = m_projectStore.project(m.projektId);
        if (!projekt || !m.aufgabeId)
            continue;
        const auto aufgabe = std::find_if(projekt->aufgaben.begin(), projekt->aufgaben.end(),
                                          [&](const ProjektAufgabe& a) { return a.id == *m.aufgabeId; });
        if (aufgabe == projekt->aufgaben.end())
            continue;
        const QString quelle = QStringLiteral("statuslink:") + m.id;
        const bool vorhanden = std::any_of(projekt->vorschlaege.begin(), projekt->vorschlaege.end(),
                                           [&](const PLVorschlag& v) { return v.quelle == quelle; });
        if (!vorhanden) {
            const PLVorschlag neuer = vorschlag(m, *aufgabe, quelle);
            // Not acknowledged unless stored: the server then offers it again.
            if (!m_projectStore.aendern(projekt->id, [&](Project& p) { p.vorschlaege.push_back(neuer); }))
                continue;
            ++neu;
        }
        abgeholt.append(m.id);
    }
    if (!abgeholt.isEmpty())
        co_await m_client.externAbgeholt(abgeholt);
    if (neu > 0)
        meldung(tr("%n Extern-Rückmeldungen → PL-Dialog", nullptr, neu));
}

} // namespace kx
