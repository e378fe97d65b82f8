/*
 * Composes the plain text of a reminder from the stored project and participant status, and reads
 * from a project's rules after how many silent working days one is due. The two parts are
 * independent: text uses only the object's own copies, stilleSchwelle only its argument.
 */
#include "ui/steering/NachfassEntwurf.h"

#include "base/DateText.h"

#include <QStringList>

#include <cmath>

namespace kx {

QString NachfassEntwurf::text() const
{
    const QString& name = status.beteiligter.name;
    QStringList zeilen{QStringLiteral("Hallo ") + name + u',', QString(),
                       QStringLiteral("kurze Rückfrage zum Projekt „") + projekt.name
                           + QStringLiteral("“ — zu diesen Punkten fehlt uns ein aktueller Stand:"),
                       QString()};
    const DateText datum;
    for (const ProjektAufgabe& a : status.gebuchteTasks) {
        QString zeile = QStringLiteral("• ") + a.titel;
        if (a.faellig)
            zeile += QStringLiteral(" (Frist: ") + datum.abbreviatedDate(*a.faellig) + u')';
        zeilen << zeile;
    }
    zeilen << QString();
    // Tests for a value, not for zero: 0 days still prints the sentence with the number.
    if (status.stillSeitAT)
        zeilen << QStringLiteral("Die letzte Rückmeldung liegt ") + QString::number(*status.stillSeitAT)
                      + QStringLiteral(" Arbeitstage zurück.");
    else
        zeilen << QStringLiteral("Zu diesen Punkten haben wir bisher keine Rückmeldung erhalten.");
    zeilen << QStringLiteral("Ein kurzer Zwischenstand je Punkt (Status, Resteinschätzung, Blocker) reicht völlig.") << QString()
           << QStringLiteral("Danke und viele Grüße");
    return zeilen.join(u'\n');
}

qint64 NachfassEntwurf::stilleSchwelle(const Project& projekt)
{
    constexpr qint64 standard = 5;
    const auto regel = std::ranges::find_if(projekt.flows, [](const Flow& f) {
        return f.aktiv && f.trigger == Flow::Trigger::externStill;
    });
    // Only the first matching rule counts. If it has no threshold, the default applies even when a
    // later active rule has one.
    if (regel == projekt.flows.end() || !regel->schwelle)
        return standard;
    // Cuts toward zero, so 7.9 becomes 7 and -0.5 becomes 0.
    const double wert = std::trunc(*regel->schwelle);
    // 2^63 itself does not fit; every double below it does.
    if (!std::isfinite(wert) || wert < -0x1p63 || wert >= 0x1p63)
        return standard;
    // Converting NaN or an out-of-range double to qint64 is undefined, hence the test before this
    // cast.
    return qint64(wert);
}

} // namespace kx
