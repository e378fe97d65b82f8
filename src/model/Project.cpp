/*
 * Turns a project into JSON and back, hands out its short code and item numbers, and answers small
 * questions about labels, defaults and rights. The short code and the numbers work together:
 * nummerierungAbgleichen() fills whatever is empty or 0, nummeriert() tests the same conditions
 * without writing, and kennung() joins the two into a task's label. All of them share `kuerzel`,
 * the `nummer` of the items and `nummernZaehler`, which are stored with the project so that
 * numbering continues after a reload. Short codes are built from user-perceived characters, not
 * UTF-16 units, so a letter is never cut apart.
 */
#include "model/Project.h"

#include "base/Graphemes.h"
#include "base/NaechsteNummer.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx {

// The text is looked up at each call, so it follows the translators installed at that moment; a
// caller that stores the result keeps the old language.
QString uiLabel(Projektmethode methode)
{
    switch (methode) {
    case Projektmethode::wasserfall: return QCoreApplication::translate("Projektmethode", "Wasserfall / Stage-Gate");
    case Projektmethode::scrum: return QCoreApplication::translate("Projektmethode", "Scrum / Agil");
    case Projektmethode::kanban: return QCoreApplication::translate("Projektmethode", "Kanban");
    case Projektmethode::hybrid: return QCoreApplication::translate("Projektmethode", "Hybrid");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. Without a
    // default label in the switch, compilers can warn when a new method has no case.
    return {};
}

QString label(Schaetzeinheit einheit)
{
    switch (einheit) {
    case Schaetzeinheit::pt: return QCoreApplication::translate("Schaetzeinheit", "Personentage");
    case Schaetzeinheit::storyPoints: return QCoreApplication::translate("Schaetzeinheit", "Story Points");
    }
    return {};
}

bool Project::zeigtGates() const
{
    return methode == Projektmethode::wasserfall || methode == Projektmethode::hybrid || !gates.empty();
}

double Project::effektiveStundenProTag() const
{
    // An unset value becomes 0 and so takes the same path as a stored 0 or a negative one: 7.5
    // stays 7.5, while unset, 0 and -1 all give 8.
    const double h = stundenProTag.value_or(0.0);
    return h > 0.0 ? h : standardStundenProTag; // NaN fails the test as well
}

double Project::effektivePtProStoryPoint() const
{
    const double f = ptProStoryPoint.value_or(0.0);
    return f > 0.0 ? f : standardPtProStoryPoint;
}

// Only id, name and creation date are mandatory. The || chain stops at the first of them that
// fails, so on false `p` may already be partly filled and should be discarded. The results of the
// other reads are not looked at, so none of them can make the project fail to load.
bool fromJson(const JsonValue& v, Project& p)
{
    JsonRecord r(v);
    if (!r.isObject() || !r.require("id", p.id) || !r.require("name", p.name) || !r.require("createdAt", p.createdAt))
        return false;
    r.read("notes", p.notes);
    r.read("systemwissen", p.systemwissen);
    r.read("dokumente", p.dokumente);
    r.read("beteiligte", p.beteiligte);
    r.read("firmen", p.firmen);
    r.read("governance", p.governance);
    r.read("raci", p.raci);
    r.read("aufgaben", p.aufgaben);
    r.read("gates", p.gates);
    r.read("risiken", p.risiken);
    r.read("korrekturen", p.korrekturen);
    r.read("rueckmeldungen", p.rueckmeldungen);
    r.read("planungAktiv", p.planungAktiv);
    r.read("budgetPT", p.budgetPT);
    r.read("standardTagessatz", p.standardTagessatz);
    r.read("stundenProTag", p.stundenProTag);
    r.read("eskalationsSchwelle", p.eskalationsSchwelle);
    r.read("methode", p.methode);
    r.read("schaetzEinheit", p.schaetzEinheit);
    r.read("ptProStoryPoint", p.ptProStoryPoint);
    r.read("sprints", p.sprints);
    r.read("wipLimits", p.wipLimits);
    r.read("wissen", p.wissen);
    r.read("vorschlaege", p.vorschlaege);
    r.read("keinDuplikatPaare", p.keinDuplikatPaare);
    r.read("serverVersion", p.serverVersion);
    r.read("syncDirty", p.syncDirty);
    r.read("serverRolle", p.serverRolle);
    r.read("analysis", p.analysis);
    r.read("lastAnalyzedAt", p.lastAnalyzedAt);
    r.read("analyzedMeetingIds", p.analyzedMeetingIds);
    r.read("wissensFingerprint", p.wissensFingerprint);
    r.read("lastTriage", p.lastTriage);
    r.read("kuerzel", p.kuerzel);
    r.read("nummernZaehler", p.nummernZaehler);
    r.read("gruppe", p.gruppe);
    r.read("prozesse", p.prozesse);
    r.read("flows", p.flows);
    r.read("flowLaeufe", p.flowLaeufe);
    r.read("zeitEingang", p.zeitEingang);
    r.read("abrechnungsartIds", p.abrechnungsartIds);
    r.read("notizen", p.notizen);
    r.read("aktenplan", p.aktenplan);
    r.read("notizenWeg", p.notizenWeg);
    r.read("notizenHer", p.notizenHer);
    return true;
}

// Each key here has its counterpart in fromJson(); a field added or renamed on one side only is
// lost at the next save and load.
void toJson(JsonWriter& w, const Project& p)
{
    JsonObjectWriter o(w);
    o.write("id", p.id);
    o.write("name", p.name);
    o.write("createdAt", p.createdAt);
    o.write("notes", p.notes);
    o.write("systemwissen", p.systemwissen);
    o.write("dokumente", p.dokumente);
    o.write("beteiligte", p.beteiligte);
    o.write("firmen", p.firmen);
    o.write("governance", p.governance);
    o.write("raci", p.raci);
    o.write("aufgaben", p.aufgaben);
    o.write("gates", p.gates);
    o.write("risiken", p.risiken);
    o.write("korrekturen", p.korrekturen);
    o.write("rueckmeldungen", p.rueckmeldungen);
    o.write("planungAktiv", p.planungAktiv);
    o.writeIfPresent("budgetPT", p.budgetPT);
    o.writeIfPresent("standardTagessatz", p.standardTagessatz);
    o.writeIfPresent("stundenProTag", p.stundenProTag);
    o.write("eskalationsSchwelle", p.eskalationsSchwelle);
    o.write("methode", p.methode);
    o.write("schaetzEinheit", p.schaetzEinheit);
    o.writeIfPresent("ptProStoryPoint", p.ptProStoryPoint);
    o.write("sprints", p.sprints);
    o.write("wipLimits", p.wipLimits);
    o.write("wissen", p.wissen);
    o.write("vorschlaege", p.vorschlaege);
    o.write("keinDuplikatPaare", p.keinDuplikatPaare);
    o.writeIfPresent("serverVersion", p.serverVersion);
    o.write("syncDirty", p.syncDirty);
    o.writeIfPresent("serverRolle", p.serverRolle);
    o.writeIfPresent("analysis", p.analysis);
    o.writeIfPresent("lastAnalyzedAt", p.lastAnalyzedAt);
    o.write("analyzedMeetingIds", p.analyzedMeetingIds);
    o.write("wissensFingerprint", p.wissensFingerprint);
    o.write("lastTriage", p.lastTriage);
    o.write("kuerzel", p.kuerzel);
    o.write("nummernZaehler", p.nummernZaehler);
    o.write("gruppe", p.gruppe);
    o.write("prozesse", p.prozesse);
    o.write("flows", p.flows);
    o.write("flowLaeufe", p.flowLaeufe);
    o.write("zeitEingang", p.zeitEingang);
    o.write("abrechnungsartIds", p.abrechnungsartIds);
    o.write("notizen", p.notizen);
    o.write("aktenplan", p.aktenplan);
    // Only while a move waits for the server: most projects never have one.
    if (!p.notizenWeg.empty())
        o.write("notizenWeg", p.notizenWeg);
    if (!p.notizenHer.empty())
        o.write("notizenHer", p.notizenHer);
}

namespace {

// Unnumbered items get one more than the larger of the list's highest number
// and its counter, which then remembers the number.
template<class T> bool numberList(std::vector<T>& items, std::map<QString, qint64>& counters, const QString& key)
{
    bool changed = false;
    std::optional<qint64> highest;
    for (const auto& item : items)
        highest = std::max(highest.value_or(item.nummer), item.nummer);
    // With stored numbers 3, 0, 0 and a counter at 5, the first gap takes 6 and the second 7.
    // `highest` has a value whenever this loop runs, because the loop before went over the same
    // items.
    for (auto& item : items) {
        if (item.nummer != 0)
            continue;
        // Looked up anew for each item, since the previous round may have just created or raised
        // the entry. A list without a counter starts from 0, so its first item gets 1.
        const auto counter = counters.find(key);
        item.nummer = naechsteNummer(std::max(*highest, counter == counters.end() ? qint64(0) : counter->second));
        counters[key] = item.nummer;
        highest = std::max(*highest, item.nummer);
        changed = true;
    }
    return changed;
}

// The words of a name: runs of user-perceived characters that are letters or
// numbers; each entry is one such character.
std::vector<QStringList> nameWords(const QString& name)
{
    // One open word is kept at the back from the start. A separator closes it only when it holds
    // something, so "Neu - Bau" gives two words, not empty ones in between.
    std::vector<QStringList> words(1);
    for (const QString& cluster : Graphemes::split(name)) {
        // The first code point decides for the whole cluster; going through UCS-4 also recognises
        // letters outside the basic plane, which UTF-16 stores as two units.
        if (QChar::isLetterOrNumber(cluster.toUcs4().value(0)))
            words.back().append(cluster);
        else if (!words.back().isEmpty())
            words.emplace_back();
    }
    // Drops the word left open by a trailing separator or an empty name, so callers can rely on
    // every word having a first character.
    if (words.back().isEmpty())
        words.pop_back();
    return words;
}

} // namespace

bool Project::nummerierungAbgleichen()
{
    bool changed = false;
    if (kuerzel.isEmpty()) {
        kuerzel = kuerzelVorschlag(name);
        changed = true;
    }
    // The call stands left of || on purpose: with `changed` first, short-circuiting would skip
    // numbering the list once anything had changed.
    changed = numberList(aufgaben, nummernZaehler, QStringLiteral("aufgabe")) || changed;
    changed = numberList(gates, nummernZaehler, QStringLiteral("gate")) || changed;
    changed = numberList(beteiligte, nummernZaehler, QStringLiteral("beteiligter")) || changed;
    changed = numberList(risiken, nummernZaehler, QStringLiteral("risiko")) || changed;
    return changed;
}

// Has to cover the same lists and the same test for 0 as nummerierungAbgleichen(). An empty list
// counts as numbered.
bool Project::nummeriert() const
{
    const auto alleNummeriert = [](const auto& items) {
        return std::all_of(items.begin(), items.end(), [](const auto& item) { return item.nummer != 0; });
    };
    return !kuerzel.isEmpty() && alleNummeriert(aufgaben) && alleNummeriert(gates) && alleNummeriert(beteiligte)
        && alleNummeriert(risiken);
}

QString Project::kuerzelVorschlag(const QString& name)
{
    const auto words = nameWords(name);
    if (words.empty())
        return QStringLiteral("PRJ");
    QString code;
    if (words.size() == 1) {
        // mid() takes what is there when the word is shorter than four characters.
        code = words.front().mid(0, 4).join(QString());
    } else {
        for (std::size_t i = 0; i < words.size() && i < 4; ++i)
            code += words[i].front();
    }
    // Upper-casing comes last and can lengthen the code: "Spaß" gives "SPASS", five characters.
    // "Neubau Werk Nord" gives "NWN".
    return code.toUpper();
}

QString Project::kuerzelAusEingabe(const QString& eingabe)
{
    constexpr qsizetype laenge = 6;
    QString code;
    qsizetype zeichen = 0;
    // Upper-casing before the split makes expanded letters count towards the limit: "straße"
    // becomes "STRASSE" and is cut to "STRASS". Input without letters or digits gives an empty
    // code, with no fallback here.
    for (const QString& cluster : Graphemes::split(eingabe.toUpper())) {
        // A cluster counts by its base character, so "A" with a combining mark stays a letter.
        if (!QChar::isLetterOrNumber(cluster.toUcs4().front()))
            continue;
        code += cluster;
        if (++zeichen == laenge)
            break;
    }
    return code;
}

bool Project::darfStrukturAendern() const
{
    // An unset optional differs from every string, so a project without a server role may be
    // changed, as may one with any other role.
    return serverRolle != QStringLiteral("projekt_user");
}

QString Project::kennung(const ProjektAufgabe& aufgabe) const
{
    // Numbers start at 1, so 0 and negative values give no label. The short code is not checked:
    // it must have been filled before, or the label would begin with the hyphen.
    if (aufgabe.nummer < 1)
        return {};
    return kuerzel + QLatin1Char('-') + QString::number(aufgabe.nummer);
}

} // namespace kx
