/*
 * Finds function definitions, connect calls and emitted signals in C++ text by patterns and
 * bracket matching, without parsing the language. For definitions, a name before a bracket is only
 * a candidate; it counts once rumpfAnfang has found a body behind the parameter list. For
 * connections, the argument list is cut into ranges, which are then searched for signal, slots and
 * lambdas. Positions in the results are offsets into the text passed in and are valid for that
 * text alone, and a negative position means that nothing was found.
 */
#include "selftest/QuellStruktur.h"

#include "selftest/QuellText.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace kx::QuellStruktur {

namespace {

// Matches from an offset into one long text: checking the whole text for
// valid UTF-16 again at every match would make a long file quadratic; the
// texts come from the UTF-8 decoder.
constexpr QRegularExpression::MatchOptions ohnePruefung = QRegularExpression::DontCheckSubjectStringMatchOption;
// Anchored matches must begin exactly at the offset. A plain search would skip ahead to a
// qualifier or name further down the text.
constexpr QRegularExpression::MatchOptions ankerOhnePruefung =
    QRegularExpression::AnchorAtOffsetMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption;

// Words that can stand before a bracket without naming a function. Without the list "if (x) {"
// would pass as a definition with a body.
const QStringList keineNamen = {u"if"_s, u"for"_s, u"while"_s, u"switch"_s, u"catch"_s, u"return"_s,
                                u"sizeof"_s, u"decltype"_s, u"alignof"_s, u"alignas"_s, u"static_assert"_s,
                                u"noexcept"_s, u"throw"_s, u"new"_s, u"delete"_s, u"defined"_s};

// May return the length of the text, so callers test the bound before they read the character.
qsizetype leerzeichenUeber(const QString& m, qsizetype i)
{
    while (i < m.size() && m[i].isSpace())
        ++i;
    return i;
}

// Past a trailing return type, at the body's "{"; -1 when none follows.
qsizetype nachRueckgabetyp(const QString& m, const QuellText::Klammern& k, qsizetype i)
{
    for (qsizetype j = i; j < m.size(); ++j) {
        if (m[j] == u'{')
            return j;
        if (m[j] == u';' || m[j] == u'=' || m[j] == u'}')
            return -1;
        // Brackets inside the type are jumped over as a whole, as in "-> decltype(f(x)) {".
        if (m[j] == u'(') {
            j = k.zu(j);
            if (j < 0)
                return -1;
        }
    }
    return -1;
}

// Past an initialiser list (name(args) or name{args}, separated by commas),
// at the body's "{"; -1 when none follows.
qsizetype nachInitialisierern(const QString& m, const QuellText::Klammern& k, qsizetype i)
{
    static const QRegularExpression glied(uR"(\G\s*[\w:]+\s*(<[^;{}()]*>)?\s*)"_s);
    for (;;) {
        const auto g = glied.match(m, i, QRegularExpression::NormalMatch, ankerOhnePruefung);
        if (!g.hasMatch())
            return -1;
        i = g.capturedEnd();
        if (i >= m.size() || (m[i] != u'(' && m[i] != u'{'))
            return -1;
        const qsizetype zu = k.zu(i);
        if (zu < 0)
            return -1;
        i = leerzeichenUeber(m, zu + 1);
        if (i < m.size() && m[i] == u',') {
            ++i;
            continue;
        }
        // In ": a(1), b{2} {" the brace after b opens its initialiser, since it follows a name.
        // The last brace follows a closed bracket without a comma and is therefore the body.
        return i < m.size() && m[i] == u'{' ? i : -1;
    }
}

// Past the qualifiers after a parameter list, at the body's "{"; -1 when
// no body follows.
qsizetype rumpfAnfang(const QString& m, const QuellText::Klammern& k, qsizetype i)
{
    static const QRegularExpression wort(uR"(\G\s*(const\b|noexcept\b|override\b|final\b|mutable\b|volatile\b|&&|&))"_s);
    for (;;) {
        const auto w = wort.match(m, i, QRegularExpression::NormalMatch, ankerOhnePruefung);
        if (!w.hasMatch() || w.capturedLength() == 0)
            break;
        i = w.capturedEnd();
        const qsizetype n = leerzeichenUeber(m, i);
        // Only noexcept can carry a condition in brackets here; it is skipped so that the search
        // goes on behind it.
        if (w.captured(1) == u"noexcept" && n < m.size() && m[n] == u'(') {
            const qsizetype zu = k.zu(n);
            if (zu < 0)
                return -1;
            i = zu + 1;
        }
    }
    i = leerzeichenUeber(m, i);
    if (i >= m.size())
        return -1;
    if (m[i] == u'{')
        return i;
    if (m.mid(i, 2) == u"->")
        return nachRueckgabetyp(m, k, i + 2);
    // A single colon starts the initialiser list of a constructor, while a double one belongs to a
    // name and means there is no body here.
    if (m[i] == u':' && m.mid(i, 2) != u"::")
        return nachInitialisierern(m, k, i + 1);
    return -1;
}

// The top-level arguments between two brackets, as ranges.
std::vector<Bereich> argumente(const QString& m, qsizetype auf, qsizetype zu)
{
    std::vector<Bereich> liste;
    qsizetype anfang = auf + 1;
    for (qsizetype i = auf + 1; i < zu; ++i) {
        const QChar c = m[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            // Jumps to the closing bracket, so commas inside it do not split: "(a, f(b, c), d)"
            // gives three ranges. If the bracket has no partner, the ranges found so far are
            // returned.
            i = QuellText::passend(m, i);
            if (i < 0)
                return liste;
        } else if (c == u',') {
            liste.emplace_back(anfang, i);
            anfang = i + 1;
        }
    }
    // The last argument has no comma behind it. An empty pair of brackets therefore still gives
    // one empty range.
    liste.emplace_back(anfang, zu);
    return liste;
}

// The last "&Type::name" of an argument ("&QPushButton::clicked" → "clicked").
QString uebergebenerName(const QString& argument)
{
    static const QRegularExpression re(uR"(&\s*[\w:]*::(\w+))"_s);
    QString name;
    for (auto it = re.globalMatch(argument); it.hasNext();)
        name = it.next().captured(1);
    return name;
}

// The body braces of a lambda starting at `i` ("[captures](params) ... {"), or none.
std::optional<Bereich> lambdaRumpf(const QString& m, qsizetype i, qsizetype grenze)
{
    i = leerzeichenUeber(m, i);
    if (i >= grenze || m[i] != u'[')
        return std::nullopt;
    i = QuellText::passend(m, i);
    if (i < 0)
        return std::nullopt;
    i = leerzeichenUeber(m, i + 1);
    // The parameter list is optional, as in "[this] { ... }".
    if (i < grenze && m[i] == u'(') {
        i = QuellText::passend(m, i);
        if (i < 0)
            return std::nullopt;
        ++i;
    }
    // Whatever stands between the parameters and the brace, such as mutable or a return type, is
    // passed over. The brace has to lie within the argument, otherwise it belongs to something
    // else.
    const qsizetype auf = m.indexOf(u'{', i);
    if (auf < 0 || auf >= grenze)
        return std::nullopt;
    const qsizetype zu = QuellText::passend(m, auf);
    if (zu < 0 || zu > grenze)
        return std::nullopt;
    return Bereich{auf, zu};
}

} // namespace

std::vector<Definition> definitionen(const QString& m)
{
    // The lookbehind stops a match from starting in the middle of a word or behind a "~". Blanks
    // around "::" are allowed, which is why the parts are trimmed after splitting: "Foo :: ~Foo("
    // gives "Foo" and "~Foo".
    static const QRegularExpression name(uR"((?<![\w~])((?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*)\s*\()"_s);
    const QuellText::Klammern klammern(m);
    std::vector<Definition> liste;
    qsizetype i = 0;
    while (i < m.size()) {
        const auto treffer = name.match(m, i, QRegularExpression::NormalMatch, ohnePruefung);
        if (!treffer.hasMatch())
            break;
        QStringList teile = treffer.captured(1).split(u"::"_s);
        for (QString& t : teile)
            t = t.trimmed();
        const qsizetype auf = treffer.capturedEnd() - 1;
        // A rejected candidate moves the search only past its opening bracket, so names inside the
        // brackets are still tried. After a definition the search resumes behind the body, and
        // calls within it are not examined.
        i = treffer.capturedEnd();
        if (keineNamen.contains(teile.last()))
            continue;
        const qsizetype zu = klammern.zu(auf);
        const qsizetype rumpfAuf = zu < 0 ? -1 : rumpfAnfang(m, klammern, zu + 1);
        const qsizetype rumpfZu = rumpfAuf < 0 ? -1 : klammern.zu(rumpfAuf);
        if (rumpfZu < 0)
            continue; // no body, or one that does not balance
        liste.push_back({teile.last(), teile, treffer.capturedStart(), rumpfAuf, rumpfZu});
        i = rumpfZu + 1;
    }
    return liste;
}

// Covers the range from `von` up to but not including `bis`; a negative `bis` means the end of the
// text.
std::vector<Verbindung> verbindungen(const QString& m, qsizetype von, qsizetype bis)
{
    static const QRegularExpression connect(uR"(\bconnect\s*\()"_s);
    if (bis < 0)
        bis = m.size();
    std::vector<Verbindung> liste;
    // Searched within the range alone: searching to the end of a long file
    // for every function would make it quadratic.
    const QString teil = m.mid(von, bis - von);
    for (auto it = connect.globalMatch(teil, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto treffer = it.next();
        // Matches are counted from the start of the cut-out part, so `von` is added back: with von
        // 100 and a match ending at 20, the bracket is at 119.
        const qsizetype auf = von + treffer.capturedEnd() - 1;
        const qsizetype zu = QuellText::passend(m, auf);
        // A call whose bracket closes outside the range, or not at all, is left out.
        if (zu < 0 || zu >= bis)
            continue;
        const auto args = argumente(m, auf, zu);
        if (args.size() < 3)
            continue;
        Verbindung v{von + treffer.capturedStart(), auf, zu,
                     uebergebenerName(m.mid(args[1].first, args[1].second - args[1].first)), {}, {}};
        // Everything from the third argument on is looked at, so the forms with and without a
        // context object both work. A plain "this" is neither a lambda nor a named slot and adds
        // nothing.
        for (std::size_t a = 2; a < args.size(); ++a) {
            if (const auto lambda = lambdaRumpf(m, args[a].first, args[a].second))
                v.lambdas.push_back(*lambda);
            else if (const QString slot = uebergebenerName(m.mid(args[a].first, args[a].second - args[a].first)); !slot.isEmpty())
                v.empfaenger.append(slot);
        }
        liste.push_back(std::move(v));
    }
    return liste;
}

// Pairs each signal name with the offset of the keyword before it, not of the name. The name must
// follow the keyword directly, so a signal emitted through another object is not listed.
std::vector<std::pair<QString, qsizetype>> emittiert(const QString& m)
{
    static const QRegularExpression re(uR"(\b(?:Q_EMIT|emit)\s+(\w+)\s*\()"_s);
    std::vector<std::pair<QString, qsizetype>> liste;
    for (auto it = re.globalMatch(m, 0, QRegularExpression::NormalMatch, ohnePruefung); it.hasNext();) {
        const auto treffer = it.next();
        liste.emplace_back(treffer.captured(1), treffer.capturedStart());
    }
    return liste;
}

} // namespace kx::QuellStruktur
