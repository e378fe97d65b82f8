/*
 * Checks that messages given to a Fortschritt's melder, even on another thread, reach the callback
 * in order until the job or its receiver ends, and that error numbers get German texts. Delivery
 * is queued, so the callback runs only once qWait lets this thread handle events.
 */
#include "base/Fortschritt.h"
#include "base/SystemFehler.h"
#include <QTest>

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <thread>

namespace kx {
namespace {

TEST(Fortschritt, MeldungenKommenInReihenfolgeUndNachDemEndeNichtMehr)
{
    QObject empfaenger;
    QStringList gezeigt;
    Fortschritt job(&empfaenger, [&](const QString& t) { gezeigt.append(t); });
    const Fortschritt::Melder melder = job.melder();
    // Joined before the wait, so both messages are already queued when events are first handled.
    std::thread([&] {
        melder(QStringLiteral("eins"));
        melder(QStringLiteral("zwei"));
    }).join();
    QTest::qWait(20);
    EXPECT_EQ(gezeigt, (QStringList{QStringLiteral("eins"), QStringLiteral("zwei")}));

    // Queued before the end, delivered after it: dropped.
    melder(QStringLiteral("spät"));
    job.beenden();
    // Appended directly, not through the job: a late message that got through would stand after it
    // and fail the check on the last entry.
    gezeigt.append(QStringLiteral("Fehler"));
    QTest::qWait(20);
    EXPECT_EQ(gezeigt.last(), QStringLiteral("Fehler"));
    EXPECT_FALSE(job.offen());
}

TEST(Fortschritt, NachDemEndeDesEmpfaengersOderDesJobsBleibtEineMeldungFolgenlos)
{
    // Outlives both jobs, so that a stray callback could still be counted.
    int gezeigt = 0;
    Fortschritt::Melder ohneEmpfaenger;
    Fortschritt::Melder ohneJob;
    {
        auto empfaenger = std::make_unique<QObject>();
        Fortschritt job(empfaenger.get(), [&](const QString&) { ++gezeigt; });
        ohneEmpfaenger = job.melder();
        ohneEmpfaenger(QStringLiteral("a"));
        // The message is still queued here, and the job outlives its receiver.
        empfaenger.reset();
        QTest::qWait(20);
        QObject zweiter;
        Fortschritt job2(&zweiter, [&](const QString&) { ++gezeigt; });
        ohneJob = job2.melder();
    }
    ohneJob(QStringLiteral("b"));
    QTest::qWait(20);
    EXPECT_EQ(gezeigt, 0);
}

TEST(SystemFehler, DeutscheGruendeStattDerEnglischenTexte)
{
    EXPECT_EQ(systemFehlerText(ENOSPC), QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger"));
    EXPECT_EQ(systemFehlerText(ECONNREFUSED), QStringLiteral("Verbindung abgelehnt"));
    EXPECT_EQ(systemFehlerText(EFBIG), QStringLiteral("Die Datei ist zu groß"));
    // A number with no text of its own is named in the result.
    EXPECT_EQ(systemFehlerText(9999), QStringLiteral("Systemfehler 9999"));
}

} // namespace
} // namespace kx
