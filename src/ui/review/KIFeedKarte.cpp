/*
 * Computes the cards of the AI feed from one Lage, without keeping anything between calls.
 * karten() runs one helper per topic; each appends its cards to the shared vector or leaves it
 * alone when it has nothing to report, so the order of the calls is the display order. Cards with
 * rows name the full count in their text but list no more than maxZeilen rows.
 */
#include "ui/review/KIFeedKarte.h"

#include "planning/SkillEngpass.h"
#include "rules/Flows.h"
#include "ui/kit/FristChip.h"

#include <algorithm>

namespace kx {

namespace {

using Karte = KIFeedKarte;
using Status = ProjektAufgabe::Status;

// Fills only the head and the text. Rows, buttons and the verbatim flag keep their defaults until
// the caller sets them.
Karte karte(Karte::Art art, const QString& typ, Kit::Role farbe, const QString& icon, const QString& inhalt)
{
    Karte k;
    k.art = art;
    k.typ = typ;
    k.farbe = farbe;
    k.icon = icon;
    k.inhalt = inhalt;
    return k;
}

Karte::Knopf zumPool()
{
    return {KIFeedKarte::tr("Zum Pool"), QStringLiteral("tray.full"), Karte::Ziel::pool, std::nullopt};
}

// Gives one card per escalation text, whereas the other topics fold their findings into a single
// card.
void eskalationen(const Karte::Lage& l, std::vector<Karte>& out)
{
    const QStringList texte = Arbeitspool::eskalationen(l.projekt, l.personen, l.skills, l.jetzt, Arbeitspool::Ausgabe::bildschirm);
    for (const QString& text : texte) {
        Karte k = karte(Karte::Art::eskalation, KIFeedKarte::tr("ESKALATION"), Kit::Role::red,
                        QStringLiteral("exclamationmark.triangle.fill"), text);
        k.verbatim = true;
        // The AI button comes before the pool button and is left out while AI is off; the pool
        // button stays either way.
        if (l.kiAktiv)
            k.knoepfe.push_back({KIFeedKarte::tr("Maßnahmen (KI)"), QStringLiteral("brain"), Karte::Ziel::orchestrierung, std::nullopt});
        k.knoepfe.push_back(zumPool());
        out.push_back(std::move(k));
    }
}

void fristen(const Karte::Lage& l, std::vector<Karte>& out)
{
    const QDateTime jetzt = l.jetzt.toDateTime();
    // Points into the project's own task list instead of copying tasks, so the list must not
    // change before the rows are built.
    std::vector<const ProjektAufgabe*> ueberfaellig;
    for (const ProjektAufgabe& a : l.projekt.aufgaben)
        if (a.status != Status::abgenommen && a.faellig && FristChip::ueberfaellig(a.faellig->toDateTime(), jetzt))
            ueberfaellig.push_back(&a);
    if (ueberfaellig.empty())
        return;
    // Earliest date first; the stable sort leaves tasks with equal dates in project order.
    std::ranges::stable_sort(ueberfaellig, [](const ProjektAufgabe* a, const ProjektAufgabe* b) { return *a->faellig < *b->faellig; });
    Karte k = karte(Karte::Art::fristen, KIFeedKarte::tr("FRISTEN"), Kit::Role::orange, QStringLiteral("calendar.badge.exclamationmark"),
                    KIFeedKarte::tr("%n Aufgaben überfällig.", nullptr, int(ueberfaellig.size())));
    // With five overdue tasks the text says 5 and the rows show the three oldest dates; with two,
    // both are shown.
    for (std::size_t i = 0; i < std::min(Karte::maxZeilen, ueberfaellig.size()); ++i) {
        const ProjektAufgabe& a = *ueberfaellig[i];
        k.zeilen.push_back({.art = Karte::Zeile::Art::aufgabe, .text = a.titel, .aufgabeId = a.id, .sessionId = {}, .faellig = a.faellig});
    }
    out.push_back(std::move(k));
}

void abnahme(const Karte::Lage& l, std::vector<Karte>& out)
{
    // Counts tasks that check another one and are not yet accepted. The card shows just this
    // number and leads to the pool for the tasks themselves.
    const auto anzahl = std::ranges::count_if(l.projekt.aufgaben, [](const ProjektAufgabe& a) {
        return a.prueftFuerId && a.status != Status::abgenommen;
    });
    if (anzahl == 0)
        return;
    Karte k = karte(Karte::Art::abnahme, KIFeedKarte::tr("ABNAHME"), Kit::Role::teal, QStringLiteral("eye"),
                    KIFeedKarte::tr("%n Prüfaufgaben warten auf Entscheidung.", nullptr, int(anzahl)));
    k.knoepfe.push_back(zumPool());
    out.push_back(std::move(k));
}

void regeln(const Karte::Lage& l, std::vector<Karte>& out)
{
    std::vector<Flows::Treffer> treffer = Flows::auswerten(l.projekt, l.personen, l.jetzt);
    // Rules that go through the project lead's inbox never show up here.
    std::erase_if(treffer, [](const Flows::Treffer& t) { return t.flow.modus != Flow::Modus::direkt; });
    if (treffer.empty())
        return;
    Karte k = karte(Karte::Art::regeln, KIFeedKarte::tr("REGELN"), Kit::Role::purple, QStringLiteral("slider.horizontal.3"),
                    KIFeedKarte::tr("%n Regeln greifen gerade.", nullptr, int(treffer.size())));
    for (std::size_t i = 0; i < std::min(Karte::maxZeilen, treffer.size()); ++i)
        k.zeilen.push_back({.art = Karte::Zeile::Art::treffer, .text = treffer[i].text, .aufgabeId = treffer[i].aufgabeId,
                            .sessionId = {}, .faellig = std::nullopt});
    // The gate button looks at every hit, not only those shown.
    const auto gate = std::ranges::find_if(treffer, [](const Flows::Treffer& t) {
        return t.flow.aktion == Flow::Aktion::wizardVorschlagen && t.gateId;
    });
    if (gate != treffer.end()) {
        // Only the label depends on the right to change the structure. Both variants lead to the
        // same target with the same gate.
        const bool nurPruefen = !l.projekt.darfStrukturAendern();
        k.knoepfe.push_back({nurPruefen ? KIFeedKarte::tr("Gate prüfen …") : KIFeedKarte::tr("Gate abschließen …"),
                             QStringLiteral("checkmark.seal"), Karte::Ziel::gate, gate->gateId});
    } else {
        k.knoepfe.push_back({KIFeedKarte::tr("Zu den Regeln"), QStringLiteral("slider.horizontal.3"), Karte::Ziel::regeln, std::nullopt});
    }
    out.push_back(std::move(k));
}

// Tied to the AI switch because its text asks the user to start an AI run.
void meetings(const Karte::Lage& l, std::vector<Karte>& out)
{
    if (!l.kiAktiv)
        return;
    const auto& ausgewertet = l.projekt.analyzedMeetingIds;
    std::vector<const Session*> offen;
    for (const Session& s : l.sessions)
        if (s.projectId == l.projekt.id && std::ranges::find(ausgewertet, s.id) == ausgewertet.end())
            offen.push_back(&s);
    if (offen.empty())
        return;
    Karte k = karte(Karte::Art::meetings, KIFeedKarte::tr("MEETINGS"), Kit::Role::blue, QStringLiteral("waveform.badge.magnifyingglass"),
                    KIFeedKarte::tr("%n Meetings noch nicht ausgewertet — oben „KI: auswerten & strukturieren“ starten.", nullptr,
                                    int(offen.size())));
    for (std::size_t i = 0; i < std::min(Karte::maxZeilen, offen.size()); ++i)
        k.zeilen.push_back({.art = Karte::Zeile::Art::meeting, .text = offen[i]->titelAnzeige(), .aufgabeId = std::nullopt,
                            .sessionId = offen[i]->id, .faellig = std::nullopt});
    out.push_back(std::move(k));
}

} // namespace

std::vector<KIFeedKarte> KIFeedKarte::karten(const Lage& l)
{
    std::vector<Karte> out;
    if (l.projekt.planungAktiv)
        eskalationen(l, out);
    fristen(l, out);
    abnahme(l, out);
    regeln(l, out);
    meetings(l, out);
    // Needs no findings, so with planning on the list has at least this card. Its button targets
    // the orchestration, which KIFeedKarteView disables while no LLM is ready.
    if (l.projekt.planungAktiv) {
        Karte k = karte(Art::orchestrierung, tr("ORCHESTRIERUNG"), Kit::Role::accent, QStringLiteral("brain.filled.head.profile"),
                        tr("Skill-Matching, Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst jeden einzeln."));
        k.knoepfe.push_back({tr("Vorschläge erzeugen"), QStringLiteral("sparkles"), Ziel::orchestrierung, std::nullopt});
        out.push_back(std::move(k));
    } else if (l.projekt.vorschlaege.empty()) {
        out.push_back(karte(Art::ruhig, {}, Kit::Role::tertiary, {},
                            tr("Ruhig hier — keine Hinweise. Das Planungs-Modul (Arbeitspool-Tab) liefert Eskalations- und "
                               "Fristen-Karten.")));
    }
    return out;
}

} // namespace kx
