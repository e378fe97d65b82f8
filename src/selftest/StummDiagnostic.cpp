/*
 * Plays fixed mute and pause sequences through a fresh AufnahmeZeitachse per section and compares
 * the seconds of silence it returns with values worked out by hand. A last section writes silence
 * to a temporary audio file, reads it back and checks length and level. All sections add to one
 * SelbsttestBericht, from whose failures run() derives the exit code.
 */
#include "selftest/StummDiagnostic.h"

#include "base/ZahlText.h"
#include "meetings/AudioDatei.h"
#include "meetings/AufnahmeZeitachse.h"
#include "selftest/SelbsttestBericht.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kx::StummDiagnostic {

namespace {

// A fixed instant in UTC, so results depend neither on the clock nor on the time zone.
const QDateTime referenz = QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC);

QDateTime t(int sekunden)
{
    return referenz.addSecs(sekunden);
}

// Seconds are doubles, so equality means less than a millisecond apart.
bool ungefaehr(double wert, double soll)
{
    return std::fabs(wert - soll) < 0.001;
}

void stummschaltung(SelbsttestBericht& b)
{
    b.zeile(QStringLiteral("Stummschaltung:"));
    AufnahmeZeitachse z;
    b.pruefe(QStringLiteral("startet hörend"), z.stumm, false);
    z.setzeStumm(true, t(10));
    b.pruefe(QStringLiteral("jetzt stumm"), z.stumm, true);
    // Switching mute off returns the silence owed to the track, here 25 - 10 = 15, and settles it:
    // nothing may stay open afterwards.
    b.pruefe(QStringLiteral("15 s Stille nachzutragen"), ungefaehr(z.setzeStumm(false, t(25)), 15), true);
    b.pruefe(QStringLiteral("nichts mehr offen"), ungefaehr(z.offeneStilleSek, 0), true);
    z.setzeStumm(true, t(30));
    // Muting while already muted must not restart the span. It began at 30 and ends at 40, so 10 s
    // are owed; a restart at 35 would give 5.
    const double zweites = z.setzeStumm(true, t(35));
    b.pruefe(QStringLiteral("zweites Einschalten wirkungslos"), ungefaehr(zweites, 0) && z.stummSeit == t(30), true);
    b.pruefe(QStringLiteral("und immer noch ab 30 gerechnet"), ungefaehr(z.setzeStumm(false, t(40)), 10), true);
}

void pause(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Pause:"));
    AufnahmeZeitachse z;
    z.setzePause(true, t(10));
    b.pruefe(QStringLiteral("jetzt pausiert"), z.pausiert, true);
    // The 60 s of pause must not turn up as silence when the recording is closed at 80.
    z.setzePause(false, t(70));
    b.pruefe(QStringLiteral("Pause erzeugt KEINE Stille"), ungefaehr(z.abschluss(t(80)), 0), true);
}

void stummUeberPause(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Stumm über eine Pause hinweg:"));
    AufnahmeZeitachse z;
    z.setzeStumm(true, t(10));
    z.setzePause(true, t(20));
    z.setzePause(false, t(200));
    // Only the muted time outside the pause counts: 10 to 20 and 200 to 205. Plain subtraction,
    // 205 - 10, would give the 195 ruled out below.
    const double owed = z.setzeStumm(false, t(205));
    b.pruefe(QStringLiteral("10 + 5 = 15 s, Pause nicht mitgezählt"), ungefaehr(owed, 15), true);
    b.pruefe(QStringLiteral("und eben NICHT 195 s"), ungefaehr(owed, 195), false);
}

void stoppBeiStumm(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Stopp bei laufender Stummschaltung:"));
    AufnahmeZeitachse z;
    z.setzeStumm(true, t(50));
    // Closing while muted settles the open span, 62 - 50 = 12. The second call, at 70, must not
    // count it again.
    b.pruefe(QStringLiteral("Abschluss trägt die offene Spanne nach"), ungefaehr(z.abschluss(t(62)), 12), true);
    b.pruefe(QStringLiteral("und zweimal abschließen liefert nichts nach"), z.abschluss(t(70)) < 0.001, true);
}

void frames(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Frames:"));
    // Frames are seconds times rate, 1.5 × 16000 = 24000; a negative duration or a zero rate gives
    // 0 rather than a negative count.
    b.pruefe(QStringLiteral("16 kHz, 1,5 s → 24000"), AufnahmeZeitachse::frames(1.5, 16000) == 24000, true);
    b.pruefe(QStringLiteral("negative Dauer → 0"), AufnahmeZeitachse::frames(-2.0, 16000) == 0, true);
    b.pruefe(QStringLiteral("Rate 0 → 0"), AufnahmeZeitachse::frames(3.0, 0) == 0, true);
    // 0.99999 s at 16 kHz are 15999.84 frames.
    b.pruefe(QStringLiteral("wird abgerundet"), AufnahmeZeitachse::frames(0.99999, 16000) == 15999, true);
}

void spurlaengen(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Spurlängen nach einem realistischen Verlauf:"));
    AufnahmeZeitachse z;
    z.setzeStumm(true, t(30));
    const double beiAus = z.setzeStumm(false, t(45));
    z.setzePause(true, t(60));
    z.setzePause(false, t(120));
    // 15 s from the mute plus whatever closing still owes, which should be 0. Adding both lets
    // wrongly booked pause time show up in the comparison.
    const double stille = beiAus + z.abschluss(t(140));
    // Of 140 s, 60 are paused, which leaves 80 for the system track. The microphone also lacks the
    // 15 muted seconds, hence 65.
    const double mic = 65.0;
    const double system = 80.0;
    b.zeile(QStringLiteral("   mic ") + ZahlText::dateiGenau(mic) + QStringLiteral(" s + Stille ")
            + ZahlText::dateiGenau(stille) + QStringLiteral(" s = ") + ZahlText::dateiGenau(mic + stille)
            + QStringLiteral(" s · system ") + ZahlText::dateiGenau(system) + QStringLiteral(" s"));
    b.pruefe(QStringLiteral("Mikrofonspur so lang wie Systemspur"), ungefaehr(mic + stille, system), true);
}

// False when the test file cannot be created (the fixture failure).
bool stilleInDatei(SelbsttestBericht& b)
{
    // The random name keeps parallel runs from writing to the same file.
    const QString pfad = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("stummtest-")
                                       + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                       + QStringLiteral(".caf"));
    {
        // The writer lives only in this block, so it is destroyed before the same path is opened
        // for reading.
        std::unique_ptr<AudioDatei> datei = AudioDatei::schreiben(pfad, AudioDatei::Art::cafFloat, 16000, 1);
        if (!datei)
            return false;
        b.abschnitt(QStringLiteral("Stille landet in der Datei:"));
        b.pruefe(QStringLiteral("24000 Frames geschrieben"), AufnahmeZeitachse::schreibeStille(*datei, 24000) == 24000,
                 true);
        b.pruefe(QStringLiteral("Datei ist 24000 Frames lang"), datei->laenge() == 24000, true);
        // Appends behind the first block: 24000 + 10001 = 34001, the length the read below relies
        // on.
        b.pruefe(QStringLiteral("weitere 10001 Frames angehaengt"),
                 AufnahmeZeitachse::schreibeStille(*datei, 10001) == 10001, true);
        b.pruefe(QStringLiteral("Datei jetzt 34001 Frames"), datei->laenge() == 34001, true);
        b.pruefe(QStringLiteral("0 Frames schreiben tut nichts"), AufnahmeZeitachse::schreibeStille(*datei, 0) == 0,
                 true);
        b.pruefe(QStringLiteral("Laenge unveraendert"), datei->laenge() == 34001, true);
    }
    std::unique_ptr<AudioDatei> lesen = AudioDatei::lesen(pfad);
    // Samples of all channels lie side by side, so the buffer needs frames times channels. The
    // fallback to 1 covers a file that did not open.
    std::vector<float> puffer(34001 * std::size_t(lesen ? std::max(1, lesen->kanaele()) : 1));
    const qint64 gelesen = lesen ? lesen->lese(puffer.data(), 34001) : -1;
    if (gelesen < 0) {
        // Recorded as a failed check, yet the function returns true: false is reserved for a file
        // that could not be created.
        b.pruefe(QStringLiteral("Testdatei wieder lesbar"), false, true);
        return true;
    }
    float peak = 0.0f;
    // Steps by the channel count and looks at the first channel, which in this mono file is every
    // sample.
    for (qint64 i = 0; i < gelesen; ++i)
        peak = std::max(peak, std::fabs(puffer[std::size_t(i * lesen->kanaele())]));
    b.pruefe(QStringLiteral("und ist tatsaechlich still (Pegel 0)"), peak == 0.0f, true);
    return true;
}

} // namespace

int run(std::ostream& out)
{
    SelbsttestBericht b(QStringLiteral("Stumm/Pause"), out);
    stummschaltung(b);
    pause(b);
    stummUeberPause(b);
    stoppBeiStumm(b);
    frames(b);
    spurlaengen(b);
    // A missing test file ends the run with its own result, apart from failed checks.
    if (!stilleInDatei(b))
        return b.vorbereitungFehlgeschlagen(QStringLiteral("Testdatei nicht anlegbar"));
    if (b.fehler().isEmpty()) {
        b.zeile(QStringLiteral("\n✓ Stumm und Pause: Spuren bleiben ausgerichtet."));
        return 0;
    }
    // Reached only with failures recorded; this is the report's abschluss, not the timeline's.
    return b.abschluss(QString());
}

void runAndExit()
{
    SelbsttestBericht::runAndExit(&run);
}

} // namespace kx::StummDiagnostic
