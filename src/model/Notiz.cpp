#include "model/Notiz.h"

#include "base/NaechsteNummer.h"
#include "model/Project.h"
#include "model/Todo.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace kx {

namespace {

constexpr int titelLaenge = 70; // user-perceived characters

bool isWhitespaceOrNewline(QChar c)
{
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return (c >= u'\t' && c <= u'\r') || c == u'\u0085';
    }
}

bool isWhitespace(QChar c)
{
    return c.category() == QChar::Separator_Space || c == u'\t';
}

QString trimmed(const QString& text, bool (*trims)(QChar))
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trims(text[begin]))
        ++begin;
    while (end > begin && trims(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Splits at line feeds that stand as a character of their own: a CR LF pair
// is one user-perceived character and does not end a line.
QString firstNonEmptyLine(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype lineStart = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        if (next - pos == 1 && text[pos] == u'\n') {
            if (pos > lineStart)
                return text.sliced(lineStart, pos - lineStart);
            lineStart = next;
        }
        pos = next;
    }
    return text.sliced(lineStart);
}

// The first `count` user-perceived characters, or nothing when the text is not longer.
std::optional<QString> cutAfter(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = finder.toNextBoundary();
        if (pos < 0 || pos >= text.size())
            return std::nullopt;
    }
    return text.left(pos);
}

bool sameText(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

bool Notiz::auswertbar(Zustand zustand)
{
    return zustand == Zustand::offen || zustand == Zustand::ausgewertet;
}

QString Notiz::herkunftLabel(Herkunft herkunft)
{
    switch (herkunft) {
    case Herkunft::chat:
        return QStringLiteral("Chat");
    case Herkunft::telefonat:
        return QStringLiteral("Telefonat");
    case Herkunft::gespraech:
        return QStringLiteral("Gespräch");
    case Herkunft::sonstiges:
        break;
    }
    return QStringLiteral("Notiz");
}

NotizFassung Notiz::aktuelleFassung() const
{
    const auto newest = std::max_element(fassungen.begin(), fassungen.end(),
                                         [](const NotizFassung& a, const NotizFassung& b) { return a.nummer < b.nummer; });
    if (newest == fassungen.end())
        return NotizFassung::neu(1, QString(), std::nullopt);
    return *newest;
}

qint64 Notiz::hoechsteNummer() const
{
    return fassungen.empty() ? 0 : aktuelleFassung().nummer;
}

bool Notiz::istLeer() const
{
    return trimmed(aktuelleFassung().text, isWhitespaceOrNewline).isEmpty();
}

QString Notiz::anzeigeTitel() const
{
    const QString explicitTitle = trimmed(titel, isWhitespaceOrNewline);
    if (!explicitTitle.isEmpty())
        return explicitTitle;
    const QString line = trimmed(firstNonEmptyLine(aktuelleFassung().text), isWhitespace);
    if (line.isEmpty())
        return QStringLiteral("Notiz");
    if (const auto cut = cutAfter(line, titelLaenge))
        return *cut + QStringLiteral(" …");
    return line;
}

QString Notiz::quelleLabel() const
{
    return herkunftLabel(herkunft) + QStringLiteral(" „") + anzeigeTitel() + QStringLiteral("“ · ")
        + Todo::isoDay.format(erstelltAm);
}

void Notiz::setzeEntwurfstext(const QString& text)
{
    if (zustand != Zustand::entwurf)
        return;
    if (fassungen.empty())
        fassungen.push_back(NotizFassung::neu(1, text, autorId));
    else
        fassungen.back().text = text;
}

bool Notiz::hatWortlaut(const QString& text) const
{
    const QString gesucht = trimmed(text, isWhitespaceOrNewline);
    return std::ranges::any_of(fassungen, [&](const NotizFassung& f) { return sameText(trimmed(f.text, isWhitespaceOrNewline), gesucht); });
}

std::optional<qint64> Notiz::neueFassung(const QString& text, std::optional<QUuid> autorId)
{
    if (zustand == Zustand::entwurf)
        return std::nullopt;
    const QString neu = trimmed(text, isWhitespaceOrNewline);
    if (neu.isEmpty() || sameText(neu, trimmed(aktuelleFassung().text, isWhitespaceOrNewline)))
        return std::nullopt;
    const qint64 nummer = naechsteNummer(hoechsteNummer());
    fassungen.push_back(NotizFassung::neu(nummer, text, autorId));
    if (fassungen.size() > std::size_t(maxFassungen))
        fassungen.erase(fassungen.begin(), fassungen.end() - maxFassungen);
    return nummer;
}

bool fromJson(const JsonValue& v, Notiz& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", out.id);
    r.read("projektId", out.projektId);
    r.read("titel", out.titel);
    r.read("herkunft", out.herkunft);
    r.read("zustand", out.zustand);
    r.readDateOrNow("erstelltAm", out.erstelltAm);
    r.read("autorId", out.autorId);
    r.read("fassungen", out.fassungen);
    // A note always has a text version, even when none could be read.
    if (out.fassungen.empty())
        out.fassungen.push_back(NotizFassung::neu(1, QString(), std::nullopt));
    r.read("protokoll", out.protokoll);
    return true;
}

void toJson(JsonWriter& w, const Notiz& in)
{
    JsonObjectWriter o(w);
    o.write("id", in.id);
    o.write("projektId", in.projektId);
    o.write("titel", in.titel);
    o.write("herkunft", in.herkunft);
    o.write("zustand", in.zustand);
    o.write("erstelltAm", in.erstelltAm);
    o.writeIfPresent("autorId", in.autorId);
    o.write("fassungen", in.fassungen);
    o.writeIfPresent("protokoll", in.protokoll);
}

namespace {

template<class P> auto* notizIn(P& projekt, const QUuid& notizId)
{
    const auto it = std::ranges::find(projekt.notizen, notizId, &Notiz::id);
    return it == projekt.notizen.end() ? nullptr : &*it;
}

// Until the sync has sent both projects, each keeps the move: the project
// given the note could otherwise come back from the server without it, the
// one that gave it away with it. A move back ends the earlier marks.
void umzugVermerken(Project& von, Project& nach, const Notiz& wieEsGing)
{
    const QUuid id = wieEsGing.id;
    std::erase(von.notizenHer, id);
    std::erase_if(von.notizenWeg, [&](const Notiz& n) { return n.id == id; });
    von.notizenWeg.push_back(wieEsGing);
    std::erase_if(nach.notizenWeg, [&](const Notiz& n) { return n.id == id; });
    if (std::ranges::find(nach.notizenHer, id) == nach.notizenHer.end())
        nach.notizenHer.push_back(id);
}

// Whether a copy of a note holds a wording, or something else the user
// sets, that neither of two others holds.
bool hatMehrAls(const Notiz& kopie, const Notiz& a, const Notiz& b)
{
    const auto neu = [&](auto feld) { return kopie.*feld != a.*feld && kopie.*feld != b.*feld; };
    return std::ranges::any_of(kopie.fassungen, [&](const NotizFassung& f) { return !a.hatWortlaut(f.text) && !b.hatWortlaut(f.text); })
        || neu(&Notiz::titel) || neu(&Notiz::herkunft) || neu(&Notiz::autorId) || (kopie.protokoll && neu(&Notiz::protokoll));
}

// Kept beside the moved note under its own id and a title that says what
// it is; stored German, as every text the program writes into a record.
Notiz konfliktkopie(Notiz n)
{
    n.titel = QStringLiteral("Konfliktkopie: ") + n.anzeigeTitel();
    n.id = QUuid::createUuid();
    // Its suggestions quote the note it was copied from.
    if (n.zustand == Notiz::Zustand::ausgewertet)
        n.zustand = Notiz::Zustand::offen;
    return n;
}

// A draft that differs from its released note in what the user may set
// besides the text (title, origin, project, author) or holds minutes the
// note lacks was worked on after the move: it is no leftover copy.
bool gleicheAngaben(const Notiz& entwurf, const Notiz& freigegeben)
{
    return entwurf.titel == freigegeben.titel && entwurf.herkunft == freigegeben.herkunft
        && entwurf.projektId == freigegeben.projektId && entwurf.autorId == freigegeben.autorId
        && (!entwurf.protokoll || entwurf.protokoll == freigegeben.protokoll);
}

// The release of a draft whose withdrawal has not yet taken its note out:
// the one note takes what the user set in the draft, and the draft's text
// becomes its current version, the versions before it kept. Settling a
// leftover of the draft beside it then finds a copy.
void entwurfUebernehmen(Notiz& freigegeben, const Notiz& entwurf)
{
    freigegeben.titel = entwurf.titel;
    freigegeben.herkunft = entwurf.herkunft;
    freigegeben.projektId = entwurf.projektId;
    freigegeben.autorId = entwurf.autorId;
    if (entwurf.protokoll)
        freigegeben.protokoll = entwurf.protokoll;
    if (freigegeben.zustand == Notiz::Zustand::abgelegt)
        freigegeben.zustand = Notiz::Zustand::offen;
    const NotizFassung text = entwurf.aktuelleFassung();
    [[maybe_unused]] const auto nummer = freigegeben.neueFassung(text.text, text.autorId); // none: already its wording
}

} // namespace

bool notizNeueFassung(Project& projekt, const QUuid& notizId, const QString& text, std::optional<QUuid> autorId)
{
    Notiz* n = notizIn(projekt, notizId);
    return n && n->neueFassung(text, autorId).has_value();
}

bool notizAblegen(Project& projekt, const QUuid& notizId)
{
    Notiz* n = notizIn(projekt, notizId);
    if (!n)
        return false;
    n->zustand = Notiz::Zustand::abgelegt;
    return true;
}

bool notizProtokollSetzen(Project& projekt, const QUuid& notizId, const ProtokollDoc& protokoll)
{
    Notiz* n = notizIn(projekt, notizId);
    if (!n)
        return false;
    n->protokoll = protokoll;
    return true;
}

void notizFreigeben(Project& projekt, Notiz entwurf)
{
    if (Notiz* noch = notizIn(projekt, entwurf.id)) {
        entwurfUebernehmen(*noch, entwurf);
        return;
    }
    entwurf.zustand = Notiz::Zustand::offen;
    projekt.notizen.insert(projekt.notizen.begin(), std::move(entwurf));
}

void notizHerausnehmen(Project& projekt, const QUuid& notizId)
{
    projekt.notizZurueckziehen(notizId);
    std::erase_if(projekt.notizen, [&](const Notiz& n) { return n.id == notizId; });
}

bool notizUmziehen(Project& von, Project& nach, const Notiz& entwurf)
{
    const auto it = std::ranges::find(von.notizen, entwurf.id, &Notiz::id);
    if (it == von.notizen.end())
        return false;
    Notiz bisher = *it;
    umzugVermerken(von, nach, bisher);
    notizHerausnehmen(von, entwurf.id);
    // Its suggestions stayed behind: in its new project the note is released afresh.
    bisher.zustand = Notiz::Zustand::offen;
    if (Notiz* da = notizIn(nach, entwurf.id)) {
        for (const NotizFassung& f : bisher.fassungen)
            if (!da->hatWortlaut(f.text))
                [[maybe_unused]] const auto nummer = da->neueFassung(f.text, f.autorId);
    } else {
        nach.notizen.insert(nach.notizen.begin(), std::move(bisher));
    }
    notizFreigeben(nach, entwurf);
    return true;
}

UmzuegeNachgeholt notizUmzuegeNachholen(Project& vomServer, const Project& lokal,
                                        const std::function<NotizAnderswo(const QUuid&)>& anderswo)
{
    UmzuegeNachgeholt ergebnis;
    vomServer.notizenWeg.clear();
    vomServer.notizenHer.clear();
    for (const Notiz& bisher : lokal.notizenWeg) {
        const Notiz* dort = notizIn(std::as_const(vomServer), bisher.id);
        // Back here meanwhile, or nowhere else any more: the server's note is the one left.
        const NotizAnderswo jetzt = dort && !notizIn(lokal, bisher.id) ? anderswo(bisher.id) : NotizAnderswo{};
        if (!jetzt.notiz)
            continue;
        const std::ptrdiff_t stelle = dort - vomServer.notizen.data();
        std::optional<Notiz> kopie;
        if (!jetzt.verlaesslich || hatMehrAls(*dort, bisher, *jetzt.notiz))
            kopie = konfliktkopie(*dort);
        // Its open suggestions there are withdrawn, as in the move here.
        notizHerausnehmen(vomServer, bisher.id);
        if (kopie) {
            ergebnis.konfliktkopien.push_back(kopie->titel);
            vomServer.notizen.insert(vomServer.notizen.begin() + stelle, std::move(*kopie));
        }
        vomServer.notizenWeg.push_back(bisher);
        ergebnis.geaendert = true;
    }
    for (const QUuid& id : lokal.notizenHer) {
        const Notiz* hier = notizIn(lokal, id);
        if (!hier || notizIn(std::as_const(vomServer), id))
            continue;
        Notiz n = *hier;
        // Suggestions drawn from it here stay in the local state that lost.
        if (n.zustand == Notiz::Zustand::ausgewertet)
            n.zustand = Notiz::Zustand::offen;
        vomServer.notizen.insert(vomServer.notizen.begin(), std::move(n));
        vomServer.notizenHer.push_back(id);
        ergebnis.geaendert = true;
    }
    return ergebnis;
}

void notizUmzuegeAngekommen(Project& projekt, const Project& gesendet)
{
    for (const Notiz& weg : gesendet.notizenWeg)
        std::erase_if(projekt.notizenWeg, [&](const Notiz& n) { return n.id == weg.id; });
    for (const QUuid& her : gesendet.notizenHer)
        std::erase(projekt.notizenHer, her);
}

bool notizKopieVon(const Notiz& entwurf, const Notiz& freigegeben)
{
    return gleicheAngaben(entwurf, freigegeben) && freigegeben.hatWortlaut(entwurf.aktuelleFassung().text);
}

bool notizEntwurfBeiseite(std::vector<Notiz>& entwuerfe, const Notiz& freigegeben)
{
    bool geaendert = false;
    for (Notiz& d : entwuerfe)
        if (d.id == freigegeben.id && !notizKopieVon(d, freigegeben)) {
            d.id = QUuid::createUuid();
            geaendert = true;
        }
    return geaendert;
}

bool notizDoppelteAufloesen(std::vector<Notiz>& entwuerfe, const std::function<const Notiz*(const QUuid&)>& freigegeben)
{
    bool geaendert = false;
    std::vector<Notiz> behalten;
    behalten.reserve(entwuerfe.size());
    QSet<QUuid> ids;
    for (Notiz& d : entwuerfe) {
        const Notiz* n = freigegeben(d.id);
        const bool kopieDerFreigabe = n && notizKopieVon(d, *n);
        const bool kopieDesEntwurfs = std::ranges::find(behalten, d) != behalten.end();
        if (kopieDerFreigabe || kopieDesEntwurfs) {
            geaendert = true;
            continue;
        }
        if (n || ids.contains(d.id)) {
            d.id = QUuid::createUuid();
            geaendert = true;
        }
        ids.insert(d.id);
        behalten.push_back(std::move(d));
    }
    entwuerfe = std::move(behalten);
    return geaendert;
}

} // namespace kx
