/*
 * Translates between the nine area flags of a triage and the text that names them. One table ties
 * each label to its flag, and listing, writing and parsing all walk it, so they agree on names and
 * order. zusammenfassung writes the report line; ausZusammenfassung reads such a line back and
 * accepts it only if writing it again gives the same text. fromJson fills the flags by key instead
 * and does not use the table.
 */
#include "ai/TriageResult.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// Must equal the context literal in the QT_TRANSLATE_NOOP entries, or the lookup finds no
// translation.
constexpr const char* triageKontext = "kx::TriageResult";

struct Bereich {
    const char* label;
    bool TriageResult::*flag;
};

// The order here is the order of the labels in every line. A new flag needs an entry here and a
// key in fromJson; a renamed label makes lines stored under the old name unreadable.
const std::array<Bereich, 9> bereiche{{
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Status"), &TriageResult::status},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Zusammenfassung"), &TriageResult::summary},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Struktur"), &TriageResult::struktur},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Governance"), &TriageResult::governance},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Beteiligte"), &TriageResult::beteiligte},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "RACI"), &TriageResult::raci},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Milestones"), &TriageResult::milestones},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Risiken"), &TriageResult::risiken},
    {QT_TRANSLATE_NOOP("kx::TriageResult", "Topics/Schritte"), &TriageResult::topicsSchritte},
}};

const char* const nurAktualisiert = QT_TRANSLATE_NOOP("kx::TriageResult", "Aktualisiert: %1");
const char* const mitUebersprungenen = QT_TRANSLATE_NOOP("kx::TriageResult", "Aktualisiert: %1 · Übersprungen: %2");

QStringList labels(const TriageResult& t, bool gesetzt, Fassung fassung = Fassung::verlauf)
{
    QStringList result;
    for (const Bereich& b : bereiche)
        if (t.*b.flag == gesetzt)
            result.append(wirkungszeile(fassung, triageKontext, b.label));
    return result;
}

// "Status, Risiken" or "—": the labels a stored line lists.
QString labelListe()
{
    QStringList namen;
    for (const Bereich& b : bereiche)
        namen.append(QRegularExpression::escape(QString::fromUtf8(b.label)));
    // The group does not capture, so each list yields exactly one capture: updated areas are 1,
    // skipped areas 2, the reason 3.
    const QString einer = u"(?:"_s + namen.join(u'|') + u')';
    return u"(—|"_s + einer + u"(?:, "_s + einer + u")*)"_s;
}

} // namespace

TriageResult TriageResult::alle()
{
    TriageResult t;
    for (const Bereich& b : bereiche)
        t.*b.flag = true;
    return t;
}

QStringList TriageResult::aktive() const
{
    return labels(*this, true);
}

QStringList TriageResult::uebersprungen() const
{
    return labels(*this, false);
}

QString TriageResult::zusammenfassung(Fassung fassung) const
{
    const QStringList an = labels(*this, true, fassung);
    const QStringList aus = labels(*this, false, fassung);
    // The dash stands for "no area" and is the one alternative to labels that the pattern in
    // labelListe accepts.
    const QString aktualisiert = an.isEmpty() ? u"—"_s : an.join(u", "_s);
    QString zeile = aus.isEmpty() ? wirkungszeile(fassung, triageKontext, nurAktualisiert).arg(aktualisiert)
                                  : wirkungszeile(fassung, triageKontext, mitUebersprungenen).arg(aktualisiert, aus.join(u", "_s));
    if (!begruendung.isEmpty())
        zeile += u" — "_s + begruendung;
    return zeile;
}

std::optional<TriageResult> TriageResult::ausZusammenfassung(const QString& gespeichert)
{
    // Compiled once, at the first call. It must match the whole text, and the dot also matches
    // line breaks, so a reason of several lines is read in full.
    static const QRegularExpression zeile(QRegularExpression::anchoredPattern(
                                              u"Aktualisiert: "_s + labelListe() + u"(?: · Übersprungen: "_s + labelListe()
                                              + u")?(?: — (.*))?"_s),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch treffer = zeile.match(gespeichert);
    if (!treffer.hasMatch())
        return std::nullopt;
    TriageResult t;
    // A fresh result starts with status, summary and topics set; without clearing them, a line
    // that lists only "Risiken" would come back with four areas.
    for (const Bereich& b : bereiche)
        t.*b.flag = false;
    const QStringList an = treffer.captured(1).split(u", "_s);
    // Compares whole list entries, so a lone dash sets no flag.
    for (const Bereich& b : bereiche)
        if (an.contains(QString::fromUtf8(b.label)))
            t.*b.flag = true;
    t.begruendung = treffer.captured(3);
    // A line that lists an area twice or leaves one out was not written from these flags.
    if (t.zusammenfassung() != gespeichert)
        return std::nullopt;
    return t;
}

bool fromJson(const JsonValue& v, TriageResult& out)
{
    JsonRecord r(v);
    // Only a value that is no object fails, and it leaves the output untouched.
    if (!r.isObject())
        return false;
    r.read("begruendung", out.begruendung);
    r.read("status", out.status);
    r.read("summary", out.summary);
    r.read("struktur", out.struktur);
    r.read("governance", out.governance);
    r.read("beteiligte", out.beteiligte);
    r.read("raci", out.raci);
    r.read("milestones", out.milestones);
    r.read("risiken", out.risiken);
    r.read("topics_schritte", out.topicsSchritte);
    return true;
}

} // namespace kx
