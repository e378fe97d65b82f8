/*
 * Reads C++ sources as plain text and reports German literals that reach the screen without
 * passing through translation. lesen() turns a file into a Quelle holding its literals, calls and
 * definitions, and positions found in the mask serve unchanged as positions in the raw text.
 * bausteine() has to run first over the whole set of files, because it works out which of the
 * program's functions draw a QString parameter. pruefen() then takes that result and checks one
 * file twice: the literals inside drawn arguments, and the names that hold a German literal and
 * are drawn somewhere in the same file. The matching works on names and brackets, without types or
 * scopes.
 */
#include "selftest/WoertlicheTexte.h"

#include "selftest/QuellStruktur.h"
#include "selftest/QuellText.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace kx::WoertlicheTexte {

namespace {

using QuellStruktur::Bereich;

// Tells the regex engine not to verify the subject as UTF-16, so the subject has to be valid
// already. Used here for the searches that run over a whole mask.
constexpr QRegularExpression::MatchOptions ohnePruefung = QRegularExpression::DontCheckSubjectStringMatchOption;
const QString marker = u"i18n: wörtlich"_s;
// How far an argument is followed: a bracket left open in a long file must
// not make every call read to its end.
constexpr qsizetype argumentGrenze = 600;

// Accepts letters outside ASCII as well, unlike \w in the patterns below, which are built without
// the Unicode option.
bool namenszeichen(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// A text with a German word, not a name of the program: markup and its
// entities ("&nbsp;"), addresses, commands in backticks, symbol names
// ("checkmark.seal") and keys ("whisperModellAdresse") are not read as words.
bool deutsch(QString text)
{
    // Four lower-case letters in a row are needed: "Datei" has "atei" and counts, "Neu" has only
    // "eu" and does not.
    static const QRegularExpression wort(u"[a-zäöüß]{4,}"_s);
    // A single lower-case word such as "speichern" falls under this too and is not reported. One
    // space, capital or umlaut takes a text out of it.
    static const QRegularExpression symbol(u"^[a-z0-9._:/-]*$"_s);
    static const QRegularExpression schluessel(u"^[A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"_s);
    static const QRegularExpression nichtGelesen(uR"(<[^<>]*>|&[A-Za-z]+;|&#[0-9]+;|\b[a-z]+://\S*|`[^`]*`)"_s);
    // Removed before the three tests, so that the words around the markup still count:
    // "<b>Hinweis</b>" is judged as "Hinweis".
    text.remove(nichtGelesen);
    return wort.match(text).hasMatch() && !symbol.match(text).hasMatch() && !schluessel.match(text).hasMatch();
}

struct Literal {
    qsizetype auf = 0, zu = 0; // the opening quote, just past the closing one
    QString inhalt;            // as written
    bool uebersetzt = false;   // inside tr(), translate() or their marks, or the context of translate()
    bool kontext = false;      // the first argument of translate()
};

// One source file as the checks read it.
struct Aufruf {
    // The qualifier is the one name directly before the last "::": for "A::B::c(" it is "B". It is
    // empty for plain calls and for calls on an object.
    QString name, qualifier;
    qsizetype auf = 0; // its "("
};

// Both lists are searched by bisection and must stay sorted: literale by opening quote,
// definitionen by the start of the body.
struct Quelle {
    QString text;
    QString maske;
    QString einheit; // the path without extension
    std::vector<Literal> literale;
    std::vector<Aufruf> aufrufe; // in text order
    std::vector<QuellStruktur::Definition> definitionen;
    QSet<QString> namen; // of the definitions

    // Answers null when no recorded literal opens exactly at this position, which includes raw
    // strings, since lesen() leaves them out.
    const Literal* literalBei(qsizetype auf) const
    {
        const auto it = std::ranges::lower_bound(literale, auf, {}, &Literal::auf);
        return it != literale.end() && it->auf == auf ? &*it : nullptr;
    }
};

// Index of the last character at or before i that is not a space, or -1. Starting from -1 is
// allowed.
qsizetype zurueck(const QString& m, qsizetype i)
{
    while (i >= 0 && m[i].isSpace())
        --i;
    return i;
}

// The name that ends exactly at `ende`; empty when that character cannot belong to a name, so
// callers skip spaces first.
QString wortVor(const QString& m, qsizetype ende)
{
    qsizetype a = ende;
    while (a >= 0 && namenszeichen(m[a]))
        --a;
    return m.mid(a + 1, ende - a);
}

// Whether a literal is handed to the translation: read from the code before its quote.
void einordnen(const QString& m, std::vector<Literal>& literale)
{
    static const QStringList trNamen{u"tr"_s, u"QT_TR_NOOP"_s, u"QT_TR_N_NOOP"_s, u"qsTr"_s};
    static const QStringList kontextNamen{u"translate"_s, u"QT_TRANSLATE_NOOP"_s, u"QT_TRANSLATE_N_NOOP"_s};
    // Has to run front to back, because a literal may take over the answer already found for the
    // one before it.
    for (std::size_t n = 0; n < literale.size(); ++n) {
        Literal& l = literale[n];
        qsizetype i = l.auf - 1;
        // Steps over an encoding prefix, so that for tr(u"Text") the character examined is the
        // bracket and not the "u".
        if (const QString praefix = wortVor(m, i); praefix == u"u" || praefix == u"U" || praefix == u"L" || praefix == u"u8")
            i -= praefix.size();
        i = zurueck(m, i);
        if (i < 0)
            continue;
        // The predecessor passes its answer on. In translate("Ctx", "Text") the second literal
        // finds a comma with the end of "Ctx" right before it, and so counts as translated too.
        const Literal* vorher = n > 0 ? &literale[n - 1] : nullptr;
        if (m[i] == u'"' && vorher && vorher->zu == i + 1) {
            l.uebersetzt = vorher->uebersetzt; // joined by the compiler
        } else if (m[i] == u'(') {
            const QString name = wortVor(m, zurueck(m, i - 1));
            l.uebersetzt = trNamen.contains(name) || kontextNamen.contains(name);
            l.kontext = kontextNamen.contains(name);
        } else if (m[i] == u',' && vorher && vorher->zu == zurueck(m, i - 1) + 1) {
            // The text after translate()'s context, or tr()'s disambiguation.
            l.uebersetzt = vorher->uebersetzt;
        }
    }
}

// "ui/Kit.h" and "ui/Kit.cpp" both become "ui/Kit", which makes a header and its source one unit.
// Other extensions stay in the path.
QString einheitVon(const QString& pfad)
{
    return pfad.endsWith(u".h"_s) ? pfad.chopped(2) : pfad.endsWith(u".cpp"_s) ? pfad.chopped(4) : pfad;
}

Quelle lesen(const QuellDatei& datei)
{
    // Keywords before a bracket, such as "if (", match as well. They drop out later, since
    // gezeigteArgumente() answers only for names in elemente() or among the blocks.
    static const QRegularExpression aufruf(uR"((?<![\w~])(?:([A-Za-z_]\w*)\s*::\s*)?([A-Za-z_]\w*)\s*\()"_s);
    const QString& text = datei.text;
    Quelle q{text, QuellText::maske(text), einheitVon(datei.pfad), {}, {}, {}, {}};
    for (qsizetype i = 0; i < text.size();) {
        // Code is walked one character at a time, everything else is jumped over in one step. The
        // loop ends only because the end of such a piece lies beyond its start.
        const QuellText::Stueck s = QuellText::bei(text, i);
        if (s.art == QuellText::Art::code) {
            ++i;
            continue;
        }
        // Raw strings and character literals are not recorded. The minimum length of 2 guarantees
        // both quotes; with less, the length given to mid() could become -1, which means "to the
        // end of the text".
        const bool roh = text[i] == u'"' && i > 0 && text[i - 1] == u'R';
        if (s.art == QuellText::Art::literal && text[i] == u'"' && !roh && s.ende - i >= 2)
            q.literale.push_back({i, s.ende, text.mid(i + 1, s.ende - i - 2), false, false});
        i = s.ende;
    }
    // Needs the complete list with its end positions, so it follows the loop.
    einordnen(q.maske, q.literale);
    for (auto it = aufruf.globalMatch(q.maske, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto t = it.next();
        // The pattern ends with the bracket, so the last matched character is the "(".
        q.aufrufe.push_back({t.captured(2), t.captured(1), t.capturedEnd() - 1});
    }
    q.definitionen = QuellStruktur::definitionen(q.maske);
    for (const QuellStruktur::Definition& d : q.definitionen)
        q.namen.insert(d.name);
    return q;
}

// The top-level arguments of the call whose "(" is at `auf`; none when the
// bracket does not close within reach.
std::vector<Bereich> argumente(const QString& m, qsizetype auf)
{
    std::vector<Bereich> liste;
    int tiefe = 0;
    qsizetype anfang = auf + 1;
    // Running into this limit gives an empty list, and the call then counts as drawing nothing.
    const qsizetype grenze = std::min(m.size(), auf + argumentGrenze);
    for (qsizetype i = auf + 1; i < grenze; ++i) {
        const QChar c = m[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++tiefe;
        } else if (c == u')' || c == u']' || c == u'}') {
            // A closing bracket at depth 0 is the call's own. For "f(a, g(b, c))" the inner comma
            // lies at depth 1, so the result is two ranges, "a" and " g(b, c)". For "f()" it is
            // one empty range.
            if (tiefe-- == 0) {
                liste.emplace_back(anfang, i);
                return liste;
            }
        } else if (c == u',' && tiefe == 0) {
            liste.emplace_back(anfang, i);
            anfang = i + 1;
        }
    }
    return {};
}

// A capital counts only after the first character: "setFusszeile" has several words, "zeile" and
// "Zeile" have one. The name must not be empty, because the search starts at its second character.
bool mehrteilig(const QString& name)
{
    return name.contains(u'_') || std::any_of(name.begin() + 1, name.end(), [](QChar c) { return c.isUpper(); });
}

// The parameters a call hands to a building block it reaches.
QSet<int> bausteinStellen(const Quelle& q, const Aufruf& a, const Bausteine& bausteine)
{
    // Blocks that share the name are united: if one overload draws parameter 0 and another draws
    // 1, both positions are treated as drawn.
    QSet<int> stellen;
    const auto it = bausteine.constFind(a.name);
    if (it == bausteine.cend())
        return stellen;
    // A function of the calling unit's own answers an unqualified call first.
    const bool eigene = q.namen.contains(a.name);
    for (const Baustein& b : *it) {
        // Without a qualifier the block must belong to the same unit, or carry a name of several
        // words that this unit does not define itself. With one, the qualifiers must agree, or the
        // block is defined by its bare name and that name has several words.
        const bool erreicht = a.qualifier.isEmpty()
                                  ? b.einheit == q.einheit || (!eigene && mehrteilig(a.name))
                                  : a.qualifier == b.qualifier || (b.qualifier.isEmpty() && mehrteilig(a.name));
        if (erreicht)
            stellen.unite(b.stellen);
    }
    return stellen;
}

// The arguments a call draws: the first of a widget call, the parameters of a building block.
std::vector<Bereich> gezeigteArgumente(const Quelle& q, const Aufruf& a, const Bausteine& bausteine)
{
    const bool element = elemente().contains(a.name);
    const QSet<int> stellen = bausteinStellen(q, a, bausteine);
    // Decided before the arguments are split, so brackets are scanned only for calls that matter.
    if (!element && stellen.isEmpty())
        return {};
    const auto args = argumente(q.maske, a.auf);
    std::vector<Bereich> gezeigt;
    for (std::size_t i = 0; i < args.size(); ++i)
        if ((element && i == 0) || stellen.contains(int(i)))
            gezeigt.push_back(args[i]);
    return gezeigt;
}

// Collects each identifier in the range, not just variables: "titel.toUpper()" gives "titel" and
// "toUpper". A name therefore counts as drawn wherever it occurs in the argument.
QSet<QString> woerter(const QString& m, Bereich b)
{
    static const QRegularExpression wort(u"[A-Za-z_]\\w*"_s);
    QSet<QString> menge;
    for (auto it = wort.globalMatch(QStringView(m).mid(b.first, b.second - b.first)); it.hasNext();)
        menge.insert(it.next().captured(0));
    return menge;
}

// Takes the raw text, since the marker stands in a comment. It must lie completely between the
// start of the window and `pos`.
bool markiert(const QString& text, qsizetype pos)
{
    const qsizetype anfang = std::max<qsizetype>(0, pos - 220);
    return QStringView(text).mid(anfang, pos - anfang).contains(marker);
}

QString ort(const QString& datei, const QuellText::Zeilen& zeilen, qsizetype pos)
{
    return datei + u':' + QString::number(zeilen.von(pos)) + u"  "_s;
}

// The QString parameters of a definition: position and name.
std::vector<std::pair<int, QString>> textParameter(const QString& m, const QuellStruktur::Definition& d)
{
    static const QRegularExpression typ(uR"(\bQString\b)"_s);
    // Finds the last name before an optional default value, which may run over several lines:
    // "const QString& titel = QString()" gives "titel".
    static const QRegularExpression name(uR"(([A-Za-z_]\w*)\s*(?:=[^=].*)?$)"_s, QRegularExpression::DotMatchesEverythingOption);
    const qsizetype auf = m.indexOf(u'(', d.anfang);
    std::vector<std::pair<int, QString>> liste;
    // A first bracket beyond the start of the body belongs to the code inside, not to a parameter
    // list.
    if (auf < 0 || auf > d.rumpfAuf)
        return liste;
    const auto args = argumente(m, auf);
    // Counts parameters of other types too, so positions agree with those of a call: "(int n,
    // const QString& t)" gives position 1 with "t".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const QString param = m.mid(args[i].first, args[i].second - args[i].first).trimmed();
        if (!typ.match(param).hasMatch())
            continue;
        const auto n = name.match(param);
        // An unnamed parameter written as plain "QString" would otherwise be listed with its type
        // as its name.
        if (n.hasMatch() && n.captured(1) != u"QString")
            liste.emplace_back(int(i), n.captured(1));
    }
    return liste;
}

// The function whose body holds a position, or -1.
qsizetype definitionBei(const std::vector<QuellStruktur::Definition>& defs, qsizetype pos)
{
    // Finds the first body that opens after `pos`; the definition before it is the only candidate,
    // and holds `pos` if its body has not ended yet.
    const auto it = std::ranges::upper_bound(defs, pos, {}, &QuellStruktur::Definition::rumpfAuf);
    if (it == defs.begin())
        return -1;
    return pos < std::prev(it)->rumpfZu ? std::prev(it) - defs.begin() : -1;
}

} // namespace

const QStringList& elemente()
{
    // Constructors are listed under their type name and match where it stands directly before the
    // bracket, as in "new QLabel(".
    static const QStringList liste{u"setText"_s,       u"setToolTip"_s,  u"setWindowTitle"_s, u"setPlaceholderText"_s,
                                   u"setAccessibleName"_s, u"addAction"_s, u"addMenu"_s,     u"QLabel"_s,
                                   u"QPushButton"_s,   u"QCheckBox"_s,   u"QGroupBox"_s,      u"SectionCard"_s,
                                   u"AktionsChip"_s,   u"KennzahlKachel"_s, u"WizardHinweis"_s, u"KIStart"_s,
                                   u"showMessage"_s};
    return liste;
}

Bausteine bausteine(const std::vector<QuellDatei>& dateien)
{
    struct Kandidat {
        QString name, qualifier;
        std::vector<std::pair<int, QString>> parameter;
        std::vector<Aufruf> aufrufe; // the calls in its body
        const Quelle* quelle;
    };
    std::vector<Quelle> quellen;
    quellen.reserve(dateien.size()); // the candidates point into it
    std::vector<Kandidat> kandidaten;
    for (const QuellDatei& datei : dateien) {
        quellen.push_back(lesen(datei));
        const Quelle& q = quellen.back();
        const auto& defs = q.definitionen;
        // Maps a definition's index to its candidate's index. SIZE_MAX marks definitions that are
        // exempt or have no QString parameter, and their calls are not collected.
        std::vector<std::size_t> nummer(defs.size(), SIZE_MAX);
        for (std::size_t i = 0; i < defs.size(); ++i)
            if (auto p = textParameter(q.maske, defs[i]); !p.empty() && !markiert(q.text, defs[i].anfang)) {
                nummer[i] = kandidaten.size();
                // The part just before the function's own name, the same single qualifier that
                // lesen() captures for a call.
                const QString qualifier = defs[i].teile.size() > 1 ? defs[i].teile[defs[i].teile.size() - 2] : QString();
                kandidaten.push_back({defs[i].name, qualifier, std::move(p), {}, &q});
            }
        for (const Aufruf& a : q.aufrufe)
            if (const qsizetype d = definitionBei(defs, a.auf); d >= 0 && nummer[std::size_t(d)] != SIZE_MAX)
                kandidaten[nummer[std::size_t(d)]].aufrufe.push_back(a);
    }
    // A block found makes the functions that hand a parameter on to it blocks too.
    Bausteine gefunden;
    // Finds the entry for this name, qualifier and unit or creates it, so it is called only once a
    // parameter is known to be drawn. The reference must be used at once, since a later entry can
    // move the list.
    const auto eintrag = [&](const Kandidat& k) -> Baustein& {
        auto& liste = gefunden[k.name];
        for (Baustein& b : liste)
            if (b.qualifier == k.qualifier && b.einheit == k.quelle->einheit)
                return b;
        liste.push_back({k.qualifier, k.quelle->einheit, {}});
        return liste.back();
    };
    // Repeats until a pass adds nothing. If zeile(s) calls textLabel(s) and is looked at before
    // textLabel is known to draw, only the next pass finds it. The loop ends because positions are
    // only added and their number is limited.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const Kandidat& k : kandidaten) {
            // These names already count as drawing their first argument.
            if (elemente().contains(k.name))
                continue;
            for (const auto& [stelle, parameter] : k.parameter) {
                const bool zeigt = std::ranges::any_of(k.aufrufe, [&](const Aufruf& a) {
                    return std::ranges::any_of(gezeigteArgumente(*k.quelle, a, gefunden),
                                               [&](Bereich b) { return woerter(k.quelle->maske, b).contains(parameter); });
                });
                if (zeigt && !eintrag(k).stellen.contains(stelle)) {
                    eintrag(k).stellen.insert(stelle);
                    weiter = true;
                }
            }
        }
    }
    return gefunden;
}

namespace {

QStringList bausteinAufrufe(const Quelle& q, const QString& name, const Bausteine& bausteine, const QuellText::Zeilen& zeilen)
{
    QStringList befunde;
    for (const Aufruf& a : q.aufrufe) {
        // The marker is looked for only when the name can matter. Each German literal gives its
        // own line, so two branches of one condition are reported at the same position.
        if ((!elemente().contains(a.name) && !bausteine.contains(a.name)) || markiert(q.text, a.auf))
            continue;
        // Every German literal of a drawn argument: both branches of a condition are shown.
        for (const Bereich& b : gezeigteArgumente(q, a, bausteine))
            for (auto it = std::ranges::lower_bound(q.literale, b.first, {}, &Literal::auf);
                 it != q.literale.end() && it->auf < b.second; ++it)
                if (!it->uebersetzt && deutsch(it->inhalt))
                    befunde.append(ort(name, zeilen, a.auf) + a.name + u'(' + it->inhalt.left(40) + u"…) — ohne tr()"_s);
    }
    return befunde;
}

// Works in three steps: collect the drawn names, find the German literal each name is given, then
// report the declarations whose name, or a direct copy of it, is drawn.
QStringList zustaende(const Quelle& q, const QString& dateiname, const Bausteine& bausteine, const QuellText::Zeilen& zeilen)
{
    const QString& m = q.maske;
    const QString& text = q.text;

    // What the file draws: every name in an argument that reaches the screen.
    QSet<QString> gezeichnet;
    for (const Aufruf& a : q.aufrufe)
        for (const Bereich& b : gezeigteArgumente(q, a, bausteine))
            gezeichnet.unite(woerter(m, b));

    // The German literal each name is given: the first literal of an
    // assignment, the expression running over lines only at "?" or ":".
    static const QRegularExpression zuweisung(uR"((?<![\w.>:])([A-Za-z_]\w*)\s*\+?=(?!=))"_s);
    // The first assignment with an untranslated German literal decides. Assignments without one
    // leave no entry, so a later one can still supply it.
    std::map<QString, const Literal*> wert;
    for (auto it = zuweisung.globalMatch(m, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto z = it.next();
        if (wert.count(z.captured(1)))
            continue;
        const qsizetype grenze = std::min(m.size(), z.capturedEnd() + 200);
        for (qsizetype i = z.capturedEnd(); i < grenze; ++i) {
            const QChar c = m[i];
            if (c == u'"') {
                // The first quote ends the search whether or not its literal is German.
                if (const Literal* l = q.literalBei(i); l && !l->uebersetzt && deutsch(l->inhalt))
                    wert.emplace(z.captured(1), l);
                break;
            }
            // Both characters of a comparison are skipped, so that "s = a == b ? …" is read on to
            // its literal. A single "=" ends the search below.
            if (c == u'=' && i + 1 < m.size() && m[i + 1] == u'=') {
                ++i;
                continue;
            }
            if (c == u';' || c == u'=' || c == u'{' || c == u'}')
                break;
            // A line break directly after the "=" is passed over. Once something has been read,
            // the expression goes on only if the next visible character is "?" or ":".
            if (c == u'\n' && !QStringView(m).mid(z.capturedEnd(), i - z.capturedEnd()).trimmed().isEmpty()) {
                qsizetype n = i + 1;
                while (n < grenze && m[n].isSpace())
                    ++n;
                if (n >= grenze || (m[n] != u'?' && m[n] != u':'))
                    break;
            }
        }
    }

    // Constants that take a state's value: "const QString t = s;".
    static const QRegularExpression kopie(uR"(\b(?:QString|auto)\s*&?\s*([A-Za-z_]\w*)\s*=\s*([A-Za-z_]\w*)\s*;)"_s);
    // Keyed by the source: "const QString t = s;" files "t" under "s".
    std::map<QString, QStringList> aliase;
    for (auto it = kopie.globalMatch(m, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto k = it.next();
        aliase[k.captured(2)].append(k.captured(1));
    }

    // The declarations, in text order: variables, and functions answering a QString.
    static const QRegularExpression variable(uR"((?<![\w:<])(?:std::optional<\s*QString\s*>|QString)\s+([A-Za-z_]\w*)\s*(?=[=;{]))"_s);
    static const QRegularExpression rueckgabe(uR"((?:^|[\s;{}])(?:std::optional<\s*QString\s*>|QString)\s+$)"_s);
    // Keyed by position, so findings come out in text order and the earliest declaration stands
    // for its name.
    std::map<qsizetype, std::pair<QString, const Literal*>> deklarationen;
    for (auto it = variable.globalMatch(m, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto v = it.next();
        if (const auto w = wert.find(v.captured(1)); w != wert.end())
            deklarationen.emplace(v.capturedStart(), std::pair{v.captured(1), w->second});
    }
    for (const QuellStruktur::Definition& d : q.definitionen) {
        // The pattern is tied to the end of this window, so the return type must stand directly
        // before the definition's start.
        const qsizetype vor = std::max<qsizetype>(0, d.anfang - 80);
        if (!rueckgabe.match(m.mid(vor, d.anfang - vor)).hasMatch())
            continue;
        const auto erstes = std::ranges::lower_bound(q.literale, d.rumpfAuf, {}, &Literal::auf);
        // Stops at the first German literal or at the first literal beyond the body, whichever
        // comes first; the check below tells the two apart.
        const auto l = std::find_if(erstes, q.literale.end(), [&](const Literal& x) {
            return x.auf >= d.rumpfZu || (!x.uebersetzt && deutsch(x.inhalt));
        });
        if (l != q.literale.end() && l->auf < d.rumpfZu)
            deklarationen.emplace(d.anfang, std::pair{d.name, &*l});
    }

    QStringList befunde;
    QSet<QString> gemeldet;
    for (const auto& [pos, eintrag] : deklarationen) {
        const auto& [name, literal] = eintrag;
        // An exempt declaration is not entered in `gemeldet`, so another declaration of the same
        // name can still be reported.
        if (gemeldet.contains(name) || markiert(text, pos))
            continue;
        QStringList namen{name};
        if (const auto a = aliase.find(name); a != aliase.end())
            namen += a->second;
        if (std::ranges::none_of(namen, [&](const QString& n) { return gezeichnet.contains(n); }))
            continue;
        gemeldet.insert(name);
        befunde.append(ort(dateiname, zeilen, pos) + name + u" — QString ohne tr() ("_s + literal->inhalt.left(40) + u"…)"_s);
    }
    return befunde;
}

} // namespace

// `name` serves only the output; the unit that decides which blocks are reached comes from the
// file's path.
Befunde pruefen(const QuellDatei& datei, const QString& name, const Bausteine& bausteine)
{
    const Quelle q = lesen(datei);
    const QuellText::Zeilen zeilen(q.text);
    return {bausteinAufrufe(q, name, bausteine, zeilen), zustaende(q, name, bausteine, zeilen)};
}

} // namespace kx::WoertlicheTexte
