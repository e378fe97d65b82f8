/*
 * Keeps the time accounts of the microphone track. Muting opens a span, and a pause, an unmute or
 * the end closes it into offeneStilleSek, which is handed out once and reset. The static helpers
 * turn seconds into frames, cut pauses out of a stream and write the silence.
 */
#include "meetings/AufnahmeZeitachse.h"

#include "meetings/AudioDatei.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kx {

void AufnahmeZeitachse::spanneSchliessen(const QDateTime& jetzt)
{
    if (!stummSeit)
        return;
    // A clock set back gives an empty span, never a negative one.
    offeneStilleSek += std::max(0.0, double(stummSeit->msecsTo(jetzt)) / 1000.0);
    stummSeit.reset();
}

double AufnahmeZeitachse::stilleAusgeben()
{
    const double owed = offeneStilleSek;
    offeneStilleSek = 0.0;
    return owed;
}

double AufnahmeZeitachse::setzeStumm(bool an, const QDateTime& jetzt)
{
    if (an == stumm)
        return 0.0;
    stumm = an;
    if (an) {
        // Muting during a pause opens no span; setzePause() opens it when the pause ends.
        if (!pausiert)
            stummSeit = jetzt;
        return 0.0;
    }
    spanneSchliessen(jetzt);
    return stilleAusgeben();
}

void AufnahmeZeitachse::setzePause(bool an, const QDateTime& jetzt)
{
    if (an == pausiert)
        return;
    pausiert = an;
    // Muted at 10 s, paused at 15 s, resumed at 20 s and unmuted at 22 s, the track owes 5 + 2 = 7
    // s.
    if (an)
        spanneSchliessen(jetzt);
    else if (stumm)
        stummSeit = jetzt;
}

double AufnahmeZeitachse::abschluss(const QDateTime& jetzt)
{
    spanneSchliessen(jetzt);
    return stilleAusgeben();
}

double AufnahmeZeitachse::einsatz(double seitBeginnSek, double alterSek, double pausiertSek)
{
    return seitBeginnSek - alterSek - pausiertSek;
}

std::vector<AufnahmeZeitachse::Lauf> AufnahmeZeitachse::ausserhalb(qint64 von, qint64 bis, double ersterSek, int rate,
                                                                  const std::vector<Spanne>& pausen)
{
    // The first frame at or after a time, within [von, bis].
    const auto index = [&](double sek) {
        const double i = std::ceil((sek - ersterSek) * rate);
        // Compared as doubles before the conversion, so an infinite pause end becomes `bis` and is
        // never cast to an integer.
        return i <= double(von) ? von : i >= double(bis) ? bis : qint64(i);
    };
    std::vector<Lauf> laeufe;
    if (von < bis)
        laeufe.emplace_back(von, bis);
    for (const Spanne& pause : pausen) {
        const qint64 a = index(pause.von);
        const qint64 b = index(pause.bis);
        if (a >= b)
            continue;
        // Each pause cuts the runs left by the earlier ones, so pauses may overlap or come
        // unordered. At rate 100 with ersterSek 0, a pause from 0.5 to 1.0 s splits [0, 200) into
        // [0, 50) and [100, 200).
        std::vector<Lauf> rest;
        for (const Lauf& lauf : laeufe) {
            if (lauf.first < a)
                rest.emplace_back(lauf.first, std::min(lauf.second, a));
            if (lauf.second > b)
                rest.emplace_back(std::max(lauf.first, b), lauf.second);
        }
        laeufe = std::move(rest);
    }
    return laeufe;
}

qint64 AufnahmeZeitachse::frames(double sekunden, double rate)
{
    // The negated comparisons also turn NaN into 0.
    if (!(sekunden > 0.0) || !(rate > 0.0))
        return 0;
    return qint64(std::floor(sekunden * rate));
}

qint64 AufnahmeZeitachse::schreibeStille(AudioDatei& datei, qint64 frames)
{
    constexpr qint64 block = 4096;
    if (frames < 1 || datei.kanaele() < 1)
        return 0;
    const std::vector<float> stille(std::size_t(block * datei.kanaele()), 0.0f);
    qint64 geschrieben = 0;
    while (geschrieben < frames) {
        const qint64 stueck = std::min(block, frames - geschrieben);
        if (!datei.schreibe(stille.data(), stueck))
            break;
        geschrieben += stueck;
    }
    return geschrieben;
}

} // namespace kx
