#include "selftest/KIRegelDiagnostic.h"

#include "selftest/QuellEinheiten.h"
#include "selftest/QuellStruktur.h"
#include "selftest/QuellText.h"
#include "selftest/SelbsttestBericht.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

using namespace Qt::StringLiterals;

namespace kx::KIRegelDiagnostic {

namespace {

// One file as the scan reads it.
struct Datei {
    QString einheit;
    QString pfad;
    QString code;  // comments blanked
    QString maske; // comments and literal insides blanked
    QuellText::Zeilen zeilen;
};

struct Funktion {
    QString einheit;
    QString pfad;
    QString name;
    int zeile = 0;
    QString rumpf; // comments blanked, handlers of user actions cut out
    std::set<QString> aufrufe;
    QStringList kiAufgaben; // LLM tasks it calls itself
};

// A place that runs on its own: a constructor, an event handler, a timer,
// a queued call or a signal that is no user action.
struct Haken {
    QString einheit;
    QString pfad;
    int zeile = 0;
    QString name;
    QString text;
    QString eigener; // a handler's own name: calling its base class's namesake starts nothing
};

const QStringList basisSignale = {u"clicked"_s, u"triggered"_s, u"activated"_s,
                                   u"returnPressed"_s, u"accepted"_s, u"doubleClicked"_s};
const QStringList ereignisHaken = {u"showEvent"_s, u"paintEvent"_s, u"resizeEvent"_s, u"changeEvent"_s,
                                   u"timerEvent"_s, u"event"_s, u"eventFilter"_s};

const QRegularExpression& kiAufruf()
{
    static const QRegularExpression re(uR"(\bLLMClient\(\)\.(\w+))"_s);
    return re;
}

const QRegularExpression& anlegen()
{
    static const QRegularExpression re(uR"(\baufgaben\s*\.\s*(push_back|emplace_back|insert)\s*\(|(\.|->)\s*setStatus\s*\()"_s);
    return re;
}

// The names a text calls: "name(" and "&Type::name" handed over.
std::set<QString> aufrufeIn(const QString& text)
{
    static const QRegularExpression direkt(uR"((?<![A-Za-z0-9_])([A-Za-z_]\w*)\s*\()"_s);
    static const QRegularExpression uebergeben(uR"(&\w+::(\w+)\b)"_s);
    std::set<QString> namen;
    for (const QRegularExpression* re : {&direkt, &uebergeben})
        for (auto it = re->globalMatch(text); it.hasNext();)
            namen.insert(it.next().captured(1));
    return namen;
}

QStringList kiAufgabenIn(const QString& text)
{
    QStringList aufgaben;
    for (auto it = kiAufruf().globalMatch(text); it.hasNext();)
        aufgaben.append(it.next().captured(1));
    return aufgaben;
}

// The signals that stand for a user action: the six of the widgets, and
// a widget's own signal that only relays one (emitted only where a user
// action is handled, or handed a click straight on), so a card's button
// that the card reports as "analysieren" counts as the button it is.
std::set<QString> nutzerSignale(const std::vector<Datei>& dateien)
{
    struct Emit {
        const Datei* datei;
        qsizetype pos;
        QString funktion;
    };
    std::map<QString, std::vector<Emit>> emits;
    std::vector<std::pair<const Datei*, QuellStruktur::Verbindung>> alle;
    for (const Datei& d : dateien) {
        const auto defs = QuellStruktur::definitionen(d.maske);
        for (const auto& [signal, pos] : QuellStruktur::emittiert(d.maske)) {
            const auto in = std::ranges::find_if(defs, [&](const auto& f) { return f.rumpfAuf < pos && pos < f.rumpfZu; });
            emits[signal].push_back({&d, pos, in == defs.end() ? QString() : in->name});
        }
        for (QuellStruktur::Verbindung& v : QuellStruktur::verbindungen(d.maske))
            alle.emplace_back(&d, std::move(v));
    }
    std::set<QString> nutzer(basisSignale.begin(), basisSignale.end());
    for (bool neu = true; neu;) {
        neu = false;
        std::set<QString> handler;
        for (const auto& [d, v] : alle)
            if (nutzer.contains(v.signal))
                handler.insert(v.empfaenger.begin(), v.empfaenger.end());
        const auto imHandler = [&](const Emit& e) {
            if (handler.contains(e.funktion))
                return true;
            return std::ranges::any_of(alle, [&](const auto& dv) {
                return dv.first == e.datei && nutzer.contains(dv.second.signal)
                    && std::ranges::any_of(dv.second.lambdas, [&](const auto& l) { return l.first < e.pos && e.pos < l.second; });
            });
        };
        std::set<QString> kandidaten = handler;
        for (const auto& [signal, liste] : emits)
            kandidaten.insert(signal);
        for (const QString& s : kandidaten) {
            if (nutzer.contains(s))
                continue;
            const auto it = emits.find(s);
            const std::vector<Emit> keine;
            const std::vector<Emit>& liste = it == emits.end() ? keine : it->second;
            const bool weitergereicht = handler.contains(s);
            const bool nurAusHandlern = std::ranges::all_of(liste, imHandler);
            if (nurAusHandlern && (weitergereicht || !liste.empty())) {
                nutzer.insert(s);
                neu = true;
            }
        }
    }
    return nutzer;
}

class Schnitt {
public:
    Schnitt(const std::set<QString>& nutzer, std::vector<Funktion>& funktionen) : m_nutzer(nutzer), m_funktionen(funktionen) {}

    // The code of [von, bis) without the connects on user actions; their
    // lambdas become functions of their own that no name can call.
    QString rumpf(const Datei& d, qsizetype von, qsizetype bis, const QString& halter)
    {
        QString r = d.code.mid(von, bis - von);
        qsizetype weiter = von;
        for (const QuellStruktur::Verbindung& v : QuellStruktur::verbindungen(d.maske, von, bis)) {
            if (v.anfang < weiter || !m_nutzer.contains(v.signal))
                continue; // inside one cut already, or no user action
            for (qsizetype i = v.anfang; i <= v.zu; ++i)
                if (r[i - von] != u'\n')
                    r[i - von] = u' ';
            for (const auto& [auf, zu] : v.lambdas) {
                const int zeile = d.zeilen.von(auf);
                Funktion f{.einheit = d.einheit, .pfad = d.pfad, .name = halter + u'@' + QString::number(zeile),
                           .zeile = zeile, .rumpf = {}, .aufrufe = {}, .kiAufgaben = {}};
                f.rumpf = rumpf(d, auf + 1, zu, halter);
                m_funktionen.push_back(std::move(f));
            }
            weiter = v.zu + 1;
        }
        return r;
    }

private:
    const std::set<QString>& m_nutzer;
    std::vector<Funktion>& m_funktionen;
};

struct Gelesen {
    std::vector<Funktion> funktionen;
    std::vector<Haken> haken;
};

// The connects on other signals, timers and queued calls of one file, as
// hooks of their own; answers their ranges.
std::vector<QuellStruktur::Bereich> eigeneHaken(const Datei& d, const std::set<QString>& nutzer, std::vector<Haken>& haken)
{
    static const QRegularExpression zeitlich(uR"(\b(QTimer\s*::\s*singleShot|QMetaObject\s*::\s*invokeMethod)\s*\()"_s);
    std::vector<QuellStruktur::Bereich> bereiche;
    const auto haken_ = [&](qsizetype anfang, qsizetype auf, qsizetype zu, const QString& name) {
        haken.push_back({d.einheit, d.pfad, d.zeilen.von(anfang), name, d.code.mid(auf + 1, zu - auf - 1), {}});
        bereiche.emplace_back(anfang, zu + 1);
    };
    for (const QuellStruktur::Verbindung& v : QuellStruktur::verbindungen(d.maske))
        if (!v.signal.isEmpty() && !nutzer.contains(v.signal))
            haken_(v.anfang, v.auf, v.zu, v.signal);
    for (auto it = zeitlich.globalMatch(d.maske); it.hasNext();) {
        const auto treffer = it.next();
        const qsizetype auf = treffer.capturedEnd() - 1;
        const qsizetype zu = QuellText::passend(d.maske, auf);
        if (zu >= 0) // one that does not balance is not examined
            haken_(treffer.capturedStart(), auf, zu,
                   treffer.captured(1).contains(u"singleShot") ? u"singleShot"_s : u"invokeMethod"_s);
    }
    return bereiche;
}

// The classes and structs a unit declares, to know its in-class constructors.
std::set<QString> klassen(const QString& maske)
{
    static const QRegularExpression re(uR"(\b(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{])"_s);
    std::set<QString> namen;
    for (auto it = re.globalMatch(maske); it.hasNext();)
        namen.insert(it.next().captured(1));
    return namen;
}

void lesen(const Datei& d, const std::set<QString>& klassenDerEinheit, const std::set<QString>& nutzer, Gelesen& g)
{
    const auto hakenBereiche = eigeneHaken(d, nutzer, g.haken);
    Schnitt schnitt(nutzer, g.funktionen);
    for (const QuellStruktur::Definition& def : QuellStruktur::definitionen(d.maske)) {
        Funktion f{.einheit = d.einheit, .pfad = d.pfad, .name = def.name, .zeile = d.zeilen.von(def.anfang),
                   .rumpf = {}, .aufrufe = {}, .kiAufgaben = {}};
        f.rumpf = schnitt.rumpf(d, def.rumpfAuf + 1, def.rumpfZu, def.name);
        const bool konstruktor = def.teile.size() >= 2 ? def.teile[def.teile.size() - 2] == def.name
                                                       : klassenDerEinheit.contains(def.name);
        if (konstruktor || ereignisHaken.contains(def.name)) {
            // The hooks inside the body are examined as their own.
            QString text = f.rumpf;
            const qsizetype basis = def.rumpfAuf + 1;
            for (const auto& [von, bis] : hakenBereiche)
                for (qsizetype k = std::max(von, basis); k < std::min(bis, def.rumpfZu); ++k)
                    if (text[k - basis] != u'\n')
                        text[k - basis] = u' ';
            g.haken.push_back({d.einheit, d.pfad, f.zeile, konstruktor ? u"Konstruktor"_s : def.name, text, def.name});
        }
        g.funktionen.push_back(std::move(f));
    }
}

QString label(const Funktion& f)
{
    return f.einheit + u'#' + f.name;
}

// The LLM client (its task functions and the transport under them) is what
// the rules watch being called, not a caller; the translation scan and this
// scan name the patterns in their own text. The rest of "ai/", where runs
// start and their results are applied, is scanned.
bool uebersprungen(const QString& einheit)
{
    static const QStringList client = {u"ai/LLMNetz"_s, u"ai/LLMStreamLeser"_s, u"ai/LLMAbbruch"_s, u"ai/LLMAntwort"_s};
    return einheit.startsWith(u"ai/LLMClient"_s) || client.contains(einheit) || einheit == u"selftest/I18nDiagnostic"
        || einheit == u"selftest/KIRegelDiagnostic";
}

// Which units a unit's calls can reach: the units of the headers it
// includes, by path from the source folder or beside the including file.
using Einbindungen = std::map<QString, std::set<QString>>;

// The call graph by name. A call resolves as the compiler would see it: to
// the calling unit's own function of that name where it has one, else to a
// function of that name in a unit it includes; names alone would tie every
// "lauf" or "start" of the tree together.
class Analyse {
public:
    Analyse(std::vector<Funktion> funktionen, Einbindungen einbindungen)
        : m_f(std::move(funktionen)), m_ein(std::move(einbindungen))
    {
        for (std::size_t i = 0; i < m_f.size(); ++i) {
            m_f[i].aufrufe = aufrufeIn(m_f[i].rumpf);
            m_f[i].kiAufgaben = kiAufgabenIn(m_f[i].rumpf);
            m_erste.try_emplace(label(m_f[i]), i);
            m_namenJeEinheit[m_f[i].einheit].insert(m_f[i].name);
            m_jeName[m_f[i].name].push_back(i);
        }
        for (const Funktion& f : m_f)
            if (!f.kiAufgaben.isEmpty()) {
                ++m_direkt;
                m_auf.insert(label(f));
                m_ab.insert(label(f));
            }
        aufwaerts();
        abwaerts();
    }

    int direkt() const { return m_direkt; }
    const std::set<QString>& auf() const { return m_auf; }
    const std::set<QString>& ab() const { return m_ab; }
    const Funktion& erste(const QString& l) const { return m_f[m_erste.at(l)]; }

private:
    // Whether a call of `name` from `f` can reach a function of unit `ziel`.
    bool erreicht(const Funktion& f, const QString& name, const QString& ziel) const
    {
        const auto eigene = m_namenJeEinheit.find(f.einheit);
        if (eigene != m_namenJeEinheit.end() && eigene->second.contains(name))
            return ziel == f.einheit;
        const auto ein = m_ein.find(f.einheit);
        return ein != m_ein.end() && ein->second.contains(ziel);
    }

    // A function joins when one of its calls reaches a member of the set;
    // one added earlier in the same pass already counts.
    void aufwaerts()
    {
        std::map<QString, std::set<QString>> einheitenJeName; // of the set's members
        for (const QString& l : m_auf)
            einheitenJeName[erste(l).name].insert(erste(l).einheit);
        for (int pass = 0; pass < 3; ++pass)
            for (const Funktion& f : m_f) {
                const QString l = label(f);
                if (m_auf.contains(l))
                    continue;
                const bool ruft = std::ranges::any_of(f.aufrufe, [&](const QString& name) {
                    const auto it = einheitenJeName.find(name);
                    return it != einheitenJeName.end()
                        && std::ranges::any_of(it->second, [&](const QString& e) { return erreicht(f, name, e); });
                });
                if (ruft) {
                    m_auf.insert(l);
                    einheitenJeName[f.name].insert(f.einheit);
                }
            }
    }

    // The functions a member of the set reaches join; they are followed in
    // the next pass.
    void abwaerts()
    {
        for (int pass = 0; pass < 3; ++pass) {
            const std::set<QString> kopie = m_ab;
            for (const QString& l : kopie) {
                const Funktion& f = erste(l);
                for (const QString& name : f.aufrufe) {
                    const auto it = m_jeName.find(name);
                    if (it == m_jeName.end())
                        continue;
                    for (const std::size_t gi : it->second)
                        if (erreicht(f, name, m_f[gi].einheit))
                            m_ab.insert(label(m_f[gi]));
                }
            }
        }
    }

    std::vector<Funktion> m_f;
    Einbindungen m_ein;
    std::map<QString, std::size_t> m_erste;
    std::map<QString, std::set<QString>> m_namenJeEinheit;
    std::map<QString, std::vector<std::size_t>> m_jeName;
    std::set<QString> m_auf;
    std::set<QString> m_ab;
    int m_direkt = 0;
};

// The units a file's quoted includes name.
void einbindungenLesen(const QuellEinheit& e, const std::set<QString>& alle, Einbindungen& ein)
{
    static const QRegularExpression re(uR"(^\s*#\s*include\s*"([^"]+)\.h")"_s, QRegularExpression::MultilineOption);
    for (const QuellDatei& d : e.dateien) {
        const QString ordner = d.pfad.contains(u'/') ? d.pfad.section(u'/', 0, -2) + u'/' : QString();
        for (auto it = re.globalMatch(d.text); it.hasNext();) {
            const QString pfad = it.next().captured(1);
            if (alle.contains(pfad))
                ein[e.name].insert(pfad);
            else if (alle.contains(ordner + pfad))
                ein[e.name].insert(ordner + pfad);
        }
    }
}

QStringList regelA(const Analyse& a, const std::vector<Haken>& haken)
{
    std::map<QString, std::set<QString>> gehakt; // unit → names that reach the LLM
    for (const QString& l : a.auf()) {
        const Funktion& f = a.erste(l);
        gehakt[f.einheit].insert(f.name);
    }
    QStringList verstoesse;
    for (const Haken& h : haken) {
        const auto kopf = [&] { return u"A  "_s + h.pfad + u':' + QString::number(h.zeile) + u"  ."_s + h.name + u" startet "_s; };
        for (const QString& aufgabe : kiAufgabenIn(h.text))
            verstoesse.append(kopf() + aufgabe + u"()"_s);
        const auto it = gehakt.find(h.einheit);
        if (it == gehakt.end())
            continue;
        const std::set<QString> ruft = aufrufeIn(h.text);
        for (const QString& name : it->second)
            if (name != h.eigener && ruft.contains(name))
                verstoesse.append(kopf() + name + u"()"_s);
    }
    return verstoesse;
}

QStringList regelB(const Analyse& a)
{
    QStringList verstoesse;
    for (const QString& l : a.ab()) {
        const Funktion& f = a.erste(l);
        if (anlegen().match(f.rumpf).hasMatch())
            verstoesse.append(u"B  "_s + f.pfad + u':' + QString::number(f.zeile) + u"  "_s + f.name
                              + u"() legt aus einem KI-Lauf heraus eine Aufgabe an oder setzt einen Status"_s);
    }
    return verstoesse;
}

} // namespace

int run(std::ostream& out, const QStringList& args)
{
    const QString ordner = args.value(0, u"src"_s);
    auto einheiten = QuellEinheiten::lesen(ordner).value_or(std::vector<QuellEinheit>{});
    std::erase_if(einheiten, [](const QuellEinheit& e) { return uebersprungen(e.name); });
    if (einheiten.empty()) {
        SelbsttestBericht::zeile(out, u"kitest: keine .cpp/.h-Dateien unter "_s + ordner);
        return 2;
    }
    std::set<QString> namen;
    for (const QuellEinheit& e : einheiten)
        namen.insert(e.name);
    Einbindungen einbindungen;
    std::vector<Datei> dateien;
    std::map<QString, std::set<QString>> klassenJeEinheit;
    for (const QuellEinheit& e : einheiten) {
        einbindungenLesen(e, namen, einbindungen);
        for (const QuellDatei& q : e.dateien) {
            Datei d{e.name, q.pfad, QuellText::ohneKommentare(q.text), QuellText::maske(q.text), QuellText::Zeilen(q.text)};
            klassenJeEinheit[e.name].merge(klassen(d.maske));
            dateien.push_back(std::move(d));
        }
    }
    const std::set<QString> nutzer = nutzerSignale(dateien);
    Gelesen g;
    for (const Datei& d : dateien)
        lesen(d, klassenJeEinheit[d.einheit], nutzer, g);
    const Analyse analyse(std::move(g.funktionen), std::move(einbindungen));
    QStringList verstoesse = regelA(analyse, g.haken) + regelB(analyse);
    verstoesse.removeDuplicates();
    std::sort(verstoesse.begin(), verstoesse.end());

    SelbsttestBericht::zeile(out, u"kitest: %1 Dateien, %2 direkte KI-Aufrufe, %3 aufwärts / %4 abwärts erreichbar (Tiefe 3)"_s
                                      .arg(einheiten.size())
                                      .arg(analyse.direkt())
                                      .arg(analyse.auf().size())
                                      .arg(analyse.ab().size()));
    if (verstoesse.isEmpty()) {
        SelbsttestBericht::zeile(out, u"kitest: kein automatischer Start (A), kein unbestätigtes Anlegen (B)."_s);
        return 0;
    }
    SelbsttestBericht::zeile(out, u"\nVERSTOSS: "_s + QString::number(verstoesse.size()));
    for (const QString& v : verstoesse)
        SelbsttestBericht::zeile(out, u"  ✗ "_s + v);
    SelbsttestBericht::zeile(out, u"\nA erwartet: Start über einen Knopf, in Blättern über KIStart."_s);
    SelbsttestBericht::zeile(out, u"B erwartet: Ergebnis als PLVorschlag in den PL-Dialog, nicht direkt in die Daten."_s);
    return 1;
}

void runAndExit(const QStringList& args)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(out, args); });
}

} // namespace kx::KIRegelDiagnostic
