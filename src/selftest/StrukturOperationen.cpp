/*
 * Builds a call graph over the model's units and works backwards from every function with a
 * structure decision in its body to the functions that reach it through calls. finden gives each
 * unit a number and lets Graph read all its files; only then does operationen() spread the mark,
 * since a caller may stand in a unit read later. The result leaves as a sorted list of Operation
 * values. aufgerufen takes that list and checks which entries another text calls, using the same
 * call pattern as the graph.
 */
#include "selftest/StrukturOperationen.h"

#include "selftest/QuellStruktur.h"
#include "selftest/QuellText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>

using namespace Qt::StringLiterals;

namespace kx::StrukturOperationen {

namespace {

// Skips the UTF-16 validity check on each match, so the texts passed in must be valid UTF-16.
constexpr QRegularExpression::MatchOptions ohnePruefung = QRegularExpression::DontCheckSubjectStringMatchOption;

// A call, with the name qualifying it if one does: "Board::gateEntfernen(".
const QRegularExpression& aufruf()
{
    // The lookbehind stops a match from starting inside an identifier or at a destructor. Only the
    // nearest qualifier is captured: "kx::Board::gateEntfernen(" gives "Board" and
    // "gateEntfernen". Keywords such as "if (" match too.
    static const QRegularExpression re(uR"((?<![\w~])(?:([A-Za-z_]\w*)\s*::\s*)?([A-Za-z_]\w*)\s*\()"_s);
    return re;
}

// "startplanAnlegen", "gate_analyse": more than one word.
bool mehrteilig(const QString& name)
{
    // Needs a non-empty name, as the search starts at the second character. A leading capital
    // alone does not count: "Board" is one word, "gateEntfernen" is two.
    return name.contains(u'_') || std::any_of(name.begin() + 1, name.end(), [](QChar c) { return c.isUpper(); });
}

// One function of a model unit, a node of the call graph. Names in an
// anonymous namespace are keyed by their unit, so a helper's common name
// never stands for a function of another unit.
struct Funktion {
    // "name@qualifier@unit" for a global function, "unit/name" for an anonymous one; the slash is
    // what tells the two kinds apart later.
    QString schluessel;
    QString name, qualifier;
    int einheit = 0;
    qsizetype auf = 0, zu = 0; // the body's braces
};

// An edge of the graph seen from the called side: it is stored under the called name and points
// back to the caller.
struct Aufruf {
    QString aufrufer; // key of the calling function
    QString qualifier;
    int einheit = 0;
};

// Expects masked text, so that braces in comments and literals do not disturb the pairing. The
// match ends on the opening brace; one without a later partner is left out.
std::vector<QuellStruktur::Bereich> anonymeNamensraeume(const QString& maske)
{
    static const QRegularExpression re(uR"(\bnamespace\s*\{)"_s);
    const QuellText::Klammern klammern(maske);
    std::vector<QuellStruktur::Bereich> bereiche;
    for (auto it = re.globalMatch(maske, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const qsizetype auf = it.next().capturedEnd() - 1;
        if (const qsizetype zu = klammern.zu(auf); zu > auf)
            bereiche.emplace_back(auf, zu);
    }
    return bereiche;
}

bool innerhalb(const std::vector<QuellStruktur::Bereich>& bereiche, qsizetype pos)
{
    return std::ranges::any_of(bereiche, [pos](const auto& b) { return pos > b.first && pos < b.second; });
}

// The function whose body holds a position, or -1; bodies do not overlap
// and come in text order.
qsizetype funktionBei(const std::vector<Funktion>& funktionen, qsizetype pos)
{
    // Finds the first body that opens after pos, so the one before it is the only candidate. With
    // bodies 10–20 and 30–40, position 35 gives 1, while 25 falls behind the first body's end and
    // gives -1.
    const auto it = std::ranges::upper_bound(funktionen, pos, {}, &Funktion::auf);
    if (it == funktionen.begin())
        return -1;
    return pos < std::prev(it)->zu ? std::prev(it) - funktionen.begin() : -1;
}

// Filled by einheit() for every unit, then evaluated by operationen(), which extends
// m_entscheidend itself.
class Graph {
public:
    void einheit(int nummer, const QuellEinheit& einheit, const std::vector<QRegularExpression>& entscheidungen)
    {
        // All files of a unit share its number, so a call from one of them to a function in
        // another counts as made in the defining unit.
        for (const QuellDatei& datei : einheit.dateien)
            lesen(nummer, QuellText::maske(datei.text), entscheidungen);
    }

    std::vector<Operation> operationen()
    {
        // Worklist that starts with the functions deciding for themselves. If c calls b and b
        // calls a, and a decides, then a brings in b and b brings in c.
        std::deque<QString> offen(m_entscheidend.begin(), m_entscheidend.end());
        while (!offen.empty()) {
            const Funktion& f = m_funktionen.value(offen.front());
            offen.pop_front();
            for (const Aufruf& a : m_aufrufe.value(f.schluessel.contains(u'/') ? f.schluessel : f.name))
                if (trifft(a.qualifier, a.einheit, f) && !m_entscheidend.contains(a.aufrufer)) {
                    // Marking before queueing puts each function in the list at most once, so
                    // recursive and mutually calling functions end the loop too.
                    m_entscheidend.insert(a.aufrufer);
                    offen.push_back(a.aufrufer);
                }
        }
        std::vector<Operation> liste;
        for (const QString& schluessel : std::as_const(m_entscheidend)) {
            const Funktion& f = m_funktionen.value(schluessel);
            if (schluessel.contains(u'/'))
                continue; // anonymous: not callable from outside
            const QString text = (f.qualifier.isEmpty() ? QString() : f.qualifier + u"::"_s) + f.name + u'(';
            liste.push_back({f.name, f.qualifier, text, mehrteilig(f.name)});
        }
        // Set order is arbitrary, so sorting makes the list repeatable; it also brings equal texts
        // together, which std::unique needs. Equal texts arise when two units define the same
        // qualifier and name.
        std::ranges::sort(liste, {}, &Operation::text);
        liste.erase(std::unique(liste.begin(), liste.end(), [](const Operation& a, const Operation& b) { return a.text == b.text; }),
                    liste.end());
        return liste;
    }

private:
    // Decides whether a call can mean f. A qualified call must name f's qualifier, or f must be
    // unqualified with a name of several words, the qualifier then being a namespace. An
    // unqualified "stop(" reaches only a stop of its own unit, whereas "gateAnalyse(" matches
    // across units.
    static bool trifft(const QString& qualifier, int einheit, const Funktion& f)
    {
        if (!qualifier.isEmpty())
            return qualifier == f.qualifier || (f.qualifier.isEmpty() && mehrteilig(f.name));
        return einheit == f.einheit || mehrteilig(f.name);
    }

    void lesen(int nummer, const QString& maske, const std::vector<QRegularExpression>& entscheidungen)
    {
        const auto anonym = anonymeNamensraeume(maske);
        std::vector<Funktion> funktionen;
        QHash<QString, QString> lokal; // name → key, this text's anonymous functions
        // Definitions must come in text order, because funktionBei searches them by binary search.
        // The loop finishes before calls are read, so a call above a local function's definition
        // still finds its key in lokal.
        for (const QuellStruktur::Definition& d : QuellStruktur::definitionen(maske)) {
            const bool global = !innerhalb(anonym, d.anfang);
            const QString qualifier = d.teile.size() > 1 ? d.teile[d.teile.size() - 2] : QString();
            // Overloads in one unit share a key and so count as one function: a decision in either
            // marks both.
            QString schluessel = global ? d.name + u'@' + qualifier + u'@' + QString::number(nummer)
                                        : QString::number(nummer) + u'/' + d.name;
            if (!global)
                lokal.insert(d.name, schluessel);
            funktionen.push_back({schluessel, d.name, qualifier, nummer, d.rumpfAuf, d.rumpfZu});
            m_funktionen.insert(schluessel, funktionen.back());
        }
        for (const QRegularExpression& e : entscheidungen)
            for (auto it = e.globalMatch(maske, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();)
                if (const qsizetype f = funktionBei(funktionen, it.next().capturedStart()); f >= 0)
                    m_entscheidend.insert(funktionen[std::size_t(f)].schluessel);
        // Calls outside a body, such as the heads of the definitions themselves, are dropped.
        for (auto it = aufruf().globalMatch(maske, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
            const auto treffer = it.next();
            const qsizetype f = funktionBei(funktionen, treffer.capturedStart());
            if (f < 0)
                continue;
            const QString name = treffer.captured(2);
            // A name defined anonymously in this text is filed under its key, so the call cannot
            // reach a function of the same name elsewhere.
            m_aufrufe[lokal.value(name, name)].push_back({funktionen[std::size_t(f)].schluessel, treffer.captured(1), nummer});
        }
    }

    QSet<QString> m_entscheidend;                // keys
    QHash<QString, Funktion> m_funktionen;       // by key
    QHash<QString, std::vector<Aufruf>> m_aufrufe; // by the name called (a local's key)
};

} // namespace

std::vector<Operation> finden(const std::vector<const QuellEinheit*>& modell, const std::vector<QRegularExpression>& entscheidungen)
{
    Graph graph;
    for (std::size_t i = 0; i < modell.size(); ++i)
        graph.einheit(int(i), *modell[i], entscheidungen);
    return graph.operationen();
}

// Matches the text as given, without masking: calls in comments or literals count unless the
// caller has masked them.
QStringList aufgerufen(const QString& text, const std::vector<Operation>& operationen)
{
    // Bare and member calls by name; qualified ones by qualifier and name,
    // so "LLMClient::gateAnalyse(" is not the project runs' "gateAnalyse(".
    QSet<QString> namen, qualifiziert;
    for (auto it = aufruf().globalMatch(text, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto treffer = it.next();
        if (treffer.hasCaptured(1))
            qualifiziert.insert(treffer.captured(1) + u"::"_s + treffer.captured(2));
        else
            namen.insert(treffer.captured(2));
    }
    QStringList texte;
    // With an empty qualifier the second test looks for "::name", which is never stored, so such
    // an operation is found only through an unqualified call.
    for (const Operation& o : operationen)
        if ((o.eindeutig && namen.contains(o.name)) || qualifiziert.contains(o.qualifier + u"::"_s + o.name))
            texte.append(o.text);
    return texte;
}

} // namespace kx::StrukturOperationen
