/*
 * Scans meetings and projects for the words of a query and builds a scored hit with an excerpt for
 * each record that matches. Text and terms are folded the same way, so a plain unit comparison
 * ignores case and diacritics. A record is written part by part into a sink: folded into a reused
 * buffer for counting, and raw only once it has matched. The excerpt is found in the folded text
 * and mapped back to the raw one, which works only while both are built from the same parts in the
 * same order. The one thing shared between calls is the folding table, built on first use and
 * constant afterwards.
 */
#include "ai/SearchService.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Graphemes.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <memory>

namespace kx {

QString SearchHit::id() const
{
    return (kind == Kind::meeting ? QStringLiteral("m-") : QStringLiteral("p-")) + refId;
}

namespace SearchService {

namespace {

// --- Folding: case and diacritics away, one UTF-16 unit in, at most one out ---

constexpr char16_t weg = 0xFFFF; // the unit is a diacritic and leaves no trace

bool istHangulSilbe(char16_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3; // decomposes into jamo, which are no diacritics
}

// For every unit of the Basic Multilingual Plane: its base letter without
// canonical marks, case-folded; `weg` for a non-spacing mark. Surrogates
// stand for themselves and are folded as pairs.
const std::array<char16_t, 0x10000>& faltTabelle()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // table is built on the heap because its 65536 units of two bytes, 128 KiB, are a lot for a
    // thread's stack.
    static const auto tabelle = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c)) {
                (*t)[c] = char16_t(c);
                continue;
            }
            char32_t basis = c;
            // Follows canonical decompositions to their first character: "ü" ends at "u".
            // Compatibility forms such as ligatures are not canonical and stay whole. Hangul
            // syllables are excluded because they would shrink to their leading jamo, and
            // different syllables would then match each other.
            while (!istHangulSilbe(char16_t(basis)) && QChar::decompositionTag(basis) == QChar::Canonical) {
                const QString zerlegt = QChar::decomposition(basis);
                if (zerlegt.isEmpty() || zerlegt.front().isSurrogate())
                    break;
                basis = zerlegt.front().unicode();
            }
            // U+FFFF has the value of the marker itself, so it is dropped just like a mark;
            // rohLaenge() reads the same table and therefore agrees.
            if (QChar::category(basis) == QChar::Mark_NonSpacing || c == weg)
                (*t)[c] = weg;
            else
                (*t)[c] = char16_t(QChar::toCaseFolded(basis));
        }
        return t;
    }();
    return *tabelle;
}

// Appends the folded form of text to out. Only the output position moves
// differently from the input, and only where a mark is dropped.
void faltenAnhaengen(QString& out, QStringView text)
{
    const auto& tabelle = faltTabelle();
    const qsizetype start = out.size();
    // Grows to the upper limit first, as no unit yields more than one, and the final truncate()
    // removes what dropped marks left over. text must not point into out, because this resize may
    // move the buffer.
    out.resize(start + text.size());
    char16_t* ziel = reinterpret_cast<char16_t*>(out.data()) + start;
    const char16_t* q = text.utf16();
    const char16_t* ende = q + text.size();
    while (q < ende) {
        const char16_t c = *q++;
        // A pair is folded as one code point and yields two units or none. A surrogate without its
        // partner falls through to the table, which maps it to itself.
        if (QChar::isHighSurrogate(c) && q < ende && QChar::isLowSurrogate(*q)) {
            const char32_t voll = QChar::surrogateToUcs4(c, *q++);
            if (QChar::category(voll) == QChar::Mark_NonSpacing)
                continue;
            const char32_t gefaltet = QChar::toCaseFolded(voll);
            *ziel++ = QChar::highSurrogate(gefaltet);
            *ziel++ = QChar::lowSurrogate(gefaltet);
            continue;
        }
        const char16_t f = tabelle[c];
        if (f != weg)
            *ziel++ = f;
    }
    out.truncate(ziel - reinterpret_cast<char16_t*>(out.data()));
}

QString gefaltet(QStringView text)
{
    QString out;
    faltenAnhaengen(out, text);
    return out;
}

// How many units of text fold into the first n units of its folded form.
qsizetype rohLaenge(QStringView text, qsizetype n)
{
    const auto& tabelle = faltTabelle();
    qsizetype erzeugt = 0;
    qsizetype i = 0;
    // Must count exactly as faltenAnhaengen() writes, or excerpts shift. It stops once n units are
    // produced, so marks behind the last letter are not included: for "u" plus a combining
    // diaeresis and n = 1 the result is 1, and auszug() steps over the mark. If n exceeds the
    // folded length, the result is the full length.
    while (i < text.size() && erzeugt < n) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (QChar::category(QChar::surrogateToUcs4(c, text[i + 1].unicode())) != QChar::Mark_NonSpacing)
                erzeugt += 2;
            i += 2;
            continue;
        }
        if (tabelle[c] != weg)
            ++erzeugt;
        ++i;
    }
    return i;
}

qint64 zaehlen(QStringView text, QStringView term)
{
    // An empty term is found at every position and would not advance pos, so the loop below would
    // never end.
    if (term.isEmpty())
        return 0;
    qint64 anzahl = 0;
    // Continues behind the match, so matches do not overlap: "aa" occurs twice in "aaaa", at 0 and
    // 2.
    for (qsizetype pos = text.indexOf(term); pos >= 0; pos = text.indexOf(term, pos + term.size()))
        ++anzahl;
    return anzahl;
}

QStringList gefalteteTerme(const QStringList& terme)
{
    QStringList out;
    out.reserve(terme.size());
    for (const QString& t : terme)
        out.append(gefaltet(t));
    return out;
}

qint64 treffer(QStringView gefalteterText, const QStringList& gefalteteTerme)
{
    qint64 summe = 0;
    // A term listed twice is counted twice, so a word repeated in the query weighs more in the
    // score.
    for (const QString& t : gefalteteTerme)
        summe += zaehlen(gefalteterText, t);
    return summe;
}

// --- Characters: grapheme steps on a piece of the text ---

// The position `schritte` characters before (rueckwaerts) or after pos,
// stopping at the text's edge. Only a slice around pos is examined; when a
// step reaches the slice's edge inside the text, a wider slice is taken.
qsizetype schreiten(const QString& text, qsizetype pos, int schritte, bool rueckwaerts)
{
    // For 90 steps the first slice is 90 * 8 + 64 = 784 units wide, which keeps the boundary
    // search short in long texts. Each further round takes four times as much, until the slice is
    // wide enough or reaches the text's edge.
    for (qsizetype weite = qsizetype(schritte) * 8 + 64;; weite *= 4) {
        const qsizetype von = rueckwaerts ? std::max<qsizetype>(0, pos - weite) : pos;
        const qsizetype bis = rueckwaerts ? pos : std::min(text.size(), pos + weite);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + von, bis - von);
        finder.setPosition(rueckwaerts ? bis - von : 0);
        qsizetype stelle = finder.position();
        for (int i = 0; i < schritte; ++i) {
            const qsizetype naechste = rueckwaerts ? finder.toPreviousBoundary() : finder.toNextBoundary();
            if (naechste < 0)
                break;
            stelle = naechste;
        }
        // A stop at the slice's edge may lie in the middle of a character or come before all steps
        // are done. It is accepted only where the slice ends with the text itself.
        const bool amRand = rueckwaerts ? stelle == 0 : stelle == bis - von;
        const bool textRand = rueckwaerts ? von == 0 : bis == text.size();
        if (!amRand || textRand)
            return von + stelle;
    }
}

bool istBlankOderTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// A text of nothing but blanks becomes empty, since the second loop stops at a.
QString ohneRandBlanks(const QString& text)
{
    qsizetype a = 0;
    qsizetype e = text.size();
    while (a < e && istBlankOderTab(text[a]))
        ++a;
    while (e > a && istBlankOderTab(text[e - 1]))
        --e;
    return text.mid(a, e - a);
}

// --- The searchable texts, built part by part into any sink ---

template<class Add> void liste(const std::vector<QString>& texte, Add& add)
{
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // The separator stands only between entries, so an empty list adds nothing.
        if (i > 0)
            add(u"\n");
        add(texte[i]);
    }
}

// The line breaks and blanks between the parts also keep a word from matching across the border of
// two fields, because words from terms() hold no white space. A change of parts or order here
// reaches the score, the excerpt and searchableText() alike.
template<class Add> void sessionTeile(const Session& s, Add& add)
{
    add(s.titelAnzeige());
    add(u"\n");
    add(s.notes);
    if (s.analysis) {
        const Analysis& a = *s.analysis;
        add(u"\n");
        add(a.summary);
        add(u"\n");
        liste(a.entscheidungen, add);
        add(u"\n");
        for (std::size_t i = 0; i < a.todos.size(); ++i) {
            if (i > 0)
                add(u"\n");
            add(a.todos[i].aufgabe);
        }
        add(u"\n");
        liste(a.offeneFragen, add);
        add(u"\n");
        liste(a.empfehlungen, add);
    }
    add(u"\n");
    for (std::size_t i = 0; i < s.segments.size(); ++i) {
        if (i > 0)
            add(u" ");
        add(s.segments[i].text);
    }
}

template<class Add> void projektTeile(const Project& p, Add& add)
{
    add(p.name);
    add(u"\n");
    add(p.systemwissen);
    add(u"\n");
    add(p.governance);
    add(u"\n");
    add(p.notes);
    add(u"\n");
    for (std::size_t i = 0; i < p.aufgaben.size(); ++i) {
        if (i > 0)
            add(u"\n");
        add(p.aufgaben[i].titel);
        add(u" ");
        add(p.aufgaben[i].notizen);
    }
    add(u"\n");
    for (std::size_t i = 0; i < p.risiken.size(); ++i) {
        if (i > 0)
            add(u"\n");
        add(p.risiken[i].titel);
        add(u" ");
        add(p.risiken[i].gegenmassnahme);
    }
    add(u"\n");
    for (std::size_t i = 0; i < p.beteiligte.size(); ++i) {
        if (i > 0)
            add(u"\n");
        add(p.beteiligte[i].name);
        add(u" ");
        add(p.beteiligte[i].funktion);
        add(u" ");
        add(p.beteiligte[i].notizen);
    }
    // The analysis and the documents come last. Since an excerpt shows the first place where its
    // term occurs, a match in the name or notes is preferred to one in a document.
    if (p.analysis) {
        add(u"\n");
        add(p.analysis->status);
        add(u"\n");
        add(p.analysis->summary);
    }
    for (const ProjektDokument& d : p.dokumente) {
        add(u"\n");
        add(d.name);
        add(u"\n");
        add(d.text);
    }
}

template<class Record> QString rohText(const Record& r)
{
    QString text;
    auto add = [&text](QStringView teil) { text.append(teil); };
    if constexpr (std::is_same_v<Record, Session>)
        sessionTeile(r, add);
    else
        projektTeile(r, add);
    return text;
}

template<class Record> void gefaltetBauen(const Record& r, QString& puffer)
{
    // Empties the buffer but keeps its memory, which search() passes on from record to record;
    // clear() would give the memory back.
    puffer.resize(0);
    auto add = [&puffer](QStringView teil) { faltenAnhaengen(puffer, teil); };
    if constexpr (std::is_same_v<Record, Session>)
        sessionTeile(r, add);
    else
        projektTeile(r, add);
}

// The excerpt of `roh` around the first match in its folded form `gefaltet`.
QString auszug(const QString& roh, QStringView gefalteterText, const QStringList& gefalteteTerme, int radius)
{
    // The order of the terms decides, not their place in the text: a later term is tried only when
    // the earlier ones do not occur at all.
    for (const QString& term : gefalteteTerme) {
        if (term.isEmpty())
            continue;
        const qsizetype pos = gefalteterText.indexOf(term);
        if (pos < 0)
            continue;
        // Marks that leave no trace belong to the letter before them: the
        // match starts after and ends behind those of its neighbours.
        const auto& tabelle = faltTabelle();
        const auto hinterMarken = [&](qsizetype i) {
            while (i < roh.size() && tabelle[roh[i].unicode()] == weg)
                ++i;
            return i;
        };
        // Translates both ends of the match from folded to raw positions. With a combining
        // diaeresis in "die Gebühr", "gebuhr" matches at folded 4 to 10, which is raw 4 to 11, as
        // the mark takes one unit of its own.
        const qsizetype rohStart = hinterMarken(rohLaenge(roh, pos));
        const qsizetype rohEnde = hinterMarken(rohLaenge(roh, pos + term.size()));
        const qsizetype von = schreiten(roh, rohStart, radius, true);
        const qsizetype bis = schreiten(roh, rohEnde, radius, false);
        QString fenster = roh.mid(von, bis - von);
        // Done before trimming, so line breaks at the rim of the window are trimmed as blanks too.
        fenster.replace(u'\n', u' ');
        return QStringLiteral("…") + ohneRandBlanks(fenster) + QStringLiteral("…");
    }
    return {};
}

template<class Record>
std::optional<SearchHit> trefferFuer(const Record& r, const QStringList& gefalteteTerme, QString& puffer)
{
    gefaltetBauen(r, puffer);
    // Counting needs only the folded buffer. The raw text is put together after a match is
    // certain, which spares records without one that work. The buffer must stay untouched until
    // auszug() has read it.
    const qint64 score = treffer(puffer, gefalteteTerme);
    if (score == 0)
        return std::nullopt;
    SearchHit hit;
    hit.score = score;
    hit.snippet = auszug(rohText(r), puffer, gefalteteTerme, 90);
    if constexpr (std::is_same_v<Record, Session>) {
        hit.kind = SearchHit::Kind::meeting;
        hit.refId = r.id;
        hit.title = r.titelAnzeige();
        hit.subtitle = DateText().humanized(r.createdAt, Clock::now());
    } else {
        hit.kind = SearchHit::Kind::projekt;
        hit.refId = r.id;
        hit.title = r.name;
        hit.subtitle = QCoreApplication::translate("SearchService", "Projekt");
    }
    return hit;
}

bool istBuchstabeOderZahl(QStringView cluster)
{
    // The first code point speaks for the whole character, so a letter followed by combining marks
    // still belongs to its word. An empty cluster yields 0, which is neither letter nor number.
    const char32_t erster = cluster.toUcs4().value(0);
    return QChar::isLetter(erster) || QChar::isNumber(erster);
}

} // namespace

QStringList terms(const QString& query)
{
    const QString klein = query.toLower();
    QStringList out;
    QString wort;
    auto abschliessen = [&] {
        // Length is measured in characters, not units. "KI im Büro 2024" gives "büro" and "2024";
        // the two words of two letters are dropped. The words keep their diacritics here and are
        // folded by the functions that match.
        if (Graphemes::count(wort) >= 3)
            out.append(wort);
        wort.clear();
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, klein);
    qsizetype start = 0;
    // At the end toNextBoundary() returns -1, which is not greater than start and ends the loop.
    for (qsizetype ende = finder.toNextBoundary(); ende > start; ende = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(klein).sliced(start, ende - start);
        if (istBuchstabeOderZahl(cluster))
            wort.append(cluster);
        else
            abschliessen();
        start = ende;
    }
    // A word that runs up to the end of the query has no separator behind it and is closed here.
    abschliessen();
    return out;
}

qint64 occurrences(const QString& text, const QStringList& terme)
{
    return treffer(gefaltet(text), gefalteteTerme(terme));
}

QString snippet(const QString& text, const QStringList& terme, int radius)
{
    return auszug(text, gefaltet(text), gefalteteTerme(terme), radius);
}

QString searchableText(const Session& session)
{
    return rohText(session);
}

QString searchableText(const Project& project)
{
    return rohText(project);
}

std::vector<SearchHit> search(const QString& query, const SearchScope& scope, std::span<const Session* const> sessions,
                              std::span<const Project* const> projects, const std::function<bool()>& stop)
{
    const QStringList terme = terms(query);
    // A query with only short words or punctuation finds nothing rather than everything.
    if (terme.isEmpty())
        return {};
    const QStringList gefaltet = gefalteteTerme(terme);
    std::vector<SearchHit> hits;
    QString puffer;
    for (const Session* s : sessions) {
        // Asked before the scope check, so a search that skips many records of other projects can
        // still be stopped. Hits found so far are discarded.
        if (stop && stop())
            return {};
        if (scope.projektId && s->projectId != scope.projektId)
            continue;
        if (auto hit = trefferFuer(*s, gefaltet, puffer))
            hits.push_back(std::move(*hit));
    }
    for (const Project* p : projects) {
        if (stop && stop())
            return {};
        if (scope.projektId && p->id != *scope.projektId)
            continue;
        if (auto hit = trefferFuer(*p, gefaltet, puffer))
            hits.push_back(std::move(*hit));
    }
    // Meetings were added before projects, and only a stable sort keeps that order among equal
    // scores.
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
    return hits;
}

} // namespace SearchService
} // namespace kx
