/*
 * Supplies the fixed sections and rows of the planning sidebar and the mapping between each area
 * and its text id. The constructor lays out the sections as lists of those ids; when the view asks
 * for a row, zeilenDaten turns the id back into the enum value and takes label and symbol from it.
 * The ids written in the constructor therefore have to equal what rawValue returns.
 */
#include "ui/main/PlanungModell.h"

#include "ui/kit/Kit.h"

#include <array>

namespace kx {

namespace {

// The search table of planungBereichFromRaw. A value that is missing here is not found again from
// its text, even if rawValue knows it.
constexpr std::array alle{PlanungBereich::auslastung, PlanungBereich::reporting, PlanungBereich::auswertung,
                          PlanungBereich::zeiten,     PlanungBereich::pool,      PlanungBereich::notizen,
                          PlanungBereich::teams,      PlanungBereich::prozesse,  PlanungBereich::hilfe};

} // namespace

// These texts are row ids and stay untranslated, while label gives the text to show: pool has the
// id "pool" and reads "Arbeitspool". The switch has no default, so a compiler can warn about an
// enumerator without a case.
QString rawValue(PlanungBereich b)
{
    switch (b) {
    case PlanungBereich::auslastung: return QStringLiteral("auslastung");
    case PlanungBereich::reporting: return QStringLiteral("reporting");
    case PlanungBereich::auswertung: return QStringLiteral("auswertung");
    case PlanungBereich::zeiten: return QStringLiteral("zeiten");
    case PlanungBereich::pool: return QStringLiteral("pool");
    case PlanungBereich::notizen: return QStringLiteral("notizen");
    case PlanungBereich::teams: return QStringLiteral("teams");
    case PlanungBereich::prozesse: return QStringLiteral("prozesse");
    case PlanungBereich::hilfe: return QStringLiteral("hilfe");
    }
    return {};
}

std::optional<PlanungBereich> planungBereichFromRaw(const QString& raw)
{
    // The comparison is case-sensitive: "pool" matches at the fifth entry, "Pool" runs through the
    // table and gives none.
    for (PlanungBereich b : alle)
        if (rawValue(b) == raw)
            return b;
    return std::nullopt;
}

QString PlanungModell::label(PlanungBereich b)
{
    switch (b) {
    case PlanungBereich::auslastung: return tr("Auslastung");
    case PlanungBereich::reporting: return tr("Reporting & Forecast");
    case PlanungBereich::auswertung: return tr("Auswertung");
    case PlanungBereich::zeiten: return tr("Zeitnachweis");
    case PlanungBereich::pool: return tr("Arbeitspool");
    case PlanungBereich::notizen: return tr("Notizen");
    case PlanungBereich::teams: return tr("Teams");
    case PlanungBereich::prozesse: return tr("Prozessvorlagen");
    case PlanungBereich::hilfe: return tr("Hilfe & Version");
    }
    return {};
}

QString PlanungModell::symbol(PlanungBereich b)
{
    switch (b) {
    case PlanungBereich::auslastung: return QStringLiteral("chart.bar.doc.horizontal");
    case PlanungBereich::reporting: return QStringLiteral("chart.pie");
    case PlanungBereich::auswertung: return QStringLiteral("chart.bar.xaxis");
    case PlanungBereich::zeiten: return QStringLiteral("calendar.badge.clock");
    case PlanungBereich::pool: return QStringLiteral("tray.full");
    case PlanungBereich::notizen: return QStringLiteral("note.text");
    case PlanungBereich::teams: return QStringLiteral("person.3");
    case PlanungBereich::prozesse: return QStringLiteral("square.on.square");
    case PlanungBereich::hilfe: return QStringLiteral("questionmark.circle");
    }
    return {};
}

PlanungModell::PlanungModell(QObject* parent)
    : SidebarModel(parent)
{
    // The section titles are translated once, here; the row labels are translated anew on each
    // data call.
    setzeGruppen({
        {QStringLiteral("ressourcen"), tr("Ressourcen"), {"auslastung", "reporting", "auswertung", "zeiten", "pool"}},
        {QStringLiteral("eingang"), tr("Eingang"), {"notizen"}},
        {QStringLiteral("organisation"), tr("Organisation"), {"teams", "prozesse"}},
        {QStringLiteral("hilfe"), tr("Hilfe"), {"hilfe"}},
    });
}

QVariant PlanungModell::zeilenDaten(const QString& id, int role) const
{
    const auto b = planungBereichFromRaw(id);
    // An id that names no area yields an invalid variant for every role, so its row would stay
    // blank.
    if (!b)
        return {};
    switch (role) {
    case Qt::DisplayRole: return label(*b);
    case SymbolRolle: return symbol(*b);
    case SymbolFarbeRolle: return int(Kit::Role::accent);
    default: return {};
    }
}

} // namespace kx
