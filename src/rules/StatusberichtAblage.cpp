#include "rules/StatusberichtAblage.h"

#include "base/DateText.h"
#include "base/Wirkungszeile.h"

namespace kx::StatusberichtAblage {

QString dateiname(bool intern, const Date& jetzt)
{
    return QStringLiteral("statusbericht-") + (intern ? QStringLiteral("intern") : QStringLiteral("extern")) + u'-'
        + DateText::isoDay(jetzt) + QStringLiteral(".md");
}

QStringList wirkung(bool intern, const Date& jetzt, Fassung fassung)
{
    return {wirkungszeile(fassung, "StatusberichtAblage", QT_TRANSLATE_NOOP("StatusberichtAblage", "Bericht wird als Projektdokument „%1“ abgelegt"))
                .arg(dateiname(intern, jetzt)),
            wirkungszeile(fassung, "StatusberichtAblage", QT_TRANSLATE_NOOP("StatusberichtAblage", "Abschluss wird im Projektverlauf vermerkt"))};
}

bool ablegen(Project& projekt, const QString& entwurf, const Statusbericht::Umfang& umfang, const Date& jetzt)
{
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
    d.groesse = bytes.size();
    d.art = DokumentArt::anhang;
    d.fassung = 1;
    projekt.dokumente.push_back(std::move(d));

    FlowLauf lauf;
    lauf.id = QUuid::createUuid();
    lauf.flowId = QUuid::createUuid();
    lauf.flowName = QStringLiteral("Statusbericht");
    lauf.zeit = jetzt;
    lauf.ausloeser = QString::number(umfang.tage) + QStringLiteral(" Tage · ")
        + (umfang.intern ? QStringLiteral("intern") : QStringLiteral("extern"));
    lauf.ergebnis = wirkung(umfang.intern, jetzt, Fassung::verlauf).join(QStringLiteral(" · "));
    lauf.alsVorschlag = false;
    projekt.flowLaeufe.insert(projekt.flowLaeufe.begin(), std::move(lauf));
    return true;
}

} // namespace kx::StatusberichtAblage
