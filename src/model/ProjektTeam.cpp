/*
 * Computes lists and labels about the people and firms of a project, and edits them. The reading
 * functions return copies or finished text, so changing a result does not touch the project, while
 * the editing ones write into the project or the entry passed in. Participants, firms, tasks and
 * risks refer to each other by id, next to free text such as `organisation` and the RACI cells. An
 * edit therefore has to release or rewrite the links that depend on it, and several of them return
 * false when there was nothing to change.
 */
#include "model/ProjektTeam.h"

#include "base/Graphemes.h"
#include "model/ProjectTemplates.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace kx::ProjektTeam {

namespace {

// These are free functions without a class to supply a translation context, so it is spelled out
// here. The catalogue is searched under exactly this string; without a match the German source
// text is shown.
QString tr(const char* text)
{
    return QCoreApplication::translate("kx::ProjektTeam", text);
}

// Copies the matching entries and keeps their order, which lets callers promise project order
// without sorting.
template<class T, class Pred> std::vector<T> auswahl(const std::vector<T>& liste, Pred passt)
{
    std::vector<T> out;
    std::copy_if(liste.begin(), liste.end(), std::back_inserter(out), passt);
    return out;
}

} // namespace

QCollator namensOrdnung()
{
    // The braces matter: with parentheses this line would declare a function instead of a
    // collator.
    QCollator ordnung{QLocale()};
    ordnung.setCaseSensitivity(Qt::CaseInsensitive);
    return ordnung;
}

int firmenRang(ProjektFirma::Rolle rolle)
{
    using R = ProjektFirma::Rolle;
    // There is no default case, so a compiler can warn when a new role lacks a rank. The return
    // after the switch covers a value outside the enumerators and ranks it with `sonstige`.
    switch (rolle) {
    case R::auftraggeber: return 1;
    case R::generalunternehmer: return 2;
    case R::intern: return 3;
    case R::partner: return 4;
    case R::subunternehmer: return 5;
    case R::sonstige: return 6;
    }
    return 6;
}

std::vector<ProjektFirma> firmenSortiert(const Project* projekt, const QCollator& ordnung)
{
    if (!projekt)
        return {};
    std::vector<ProjektFirma> firmen = projekt->firmen;
    // The role decides first and the name only within one role: a general contractor "Zeta" (rank
    // 2) comes before a partner "Alpha" (rank 4). Firms equal in both keep their project order.
    std::stable_sort(firmen.begin(), firmen.end(), [&](const ProjektFirma& x, const ProjektFirma& y) {
        const int rx = firmenRang(x.rolle);
        const int ry = firmenRang(y.rolle);
        if (rx != ry)
            return rx < ry;
        return ordnung.compare(x.name, y.name) < 0;
    });
    return firmen;
}

std::vector<Beteiligter> personenVon(const Project& projekt, const QUuid& firmaId)
{
    // `firmaId` is optional in the participant, and an unset one equals no id, so people without a
    // firm do not match even a null id.
    return auswahl(projekt.beteiligte, [&](const Beteiligter& b) { return b.firmaId == firmaId; });
}

std::vector<Beteiligter> ohneFirma(const Project& projekt)
{
    QSet<QUuid> firmen;
    for (const auto& f : projekt.firmen)
        firmen.insert(f.id);
    // An id whose firm is no longer in the list counts as no firm. A participant thus appears
    // either under an existing firm or here, and does not vanish from both.
    return auswahl(projekt.beteiligte, [&](const Beteiligter& b) { return !b.firmaId || !firmen.contains(*b.firmaId); });
}

std::vector<Person> poolKandidaten(const Project* projekt, const std::vector<Person>& pool, const QCollator& ordnung)
{
    // Stays empty without a project, so then each pool person with a name is a candidate.
    QSet<QUuid> verknuepft;
    if (projekt)
        for (const auto& b : projekt->beteiligte)
            if (b.personId)
                verknuepft.insert(*b.personId);
    std::vector<Person> kandidaten =
        auswahl(pool, [&](const Person& p) { return !p.name.isEmpty() && !verknuepft.contains(p.id); });
    std::stable_sort(kandidaten.begin(), kandidaten.end(),
                     [&](const Person& x, const Person& y) { return ordnung.compare(x.name, y.name) < 0; });
    return kandidaten;
}

QString kennung(const Project& projekt, const Beteiligter& b)
{
    return projekt.beteiligtenKennung(b);
}

QStringList verantwortlichkeiten(const Project& projekt, const Beteiligter& b)
{
    QStringList zeilen;
    for (const auto& a : projekt.aufgaben) {
        if (a.status == ProjektAufgabe::Status::abgenommen || !a.istVerantwortlich(b.id, b.name))
            continue;
        const QString praefix = a.art == ProjektAufgabe::Art::milestone ? QStringLiteral("\U0001F3C1 ")
                                                                         : QStringLiteral("\u2611\uFE0E ");
        zeilen << praefix + a.titel;
    }
    // The cells below are searched for the name as text, and an empty string is contained in any
    // text. Without this exit, a nameless participant would be listed with R/A/C/I on every row.
    if (b.name.isEmpty())
        return zeilen;
    for (const auto& r : projekt.raci) {
        QStringList buchstaben;
        const std::pair<const QString*, const char*> zellen[] = {
            {&r.responsible, "R"}, {&r.accountable, "A"}, {&r.consulted, "C"}, {&r.informed, "I"}};
        // Collects the letters in the fixed order R, A, C, I. With "Ben, Eva" in the first cell
        // and "Eva" in the second, the row "Konzept" gives "R/A: Konzept" for Eva.
        for (const auto& [zelle, buchstabe] : zellen)
            if (zelle->contains(b.name, Qt::CaseInsensitive))
                buchstaben << QString::fromLatin1(buchstabe);
        if (!buchstaben.isEmpty())
            zeilen << buchstaben.join(u'/') + QStringLiteral(": ") + r.aufgabe;
    }
    return zeilen;
}

QString verweise(const Project* projekt, const Beteiligter& b)
{
    if (!projekt)
        return {};
    // No status filter is applied here, unlike in verantwortlichkeiten, which skips accepted
    // tasks, so the two can differ in number. A task both owned by and assigned to the participant
    // adds to both counts.
    const auto verantwortet = std::count_if(projekt->aufgaben.begin(), projekt->aufgaben.end(),
                                            [&](const ProjektAufgabe& a) { return a.istVerantwortlich(b.id, b.name); });
    const auto zugewiesen = std::count_if(projekt->aufgaben.begin(), projekt->aufgaben.end(),
                                          [&](const ProjektAufgabe& a) { return a.zugewiesenId == b.id; });
    const auto risiken = std::count_if(projekt->risiken.begin(), projekt->risiken.end(),
                                       [&](const ProjektRisiko& r) { return r.ownerId == b.id; });
    QStringList teile;
    if (verantwortet > 0)
        teile << tr("%1 verantwortet").arg(verantwortet);
    if (zugewiesen > 0)
        teile << tr("%1 zugewiesen").arg(zugewiesen);
    if (risiken > 0)
        teile << tr("%1 Risiko-Owner").arg(risiken);
    if (teile.isEmpty())
        return tr("keine Aufgaben-Verweise");
    return teile.join(QStringLiteral(" · "));
}

Richtung richtung(const Project::BeteiligtenDublette& paar, bool umgekehrt)
{
    return umgekehrt ? Richtung{paar.b, paar.a} : Richtung{paar.a, paar.b};
}

QString kurzName(const QString& name)
{
    // The limit lies above the cut, so shortening really saves space: 22 characters stay whole,
    // while 23 become 20 plus the ellipsis, 21 in all.
    if (Graphemes::count(name) <= 22)
        return name;
    return Graphemes::prefix(name, 20) + u'…';
}

// A structure decision: the views offering it check darfStrukturAendern() first.
void beteiligtenEntfernen(Project& projekt, const QUuid& id)
{
    std::erase_if(projekt.beteiligte, [&](const Beteiligter& b) { return b.id == id; });
    // Ids are gathered first and the status is set after the loop, because setStatus works on the
    // whole project and should not run while the loop holds a reference into its tasks.
    std::vector<QUuid> zurueckInPlanung;
    for (auto& a : projekt.aufgaben) {
        if (a.zugewiesenId != id)
            continue;
        a.zugewiesenId.reset();
        // Only a task waiting in the pool changes its status; in any other state it just loses the
        // assignment.
        if (a.status == ProjektAufgabe::Status::imPool)
            zurueckInPlanung.push_back(a.id);
    }
    // Stored in the feedback history and synced, so not translated.
    for (const QUuid& aufgabe : zurueckInPlanung)
        projekt.setStatus(aufgabe, ProjektAufgabe::Status::geplant, QStringLiteral("Zuweisung entfernt (Person gelöscht)"),
                          QStringLiteral("manuell"));
    // Needs a pass of its own: the loop above skips tasks assigned to someone else, yet the
    // removed participant may still be responsible for them.
    for (auto& a : projekt.aufgaben)
        if (a.verantwortlichId == id)
            a.verantwortlichId.reset();
    for (auto& r : projekt.risiken)
        if (r.ownerId == id)
            r.ownerId.reset();
}

void firmaUmbenennen(Firmendaten& firma, const QString& name)
{
    // `firma` and `leute` refer into the project, so the lists of firms and participants must not
    // have gained or lost entries since the view was made.
    firma.firma.name = name;
    for (Beteiligter* b : firma.leute)
        b->organisation = name;
}

void firmaEntfernen(Project& projekt, const QUuid& firmaId)
{
    std::erase_if(projekt.firmen, [&](const ProjektFirma& f) { return f.id == firmaId; });
    for (auto& b : projekt.beteiligte)
        if (b.firmaId == firmaId)
            b.firmaId.reset();
}

void firmaWaehlen(Project& projekt, const QUuid& beteiligterId, const std::optional<QUuid>& firmaId)
{
    const auto b = std::find_if(projekt.beteiligte.begin(), projekt.beteiligte.end(),
                                [&](const Beteiligter& x) { return x.id == beteiligterId; });
    if (b == projekt.beteiligte.end())
        return;
    // No firm chosen and a firm that cannot be found both end up as end(), so the one branch below
    // clears the participant's firm in either case.
    const auto firma = firmaId ? std::find_if(projekt.firmen.begin(), projekt.firmen.end(),
                                              [&](const ProjektFirma& f) { return f.id == *firmaId; })
                               : projekt.firmen.end();
    if (firma == projekt.firmen.end()) {
        b->firmaId.reset();
        b->organisation.clear();
        return;
    }
    // Id and text are written together so that the organisation shown matches the firm linked.
    b->firmaId = firma->id;
    b->organisation = firma->name;
}

namespace {

Beteiligter* beteiligterMit(Project& projekt, const QUuid& id)
{
    const auto b = std::find_if(projekt.beteiligte.begin(), projekt.beteiligte.end(),
                                [&](const Beteiligter& x) { return x.id == id; });
    return b == projekt.beteiligte.end() ? nullptr : &*b;
}

} // namespace

bool firmaRolleSetzen(Project& projekt, const QUuid& firmaId, ProjektFirma::Rolle rolle)
{
    const auto firma = std::find_if(projekt.firmen.begin(), projekt.firmen.end(),
                                    [&](const ProjektFirma& f) { return f.id == firmaId; });
    if (firma == projekt.firmen.end() || firma->rolle == rolle)
        return false;
    firma->rolle = rolle;
    return true;
}

void firmaAnlegen(Project& projekt, const QUuid& firmaId, const QString& name)
{
    projekt.firmen.push_back({.id = firmaId, .name = name, .rolle = ProjektFirma::Rolle::sonstige, .notizen = {}});
}

bool poolPersonAufnehmen(Project& projekt, const Person& person, const QUuid& beteiligterId)
{
    // Only the link to the person counts, not the name: an external participant of the same name
    // has no `personId` and does not block the takeover.
    if (std::any_of(projekt.beteiligte.begin(), projekt.beteiligte.end(),
                    [&](const Beteiligter& b) { return b.personId == person.id; }))
        return false;
    Beteiligter b;
    b.id = beteiligterId;
    b.name = person.name;
    b.email = person.email;
    b.telefon = person.telefon;
    b.personId = person.id;
    projekt.beteiligte.push_back(std::move(b));
    // Must follow the append, so that the new participant is already in the project when the firms
    // are matched.
    projekt.firmenAbgleichen();
    return true;
}

void externAnlegen(Project& projekt, const QUuid& beteiligterId)
{
    Beteiligter b;
    b.id = beteiligterId;
    projekt.beteiligte.push_back(std::move(b));
}

// The member pointer picks the field, for instance `&Beteiligter::email`, so one function serves
// the text fields and entering the same text again counts as no change.
bool beteiligterSetzen(Beteiligter& beteiligter, QString Beteiligter::*feld, const QString& text)
{
    if (beteiligter.*feld == text)
        return false;
    beteiligter.*feld = text;
    return true;
}

bool poolVerknuepfen(Project& projekt, const QUuid& beteiligterId, const QUuid& personId)
{
    Beteiligter* b = beteiligterMit(projekt, beteiligterId);
    // False also when the participant is linked to this very person already.
    if (!b || b->personId == personId)
        return false;
    b->personId = personId;
    return true;
}

bool aliasEntfernen(Project& projekt, const QUuid& korrekturId)
{
    return std::erase_if(projekt.korrekturen, [&](const NamensKorrektur& n) { return n.id == korrekturId; }) > 0;
}


bool raciZelleSetzen(RACIEintrag& zeile, QString RACIEintrag::*feld, const QString& text)
{
    if (zeile.*feld == text)
        return false;
    zeile.*feld = text;
    return true;
}

bool raciNameAnhaengen(Project& projekt, const QUuid& zeile, QString RACIEintrag::*feld, const QString& name)
{
    const auto r = std::ranges::find(projekt.raci, zeile, &RACIEintrag::id);
    if (r == projekt.raci.end())
        return false;
    QString& zelle = (*r).*feld;
    // "Ben" plus "Eva" becomes "Ben, Eva"; an empty cell takes the name alone, without a leading
    // separator.
    zelle = zelle.isEmpty() ? name : zelle + QStringLiteral(", ") + name;
    return true;
}

bool raciZeileEntfernen(Project& projekt, const QUuid& zeile)
{
    const auto r = std::ranges::find(projekt.raci, zeile, &RACIEintrag::id);
    if (r == projekt.raci.end())
        return false;
    projekt.raci.erase(r);
    return true;
}

void raciVorlageAnwenden(Project& projekt)
{
    for (const RACIEintrag& t : ProjectTemplates::raci()) {
        // Searches the matrix as it grows, so rows added earlier in this loop count as well, and
        // applying the template a second time adds nothing.
        const bool da = std::any_of(projekt.raci.begin(), projekt.raci.end(), [&](const RACIEintrag& r) {
            return r.aufgabe.compare(t.aufgabe, Qt::CaseInsensitive) == 0;
        });
        if (da)
            continue;
        RACIEintrag neu = t;
        // Rows are found by id, so a copy must not keep the id of the template: another project
        // row could carry the same one, and an edit would reach whichever comes first.
        neu.id = QUuid::createUuid();
        projekt.raci.push_back(std::move(neu));
    }
}

bool keinDuplikatMerken(Project& projekt, const QString& paarKey)
{
    // Keys are compared as exact text, so a pair is recognised only if its key is built the same
    // way each time.
    if (std::ranges::find(projekt.keinDuplikatPaare, paarKey) != projekt.keinDuplikatPaare.end())
        return false;
    projekt.keinDuplikatPaare.push_back(paarKey);
    return true;
}

} // namespace kx::ProjektTeam
