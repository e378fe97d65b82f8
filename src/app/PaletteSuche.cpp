/*
 * Turns a query and the local records into a flat list of hits, each with icon, title, subtitle
 * and a target to open. The query is folded once, then each source is scanned in a fixed order and
 * its matches are appended. Hits hold copies of texts and ids, so they do not depend on the
 * records after the call.
 */
#include "app/PaletteSuche.h"

#include "model/TextMatch.h"

#include <QCoreApplication>

namespace kx::PaletteSuche {

namespace {

QString verbunden(const QStringList& teile)
{
    // Empty parts are dropped before joining, so no separator is left dangling: "Ablage", "Nord"
    // and "" give "Ablage · Nord".
    QStringList da;
    for (const QString& teil : teile) {
        if (!teil.isEmpty())
            da.append(teil);
    }
    return da.join(QStringLiteral(" · "));
}

// Kind labels are shown as written; they are part of the record's display.
std::pair<QString, QString> art(WissensEintrag::Art a)
{
    switch (a) {
    case WissensEintrag::Art::system: return {QStringLiteral("display"), QStringLiteral("System")};
    case WissensEintrag::Art::ablage: return {QStringLiteral("folder"), QStringLiteral("Ablage")};
    case WissensEintrag::Art::uebersicht: return {QStringLiteral("map"), QStringLiteral("Übersicht")};
    case WissensEintrag::Art::glossar: return {QStringLiteral("character.book.closed"), QStringLiteral("Glossar")};
    }
    // Reached only by a value outside the cases above; verbunden then drops the empty label.
    return {};
}

Ziel wissensZiel(const WissensEintrag& e, const Project& p)
{
    // An entry without an address that Adresse offers leads to its project instead, so the hit
    // still has a target.
    if (const auto url = Adresse::angebot(e.url))
        return *url;
    return ProjektZiel{p.id};
}

} // namespace

std::vector<Treffer> treffer(const QString& query, std::span<const Project* const> projekte, std::span<const Person> personen)
{
    std::vector<Treffer> liste;
    const QString q = TextMatch::words(TextMatch::horizontalGetrimmt(query));
    // Measured after trimming and folding, so surrounding blanks do not help a single letter over
    // the limit.
    if (q.size() < 2)
        return liste;
    auto enthaelt = [&](const QString& text) { return TextMatch::words(text).contains(q); };

    for (const Project* p : projekte) {
        for (const WissensEintrag& e : p->wissen) {
            if (e.name.isEmpty())
                continue;
            // The four fields are folded as one text; a match in the notes or the access hint
            // counts although the hit does not show them.
            if (!enthaelt(e.name + u' ' + e.umgebung + u' ' + e.notiz + u' ' + e.zugangshinweis))
                continue;
            const auto [icon, label] = art(e.art);
            liste.push_back({icon, e.name, verbunden({label, p->name, e.umgebung}), wissensZiel(e, *p)});
        }
    }
    for (const Project* p : projekte) {
        // The name may contain the query anywhere, while the short code has to equal it after
        // folding.
        if (enthaelt(p->name) || TextMatch::words(p->kuerzel) == q)
            liste.push_back({QStringLiteral("folder.fill"), p->name, QCoreApplication::translate("PaletteSuche", "Projekt [%1]").arg(p->kuerzel),
                             ProjektZiel{p->id}});
    }
    for (const Project* p : projekte) {
        for (const ProjektAufgabe& a : p->aufgaben) {
            if (a.nummer < 1)
                continue;
            // The code is built here, not stored: short code KX and number 12 give KX-12. Numbers
            // below 1 were skipped above.
            const QString code = p->kuerzel + u'-' + QString::number(a.nummer);
            if (enthaelt(code))
                liste.push_back({QStringLiteral("number"), code + QStringLiteral(" · ") + a.titel,
                                 p->name + QStringLiteral(" · ") + uiLabel(a.status), ProjektZiel{p->id}});
        }
        for (const ProjektGate& g : p->gates) {
            if (g.nummer < 1)
                continue;
            // The G keeps gates apart from tasks: gate 3 of KX is KX-G3, task 3 is KX-3.
            const QString code = p->kuerzel + QStringLiteral("-G") + QString::number(g.nummer);
            if (enthaelt(code))
                liste.push_back({QStringLiteral("signpost.right"), code + QStringLiteral(" · ") + g.name, p->name,
                                 ProjektZiel{p->id}});
        }
    }
    for (const Person& person : personen) {
        if (!enthaelt(person.name))
            continue;
        const bool agent = person.typ == Person::Typ::kiAgent;
        liste.push_back({agent ? QStringLiteral("cpu") : QStringLiteral("person.fill"), person.name,
                         agent ? QCoreApplication::translate("PaletteSuche", "KI-Agent")
                               : QCoreApplication::translate("PaletteSuche", "Intern"), PersonZiel{person.id}});
    }
    // Cut only after all sources were scanned, so the earlier ones win: 20 knowledge hits leave no
    // room for projects or persons.
    if (liste.size() > hoechstens)
        liste.resize(hoechstens);
    return liste;
}

QString leerText(const QString& query)
{
    if (query.size() > 1)
        return QCoreApplication::translate("PaletteSuche", "Keine Treffer.");
    return QCoreApplication::translate("PaletteSuche", "Tippen zum Suchen — Enter öffnet den ersten Treffer.");
}

} // namespace kx::PaletteSuche
