/*
 * Invents a small project around the current day, lets Zeitleiste compute the layout and
 * GanttZeichnung paint it into an image. The helpers only fill in the data types; rendern() does
 * the calculating, sizing and painting, and runAndExit() passes its result on to be written. Every
 * date is an offset from now, so the entries keep their place relative to today whenever the probe
 * runs.
 */
#include "selftest/TimelineDiagnostic.h"

#include "base/Clock.h"
#include "planning/Kalendertag.h"
#include "planning/Zeitleiste.h"
#include "selftest/Probenbild.h"
#include "ui/timeline/GanttZeichnung.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace kx::TimelineDiagnostic {

namespace {

// Image pixels per logical unit. The two values below are logical units: the margin on each side
// and extra room under the chart.
constexpr qreal scale = 2.0;
constexpr int margin = 16;
constexpr double untenFrei = 4;

// Negative values lie in the past: -12 is twelve days ago.
Date um(const QDateTime& jetzt, int tage)
{
    return Date::fromDateTime(jetzt.addDays(tage));
}

// Only fristDatum is set, so the deadline exists as a date without a text form. An owner of
// nullopt is an item nobody has taken on.
Todo todo(const QString& aufgabe, std::optional<QString> owner, Date frist, bool done)
{
    return {.id = QUuid::createUuid(), .aufgabe = aufgabe, .owner = std::move(owner), .frist = std::nullopt,
            .fristDatum = frist, .zeitmarke = std::nullopt, .done = done};
}

Session meeting(const QString& id, const QString& titel, Date start, double dauer, std::vector<Todo> todos)
{
    Session s;
    s.id = id;
    s.title = titel;
    s.createdAt = start;
    s.status = SessionStatus::analyzed;
    s.duration = dauer;
    // The to-dos live inside the optional analysis, which must exist before they are assigned.
    s.analysis = Analysis{};
    s.analysis->todos = std::move(todos);
    return s;
}

ProjektAufgabe aufgabe(const QString& titel, ProjektAufgabe::Art art, ProjektAufgabe::Status status, qint64 fortschritt,
                       Date faellig, const QString& verantwortlich, Date jetzt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    a.fortschritt = fortschritt;
    a.faellig = faellig;
    a.verantwortlich = verantwortlich;
    a.quelle = QStringLiteral("manuell");
    a.createdAt = jetzt;
    return a;
}

} // namespace

std::optional<QImage> rendern()
{
    // Read once, so all offsets start from the same instant even if midnight passes during the
    // run.
    const QDateTime jetzt = Clock::now();
    const QString erste = QStringLiteral("Jana");
    const QString zweite = QStringLiteral("Malte");
    const QString dritte = QStringLiteral("Selin");
    // The items cover different states: open and due, done, open but four days overdue, and open
    // without an owner.
    const std::vector<Session> meetings{
        meeting(QStringLiteral("m1"), QStringLiteral("Kickoff"), um(jetzt, -12), 3600,
                {todo(QStringLiteral("Fachkonzept finalisieren"), erste, um(jetzt, 5), false),
                 todo(QStringLiteral("Testkonzept abstimmen"), zweite, um(jetzt, -2), true)}),
        meeting(QStringLiteral("m2"), QStringLiteral("Status-Meeting"), um(jetzt, -5), 1800,
                {todo(QStringLiteral("Migrationsplan vorbereiten"), dritte, um(jetzt, -4), false),
                 todo(QStringLiteral("Go-Live-Plan verabschieden"), std::nullopt, um(jetzt, 16), false)}),
    };
    const Date jetztDatum = Date::fromDateTime(jetzt);
    using Art = ProjektAufgabe::Art;
    using Status = ProjektAufgabe::Status;
    const std::vector<ProjektAufgabe> aufgaben{
        aufgabe(QStringLiteral("Meilenstein: Konzept-Abnahme"), Art::milestone, Status::geplant, 0, um(jetzt, 8), QString(),
                jetztDatum),
        aufgabe(QStringLiteral("Meilenstein: Kickoff erfolgt"), Art::milestone, Status::abgenommen, 0, um(jetzt, -6),
                QString(), jetztDatum),
        aufgabe(QStringLiteral("Projektaufgabe: Umgebung aufsetzen"), Art::task, Status::inBearbeitung, 40, um(jetzt, 10),
                dritte, jetztDatum),
    };
    // Points into meetings, which is const and lives to the end of the function, so the addresses
    // stay valid while the chart is computed and painted.
    const std::vector<const Session*> zeiger{&meetings[0], &meetings[1]};
    const Zeitleiste z = Zeitleiste::berechnen(zeiger, aufgaben, {}, Kalendertag::von(jetztDatum));

    const QSizeF inhalt(z.breite(), z.hoehe() + untenFrei);
    // Adds the margin on both sides. Content of 800 × 300 gives 832 × 332 logical units and an
    // image of 1664 × 664 pixels.
    const QSize groesse = (inhalt + QSizeF(2 * margin, 2 * margin)).toSize();
    // An empty layout or a failed image allocation gives nullopt instead of a picture.
    if (groesse.isEmpty())
        return std::nullopt;
    QImage bild(groesse * scale, QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull())
        return std::nullopt;
    // Must come before the painter starts: from here on coordinates are logical, so the shift by
    // 16 below moves 32 pixels. Without it the chart would be drawn at half the intended size in
    // the upper left.
    bild.setDevicePixelRatio(scale);
    // A new QImage has undefined content, so the margins need filling too.
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.translate(margin, margin);
    const GanttZeichnung zeichnung(Probenbild::hell(), QApplication::font(), scale);
    zeichnung.malen(p, z, QRectF(QPointF(0, 0), inhalt), false);
    // Detaches the painter before the image is handed to the return value, as p itself lives until
    // the function ends.
    p.end();
    return bild;
}

void runAndExit(const QString& pfad)
{
    // Must exist before rendern() runs, which asks QApplication for its font.
    const Probenbild::Anwendung anwendung;
    Probenbild::schreibenUndBeenden(QStringLiteral("timelinetest"), rendern(), pfad);
}

} // namespace kx::TimelineDiagnostic
