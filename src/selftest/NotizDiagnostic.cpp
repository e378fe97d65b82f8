/*
 * Takes sample notes through their life and checks each step against the shared report. One note
 * passes through drafting, release and correction in turn, and the project built from it then
 * feeds the take-over check, so these steps depend on their order. Withdrawal, the cap on versions
 * and the private drafts each build their own data. A missing suggestion ends the run early,
 * because the steps after it would have nothing to work on.
 */
#include "selftest/NotizDiagnostic.h"

#include "model/Project.h"
#include "selftest/SelbsttestBericht.h"
#include "stores/BenutzerStore.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

const QString ownerName = u"Lena Fischer"_s;
const QString angebot = u"Angebot bis Freitag rausschicken."_s;

// Starts as a draft from the chat with exactly one version, number 1. Later checks on version
// numbers and counts build on that.
Notiz notizMit(const QString& projektId, const QString& text)
{
    Notiz n;
    n.id = QUuid::createUuid();
    n.projektId = projektId;
    n.herkunft = Notiz::Herkunft::chat;
    n.zustand = Notiz::Zustand::entwurf;
    n.erstelltAm = Date::now();
    n.fassungen.push_back(NotizFassung::neu(1, text, std::nullopt));
    return n;
}

// A draft with a text goes into its project; an empty one stays a draft.
bool freigeben(Notiz& n)
{
    // A note that has already been released is refused as well, so a second call returns false and
    // changes nothing.
    if (n.zustand != Notiz::Zustand::entwurf || n.istLeer())
        return false;
    n.zustand = Notiz::Zustand::offen;
    return true;
}

Project projektMit(const QString& id, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

bool enthaelt(const Notiz& n, const QString& text)
{
    return n.aktuelleFassung().text.contains(text);
}

bool hatVorschlagIm(const Project& p, PLVorschlag::Zustand zustand)
{
    return std::ranges::any_of(p.vorschlaege, [&](const PLVorschlag& v) { return v.zustand == zustand; });
}

void uebernehmeErsten(Project& p)
{
    // The list must not be empty, since front() on an empty vector is undefined; callers check
    // that first. The id is copied so that it does not refer to an element of the list the
    // take-over works on.
    const QUuid id = p.vorschlaege.front().id;
    p.vorschlagUebernehmen(id, false, Project::DuplikatAktion::zusammenfuehren);
}

// h1 and h2 describe the same task, h2 only in a longer wording and without an owner, so the
// second must be recognised as a duplicate. h3 and h4 are unrelated and may stand side by side.
const Project::NotizAktion h1{.titel = u"Weitere Planung der Workshops übernehmen"_s, .art = u"task"_s,
                              .owner = ownerName, .beleg = u"übernimmt "_s + ownerName};
const Project::NotizAktion h2{.titel = u"Weitere Planung der Workshops übernehmen und Termine abstimmen"_s,
                              .art = u"task"_s, .beleg = u"…"_s};
const Project::NotizAktion h3{.titel = u"Angebot rausschicken"_s, .art = u"task"_s, .beleg = u"bis Freitag"_s};
const Project::NotizAktion h4{.titel = u"Kalkulation prüfen"_s, .art = u"task"_s, .beleg = u"…"_s};

// Changes the caller's note: the new text with the owner's name is what the following steps
// release and correct.
void entwurf(SelbsttestBericht& b, Notiz& a)
{
    b.zeile(u"Entwurf:"_s);
    b.pruefe(u"startet als Entwurf"_s, a.zustand == Notiz::Zustand::entwurf, true);
    b.pruefe(u"nicht auswertbar"_s, Notiz::auswertbar(a.zustand), false);
    a.setzeEntwurfstext(u"Die weitere Planung der Workshops übernimmt "_s + ownerName + u"."_s);
    b.pruefe(u"Text überschreibbar"_s, enthaelt(a, ownerName), true);
    // Editing a draft replaces the text of its version in place; a history begins only after
    // release.
    b.pruefe(u"und immer noch EINE Fassung"_s, a.fassungen.size() == 1, true);
}

void freigabe(SelbsttestBericht& b, Notiz& a)
{
    b.zeile(u"\nFreigeben:"_s);
    const bool gelungen = freigeben(a);
    b.pruefe(u"Freigabe gelingt"_s, gelungen, true);
    b.pruefe(u"jetzt offen"_s, a.zustand == Notiz::Zustand::offen, true);
    b.pruefe(u"jetzt auswertbar"_s, Notiz::auswertbar(a.zustand), true);
    // Three spaces instead of no text at all, so the check also covers that blanks count as empty.
    Notiz leer = notizMit(u"p"_s, u"   "_s);
    b.pruefe(u"leere Notiz bleibt Entwurf"_s, freigeben(leer), false);
    b.pruefe(u"und ist noch Entwurf"_s, leer.zustand == Notiz::Zustand::entwurf, true);
}

void korrektur(SelbsttestBericht& b, Notiz& a)
{
    b.zeile(u"\nKorrektur nach der Freigabe:"_s);
    // The attempt is made on a copy, so the note keeps its text for the next steps even if the
    // overwriting should succeed.
    Notiz kopie = a;
    kopie.setzeEntwurfstext(u"überschrieben"_s);
    b.pruefe(u"Entwurfstext greift nicht mehr"_s, enthaelt(kopie, u"überschrieben"_s), false);
    // The old wording is copied before the new version is added, because afterwards
    // aktuelleFassung() refers to the new one.
    const QString alt = a.aktuelleFassung().text;
    const auto nummer = a.neueFassung(u"Die weitere Planung der Workshops übernimmt "_s + ownerName + u". Termine bis KW 40."_s,
                                      std::nullopt);
    b.pruefe(u"neue Fassung ist Nummer 2"_s, nummer == 2, true);
    b.pruefe(u"zwei Fassungen vorhanden"_s, a.fassungen.size() == 2, true);
    b.pruefe(u"alter Wortlaut erhalten"_s,
             std::ranges::any_of(a.fassungen, [&](const NotizFassung& f) { return f.text == alt; }), true);
    b.pruefe(u"aktueller Text ist der neue"_s, enthaelt(a, u"KW 40"_s), true);
    // neueFassung returns a number only if it added a version; the negation turns the empty result
    // into a pass. Unchanged and blank text must both leave the history as it is.
    b.pruefe(u"unverändert erzeugt keine Fassung"_s, !a.neueFassung(a.aktuelleFassung().text, std::nullopt), true);
    b.pruefe(u"leerer Text erzeugt keine Fassung"_s, !a.neueFassung(u"   "_s, std::nullopt), true);
}

Project vorschlagAusNotiz(SelbsttestBericht& b, const Notiz& a)
{
    b.zeile(u"\nVorschlag aus der Notiz:"_s);
    Project p = projektMit(u"p"_s, u"Projekt"_s);
    // The owner is entered as a participant under exactly the name that h1 gives, so that the
    // take-over can later resolve this name to an id.
    Beteiligter owner;
    owner.id = QUuid::createUuid();
    owner.name = ownerName;
    p.beteiligte.push_back(owner);
    p.notizen.push_back(a);
    b.pruefe(u"Vorschlag entsteht"_s, p.notizVorschlagAnlegen(a, h1), true);
    // A null pointer stands for a missing suggestion, so the three checks below fail in the report
    // instead of reading from an empty list.
    const PLVorschlag* erster = p.vorschlaege.empty() ? nullptr : &p.vorschlaege.front();
    b.pruefe(u"Beleg zeigt auf die Notiz"_s, erster && erster->belegNotizId == a.id, true);
    // The expected 2 comes from the correction step, which added a second version to this note
    // before it was passed in.
    b.pruefe(u"Beleg nennt die Fassung"_s, erster && erster->belegFassung == 2, true);
    b.pruefe(u"Beleg trägt sein Zitat"_s, erster && erster->belegText.contains(ownerName), true);
    b.pruefe(u"zweiter Lauf legt nichts nach"_s, p.notizVorschlagAnlegen(a, h2), false);
    return p;
}

void uebernahme(SelbsttestBericht& b, Project& p)
{
    uebernehmeErsten(p);
    b.pruefe(u"Aufgabe entstanden"_s, p.aufgaben.size() == 1, true);
    // Both sides are read as optional ids, so an empty list gives no id instead of an invalid
    // access.
    const auto erwartet = p.beteiligte.empty() ? std::optional<QUuid>() : std::optional<QUuid>(p.beteiligte.front().id);
    const auto ist = p.aufgaben.empty() ? std::optional<QUuid>() : p.aufgaben.front().verantwortlichId;
    b.pruefe(u"Owner als Beteiligter aufgelöst"_s, ist == erwartet, true);
}

// Answers false when the run has to end early (no suggestion to take over).
bool zurueckziehen(SelbsttestBericht& b)
{
    b.zeile(u"\nZurückziehen:"_s);
    Notiz c = notizMit(u"q"_s, angebot);
    freigeben(c);
    Project q = projektMit(u"q"_s, u"Q"_s);
    q.notizen.push_back(c);
    q.notizVorschlagAnlegen(c, h3);
    q.notizVorschlagAnlegen(c, h4);
    b.pruefe(u"zwei Vorschläge offen"_s,
             std::ranges::count(q.vorschlaege, PLVorschlag::Zustand::offen, &PLVorschlag::zustand) == 2, true);
    if (q.vorschlaege.empty())
        return false;
    // One of the two suggestions is taken over and the other stays open, so the withdrawal meets
    // both kinds.
    uebernehmeErsten(q);
    // The effect has to be counted before the withdrawal, which changes the state of the open
    // suggestion. Expected are 1 open and 1 taken over.
    const Project::NotizWirkung wirkung = q.notizWirkung(c.id);
    b.zeile(u"   Wirkung vor dem Zurückziehen: "_s + QString::number(wirkung.offen) + u" offen, "_s
            + QString::number(wirkung.uebernommen) + u" übernommen"_s);
    const qint64 zurueck = q.notizZurueckziehen(c.id);
    b.pruefe(u"Wirkung korrekt gezählt"_s, wirkung.offen == 1 && wirkung.uebernommen == 1, true);
    b.pruefe(u"ein offener Vorschlag zurückgenommen"_s, zurueck == 1, true);
    b.pruefe(u"Notiz wieder Entwurf"_s, !q.notizen.empty() && q.notizen.front().zustand == Notiz::Zustand::entwurf,
             true);
    // Withdrawn suggestions carry a state of their own, distinct from a rejection; the last check
    // makes sure that none was marked as rejected.
    b.pruefe(u"zurückgenommener trägt eigenen Zustand"_s, hatVorschlagIm(q, PLVorschlag::Zustand::quelleZurueckgezogen),
             true);
    b.pruefe(u"übernommener Vorschlag unangetastet"_s, hatVorschlagIm(q, PLVorschlag::Zustand::uebernommen), true);
    b.pruefe(u"die daraus entstandene Aufgabe bleibt"_s, q.aufgaben.size() == 1, true);
    b.pruefe(u"nichts wurde als abgelehnt markiert"_s, hatVorschlagIm(q, PLVorschlag::Zustand::abgelehnt), false);
    return true;
}

void deckel(SelbsttestBericht& b)
{
    b.zeile(u"\nDeckel:"_s);
    Notiz d = notizMit(u"p"_s, u"Start"_s);
    freigeben(d);
    // Version 1 plus the 59 added here make 60. With the cap at 50, ten have to go, and the
    // newest, "Fassung 60", must be among those kept.
    for (int i = 2; i <= 60; ++i)
        d.neueFassung(u"Fassung "_s + QString::number(i), std::nullopt);
    b.pruefe(u"Fassungen gedeckelt"_s, d.fassungen.size() == 50, true);
    b.pruefe(u"neueste erhalten"_s, enthaelt(d, u"60"_s), true);
}

void leeren(BenutzerStore& store)
{
    // The ids are collected first, because removing drafts while looping over the store's list
    // would change the list under the loop.
    std::vector<QUuid> ids;
    for (const Notiz& n : store.entwuerfe())
        ids.push_back(n.id);
    for (const QUuid& id : ids)
        store.entfernen(id);
}

void privaterBereich(SelbsttestBericht& b)
{
    b.zeile(u"\nPrivater Bereich — Verschieben:"_s);
    BenutzerStore store(true);
    const QString echteDatei = BenutzerStore::file();
    // Taken before the first draft is stored, as the reference for the comparison at the end.
    const QString vorher = NotizDiagnostic::kennung(echteDatei);

    Project r = projektMit(u"r"_s, u"R"_s);
    const Notiz e = notizMit(u"r"_s, angebot);
    store.anlegen(e);
    b.pruefe(u"Entwurf liegt privat"_s, store.entwuerfe().size() == 1, true);
    b.zeile(u"   · und NICHT im Projekt"_s);

    Notiz freigegeben = e;
    freigeben(freigegeben);
    // The released copy enters the project before the draft leaves the store, so at no moment is
    // the note missing from both.
    r.notizen.insert(r.notizen.begin(), freigegeben);
    store.entfernen(e.id);
    b.pruefe(u"nach Freigabe im Projekt"_s, r.notizen.size() == 1, true);
    b.pruefe(u"und NICHT mehr privat"_s, store.entwuerfe().empty(), true);
    b.pruefe(u"Text unterwegs erhalten"_s, !r.notizen.empty() && enthaelt(r.notizen.front(), u"Freitag"_s), true);

    r.notizZurueckziehen(e.id);
    // The note is copied out before it is erased from the project, since the iterator becomes
    // invalid with the erasure. If it is not found, nothing goes back into the store and the
    // checks below report it.
    const auto gefunden = std::ranges::find(r.notizen, e.id, &Notiz::id);
    std::optional<Notiz> zurueck;
    if (gefunden != r.notizen.end())
        zurueck = *gefunden;
    std::erase_if(r.notizen, [&](const Notiz& n) { return n.id == e.id; });
    if (zurueck) {
        zurueck->zustand = Notiz::Zustand::entwurf;
        store.anlegen(*zurueck);
    }
    const Notiz* erster = store.entwuerfe().empty() ? nullptr : &store.entwuerfe().front();
    b.pruefe(u"nach Rückzug wieder privat"_s, store.entwuerfe().size() == 1, true);
    b.pruefe(u"und NICHT mehr im Projekt"_s, r.notizen.empty(), true);
    b.pruefe(u"wieder im Zustand Entwurf"_s, erster && erster->zustand == Notiz::Zustand::entwurf, true);
    b.pruefe(u"Text immer noch da"_s, erster && enthaelt(*erster, u"Freitag"_s), true);
    // The id must survive both moves, otherwise a reference to the note by its id would lead
    // nowhere.
    b.pruefe(u"dieselbe Notiz, nicht eine Kopie"_s, erster && erster->id == e.id, true);

    // Emptied first, so the count below comes only from the new drafts: 205 are created and the
    // cap leaves 200.
    leeren(store);
    for (int i = 1; i <= 205; ++i)
        store.anlegen(notizMit(u"r"_s, u"Entwurf "_s + QString::number(i)));
    b.pruefe(u"Entwürfe gedeckelt"_s, store.entwuerfe().size() == 200, true);

    leeren(store);
    b.pruefe(u"echte benutzer.json unangetastet"_s, NotizDiagnostic::kennung(echteDatei) == vorher, true);
}

} // namespace

// Serves only for comparing two moments. A file that is missing both times gives "fehlt" twice and
// so counts as unchanged.
QString NotizDiagnostic::kennung(const QString& pfad)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return u"fehlt"_s;
    // Seconds and nanoseconds are joined into one number: 500000000 ns adds 0.5. The shortest
    // notation that still reads back to the same double is printed, so equal times give equal
    // text.
    const double mtime = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
    return QString::number(qint64(st.st_size)) + u'@' + QString::number(mtime, 'g', QLocale::FloatingPointShortest);
}

int NotizDiagnostic::run(std::ostream& out)
{
    SelbsttestBericht b(u"Notizen"_s, out);
    Notiz a = notizMit(u"p"_s, u"erste Zeile"_s);
    entwurf(b, a);
    freigabe(b, a);
    korrektur(b, a);
    Project p = vorschlagAusNotiz(b, a);
    b.zeile(u"\nÜbernahme:"_s);
    // Checked before the take-over, which reads the first suggestion without a test of its own.
    if (p.vorschlaege.empty())
        return b.vorbereitungFehlgeschlagen(u"kein Vorschlag angelegt"_s);
    uebernahme(b, p);
    if (!zurueckziehen(b))
        return b.vorbereitungFehlgeschlagen(u"kein Vorschlag angelegt"_s);
    deckel(b);
    privaterBereich(b);
    return b.abschluss(u"Lebenszyklus, Fassungen, Belege und Verschieben stimmig."_s);
}

void NotizDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(run);
}

} // namespace kx
