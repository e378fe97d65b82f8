/*
 * Files a finished report draft in a project as a Markdown document and records that in the
 * history. ablegen() takes its file name and effect lines from the same helpers that feed the
 * preview, so what was announced is what gets stored. verlaufAnzeige() matches stored German texts
 * against the patterns used for writing them.
 */
#include "rules/StatusberichtAblage.h"

#include "base/DateText.h"
#include "base/GespeicherteZeilen.h"
#include "base/Wirkungszeile.h"

namespace kx::StatusberichtAblage {

namespace {

constexpr const char* ablageKontext = "StatusberichtAblage";

const char* const dokumentZeile = QT_TRANSLATE_NOOP("StatusberichtAblage", "Bericht wird als Projektdokument „%1“ abgelegt");
const char* const abschlussZeile = QT_TRANSLATE_NOOP("StatusberichtAblage", "Abschluss wird im Projektverlauf vermerkt");
// The history entry's name and trigger (period and audience).
const char* const berichtName = QT_TRANSLATE_NOOP("StatusberichtAblage", "Statusbericht");
// The count is the period length: 7 days are stored as "7 Tage · intern".
const char* const internAusloeser = QT_TRANSLATE_N_NOOP("StatusberichtAblage", "%n Tage · intern");
const char* const externAusloeser = QT_TRANSLATE_N_NOOP("StatusberichtAblage", "%n Tage · extern");

} // namespace

// Depends only on audience and day, so two reports for the same audience on one day share a name
// and differ by document id.
QString dateiname(bool intern, const Date& jetzt)
{
    return QStringLiteral("statusbericht-") + (intern ? QStringLiteral("intern") : QStringLiteral("extern")) + u'-'
        + DateText::isoDay(jetzt) + QStringLiteral(".md");
}

QStringList wirkung(bool intern, const Date& jetzt, Fassung fassung)
{
    return {wirkungszeile(fassung, ablageKontext, dokumentZeile).arg(dateiname(intern, jetzt)), wirkungszeile(fassung, ablageKontext, abschlussZeile)};
}

std::optional<QString> verlaufAnzeige(const QString& gespeichert)
{
    // Needs each pattern that ablegen() writes, or the text can't be shown in another language.
    static const GespeicherteZeilen zeilen(ablageKontext, {dokumentZeile, abschlussZeile, berichtName, internAusloeser, externAusloeser});
    return zeilen.uebersetzt(gespeichert);
}

bool ablegen(Project& projekt, const QString& entwurf, const Statusbericht::Umfang& umfang, const Date& jetzt)
{
    // Trimming happens before anything is touched, so a blank draft leaves the project as it was.
    // It also removes the line break at the report's end.
    const QString text = entwurf.trimmed();
    if (text.isEmpty())
        return false;
    const QByteArray bytes = text.toUtf8();
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = dateiname(umfang.intern, jetzt);
    d.text = text;
    d.addedAt = jetzt;
    d.dateiBase64 = bytes.toBase64();
    d.mimeTyp = QStringLiteral("text/markdown");
    // Size in UTF-8 bytes, not characters: "ü" counts as 2.
    d.groesse = bytes.size();
    d.art = DokumentArt::anhang;
    d.fassung = 1;
    projekt.dokumente.push_back(std::move(d));

    FlowLauf lauf;
    lauf.id = QUuid::createUuid();
    // A fresh id, as no stored flow stands behind this entry.
    lauf.flowId = QUuid::createUuid();
    lauf.flowName = wirkungszeile(Fassung::verlauf, ablageKontext, berichtName);
    lauf.zeit = jetzt;
    lauf.ausloeser = wirkungszeile(Fassung::verlauf, ablageKontext, umfang.intern ? internAusloeser : externAusloeser, int(umfang.tage));
    // Uses the history form whatever the interface language, which keeps the lines recognisable.
    lauf.ergebnis = wirkung(umfang.intern, jetzt, Fassung::verlauf).join(QStringLiteral(" · "));
    lauf.alsVorschlag = false;
    projekt.flowLaeufe.insert(projekt.flowLaeufe.begin(), std::move(lauf));
    return true;
}

} // namespace kx::StatusberichtAblage
