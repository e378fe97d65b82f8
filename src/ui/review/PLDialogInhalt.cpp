/*
 * Turns a project's suggestions into what the inbox displays: filtered and sorted copies, groups,
 * sentences, colours and button rows. It holds no state, so a result is as current as the project
 * passed in, and a null project gives empty lists or no title. offene() supplies the input for
 * gruppen(), while the remaining functions word a single suggestion, kind or state. Accepting or
 * rejecting happens elsewhere; the buttons carry only an Aktion for the view to act on.
 */
#include "ui/review/PLDialogInhalt.h"

#include "base/Isoliert.h"
#include "model/PLVorschlagText.h"

#include <QLocale>

#include <algorithm>

namespace kx {

using namespace Qt::StringLiterals;
using Typ = PLVorschlag::Typ;
using Aktion = PLDialogInhalt::Aktion;

// Returns copies, so the list stays usable when the project changes or goes away afterwards.
std::vector<PLVorschlag> PLDialogInhalt::offene(const Project* p)
{
    std::vector<PLVorschlag> out;
    if (p)
        std::ranges::copy_if(p->vorschlaege, std::back_inserter(out),
                             [](const PLVorschlag& v) { return v.zustand == PLVorschlag::Zustand::offen; });
    return out;
}

// Whatever is not offen counts as decided, so suggestions whose source was withdrawn are listed
// here too.
std::vector<PLVorschlag> PLDialogInhalt::entschiedene(const Project* p)
{
    std::vector<PLVorschlag> out;
    if (p)
        std::ranges::copy_if(p->vorschlaege, std::back_inserter(out),
                             [](const PLVorschlag& v) { return v.zustand != PLVorschlag::Zustand::offen; });
    // Undated decisions count as the earliest possible ones.
    std::ranges::stable_sort(out, [](const PLVorschlag& a, const PLVorschlag& b) {
        // With b undated, a goes first exactly when it has a date; two undated ones compare equal
        // and the stable sort keeps their order. Decision times 3, none, 5, none come out as 5, 3,
        // none, none.
        if (!b.entschiedenAm)
            return bool(a.entschiedenAm);
        return a.entschiedenAm && *a.entschiedenAm > *b.entschiedenAm;
    });
    return out;
}

// Compares the labels as displayed, not as stored, so two stored labels that quelleAnzeige()
// renders alike share a group. Suggestions labelled A, B, A give group A with two entries, then
// group B with one.
std::vector<PLDialogInhalt::Gruppe> PLDialogInhalt::gruppen(const std::vector<PLVorschlag>& offene)
{
    std::vector<Gruppe> out;
    for (const PLVorschlag& v : offene) {
        const QString label = v.quelleLabel.isEmpty() ? tr("Sonstige") : PLVorschlagText::quelleAnzeige(v.quelleLabel);
        auto it = std::ranges::find(out, label, &Gruppe::label);
        // Inserting may move the vector's elements, so the iterator has to be taken from insert()
        // before it is used below.
        if (it == out.end())
            it = out.insert(out.end(), Gruppe{label, {}});
        it->vorschlaege.push_back(v);
    }
    return out;
}

// None means there was no project, no id, or no task with that id any more. A task with an empty
// title still returns that empty title, so callers can tell the two apart.
std::optional<QString> PLDialogInhalt::aufgabenTitel(const Project* p, const std::optional<QUuid>& id)
{
    if (!p || !id)
        return std::nullopt;
    const auto it = std::ranges::find(p->aufgaben, *id, &ProjektAufgabe::id);
    if (it == p->aufgaben.end())
        return std::nullopt;
    return it->titel;
}

QString PLDialogInhalt::beschreibungText(const Project* p, const PLVorschlag& v)
{
    // If the task behind duplikatVonId is gone, the stored description is used instead; if only
    // the other task is gone, "?" takes its place. Both titles go into one arg() call, so a "%2"
    // inside the first title is not replaced by the second.
    if (v.typ == Typ::duplikat) {
        if (const auto von = aufgabenTitel(p, v.duplikatVonId))
            return tr("„%1“ meint vermutlich dasselbe wie „%2“.")
                .arg(isoliert(*von), isoliert(aufgabenTitel(p, v.aufgabeId).value_or(u"?"_s)));
    }
    return PLVorschlagText::beschreibungAnzeige(v.beschreibung);
}

// Only words the effect; the change itself is made by Project::vorschlagUebernehmen(). A change to
// what accepting does needs its sentence here changed as well.
std::optional<QString> PLDialogInhalt::wirkung(const PLVorschlag& v)
{
    // Dereferences without a check, so only branches that have tested restaufwandPT may call it.
    // The number is written in the default locale's format.
    const auto aufwand = [&] { return QLocale().toString(*v.restaufwandPT); };
    switch (v.typ) {
    // Without a target status there is nothing to announce. The target zurAbnahme gets a longer
    // sentence, because accepting does not yet sign the task off.
    case Typ::statusaenderung:
        if (!v.zielStatus)
            return std::nullopt;
        if (*v.zielStatus == ProjektAufgabeStatus::zurAbnahme)
            return tr("Übernehmen setzt die Aufgabe auf „%1“ — mit Audit-Eintrag samt Beleg. Abgenommen (grün) wird sie "
                      "erst nach der Prüfung.")
                .arg(uiLabel(*v.zielStatus));
        return tr("Übernehmen setzt die Aufgabe auf „%1“ — mit Audit-Eintrag samt Beleg.").arg(uiLabel(*v.zielStatus));
    case Typ::verzoegerung:
        if (!v.restaufwandPT)
            return tr("Übernehmen loggt die Verzögerung an der Aufgabe; eine geplante Aufgabe wechselt dabei auf „in "
                      "Bearbeitung“.");
        return tr("Übernehmen loggt die Verzögerung an der Aufgabe und setzt den Restaufwand auf %1 PT; eine geplante "
                  "Aufgabe wechselt dabei auf „in Bearbeitung“.")
            .arg(aufwand());
    // A suggestion without a new title is announced by its description, so the sentence still
    // names the task.
    case Typ::neuerTask: {
        const QString titel = v.neuerTitel.isEmpty() ? v.beschreibung : v.neuerTitel;
        if (v.ownerName.isEmpty())
            return tr("Übernehmen legt „%1“ als neue Aufgabe im Board an.").arg(isoliert(titel));
        return tr("Übernehmen legt „%1“ als neue Aufgabe im Board an (Verantwortlich: %2).").arg(isoliert(titel), isoliert(v.ownerName));
    }
    // The order of the checks decides: a target status wins over a remaining effort. With both
    // set, the sentence speaks of „zur Abnahme“ and leaves the effort out.
    case Typ::externRueckmeldung:
        if (v.zielStatus)
            return tr("Übernehmen loggt die Extern-Meldung und stellt die Aufgabe „zur Abnahme“ (Vier-Augen-Prüfung "
                      "folgt).");
        if (v.restaufwandPT)
            return tr("Übernehmen loggt die Extern-Meldung und setzt den Restaufwand auf %1 PT.").arg(aufwand());
        return tr("Übernehmen loggt die Extern-Meldung als Thema an der Aufgabe — Status bleibt unverändert.");
    case Typ::duplikat:
        return tr("Zusammenführen: die Duplikat-Aufgabe geht in der Ziel-Aufgabe auf (Historie, Abhängigkeiten, Kontext "
                  "werden übertragen — nichts geht verloren). Verknüpfen: beide bleiben bestehen, nur mit gegenseitiger "
                  "Referenz.");
    case Typ::vermutlichErledigt:
        return tr("„→ zur Abnahme“ stellt die Aufgabe zur Vier-Augen-Prüfung — abgenommen (grün) wird sie erst dort.");
    case Typ::thema:
        return tr("Übernehmen loggt dies als Issue in der Rückmelde-Historie der Aufgabe — Status und Zuordnung ändern "
                  "sich NICHT. Zum Zuordnen/Schließen: „Aufgabe öffnen“.");
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new kind. Until it has a case, such a kind gets no effect line.
    return std::nullopt;
}

QString PLDialogInhalt::beleg(const PLVorschlag& v)
{
    return v.belegText.isEmpty() ? PLVorschlagText::quelleAnzeige(v.quelleLabel) : PLVorschlagText::belegAnzeige(v.belegText);
}

// Colours are not unique: verzoegerung and vermutlichErledigt are both orange, so the label has to
// be shown with them.
PLDialogInhalt::Art PLDialogInhalt::art(Typ typ)
{
    switch (typ) {
    case Typ::statusaenderung: return {tr("Statusänderung"), Kit::Role::blue};
    case Typ::verzoegerung: return {tr("Verzögerung"), Kit::Role::orange};
    case Typ::neuerTask: return {tr("Neue Aufgabe"), Kit::Role::green};
    case Typ::externRueckmeldung: return {tr("Extern-Rückmeldung"), Kit::Role::teal};
    case Typ::duplikat: return {tr("Mögliches Duplikat"), Kit::Role::purple};
    case Typ::vermutlichErledigt: return {tr("Vermutlich erledigt"), Kit::Role::orange};
    case Typ::thema: return {tr("Thema/Issue"), Kit::Role::yellow};
    }
    return {QString(), Kit::Role::secondary};
}

// offen and quelleZurueckgezogen share the secondary colour and differ by symbol and label only.
PLDialogInhalt::Zustand PLDialogInhalt::zustand(PLVorschlag::Zustand z)
{
    using Z = PLVorschlag::Zustand;
    switch (z) {
    case Z::offen: return {u"circle"_s, Kit::Role::secondary, tr("offen")};
    case Z::uebernommen: return {u"checkmark.circle.fill"_s, Kit::Role::green, tr("übernommen")};
    case Z::angepasst: return {u"pencil.circle.fill"_s, Kit::Role::blue, tr("angepasst")};
    case Z::abgelehnt: return {u"xmark.circle"_s, Kit::Role::red, tr("abgelehnt")};
    case Z::quelleZurueckgezogen:
        return {u"arrow.uturn.backward.circle"_s, Kit::Role::secondary, tr("Quelle zurückgezogen")};
    }
    return {};
}

// Kinds with buttons of their own return first, so wirdAngepasst has no effect on duplikat and
// vermutlichErledigt. The other kinds show two buttons while being adapted, otherwise the three
// standard ones.
std::vector<PLDialogInhalt::Knopf> PLDialogInhalt::knoepfe(const PLVorschlag& v, bool wirdAngepasst)
{
    const Knopf uebernehmen{Aktion::uebernehmen, tr("Übernehmen"), u"checkmark"_s, Kit::Role::green, {}};
    const Knopf anpassen{Aktion::anpassen, tr("Anpassen"), u"pencil"_s, std::nullopt, {}};
    const Knopf ablehnen{Aktion::ablehnen, tr("Ablehnen"), u"xmark"_s, Kit::Role::red, {}};
    switch (v.typ) {
    case Typ::duplikat:
        return {{Aktion::zusammenfuehren, tr("Zusammenführen"), u"arrow.triangle.merge"_s, Kit::Role::green, {}},
                {Aktion::verknuepfen, tr("Verknüpfen"), u"link"_s, std::nullopt, {}},
                {Aktion::keinDuplikat, tr("Kein Duplikat"), u"xmark"_s, Kit::Role::red,
                 tr("Merkt sich das Paar — wird nicht erneut vorgeschlagen")}};
    case Typ::vermutlichErledigt:
        return {{Aktion::zurAbnahme, tr("→ zur Abnahme"), u"hand.raised"_s, Kit::Role::orange,
                 tr("Nie direkt „abgenommen“ — das bleibt die Vier-Augen-Prüfung")},
                {Aktion::bleibtOffen, tr("Bleibt offen"), u"xmark"_s, std::nullopt, {}}};
    default: break;
    }
    if (wirdAngepasst)
        return {{Aktion::angepasstUebernehmen, tr("Übernehmen (angepasst)"), u"checkmark"_s, Kit::Role::green, {}},
                {Aktion::abbrechen, tr("Abbrechen"), u"arrow.uturn.backward"_s, std::nullopt, {}}};
    std::vector<Knopf> out;
    // Opening needs a task to go to. A thema with a task therefore has four buttons, one without a
    // task has three.
    if ((v.typ == Typ::externRueckmeldung || v.typ == Typ::thema) && v.aufgabeId)
        out.push_back({Aktion::aufgabeOeffnen, tr("Aufgabe öffnen"), u"arrow.up.right.square"_s, Kit::Role::accent,
                       tr("Inspektor öffnen: zuordnen, Frist setzen oder Aufgabe löschen — der Vorschlag bleibt offen")});
    out.insert(out.end(), {uebernehmen, anpassen, ablehnen});
    return out;
}

QString PLDialogInhalt::entschiedenText(const PLVorschlag& v)
{
    return v.beschreibung.isEmpty() ? v.neuerTitel : PLVorschlagText::beschreibungAnzeige(v.beschreibung);
}

// One wording serves every count: 1 gives "1 offen", 5 gives "5 offen".
QString PLDialogInhalt::anzahlOffen(qsizetype n)
{
    return tr("%1 offen").arg(n);
}

QString PLDialogInhalt::anzahlEntschieden(qsizetype n)
{
    return tr("%1 entschieden").arg(n);
}

} // namespace kx
