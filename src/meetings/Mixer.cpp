#include "meetings/Mixer.h"

#include "base/SafePath.h"
#include "base/SystemFehler.h"
#include "meetings/AudioDatei.h"
#include "meetings/AudioModul.h"
#include "meetings/MeetingFehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace kx::Mixer {

namespace {

struct Konvertiert {
    QString pfad;
    float peak = 0.0f;
};

// Removes the mix's own temporary folder on every way out.
struct TempOrdner {
    QString pfad;
    ~TempOrdner() { QDir(pfad).removeRecursively(); }
};

// Resamples one mono stream into the converted file and tracks its peak.
class Wandler {
public:
    Wandler(AudioModul::Wandler& soxr, AudioDatei& ziel) : m_soxr(soxr), m_ziel(ziel), m_aus(std::size_t(blockFrames)) {}

    // Feeds the samples (none to flush); false when soxr reports an error.
    [[nodiscard]] bool speisen(const float* mono, std::size_t frames)
    {
        const bool flush = mono == nullptr;
        for (;;) {
            std::size_t genommen = 0;
            std::size_t erzeugt = 0;
            if (!m_soxr.verarbeiten(mono, frames, &genommen, m_aus.data(), m_aus.size(), &erzeugt))
                return false;
            for (std::size_t i = 0; i < erzeugt; ++i)
                m_peak = std::max(m_peak, std::fabs(m_aus[i]));
            if (!m_ziel.schreibe(m_aus.data(), qint64(erzeugt)))
                throw MixerError::write(m_ziel.letzterFehler()); // a short converted track would be a short mix
            if (flush) {
                if (erzeugt == 0)
                    return true;
                continue;
            }
            mono += genommen;
            frames -= genommen;
            if (frames == 0 && erzeugt < m_aus.size())
                return true;
        }
    }

    float peak() const { return m_peak; }

private:
    AudioModul::Wandler& m_soxr;
    AudioDatei& m_ziel;
    std::vector<float> m_aus;
    float m_peak = 0.0f;
};

std::optional<Konvertiert> convertStreaming(const QString& input, const QString& tempDir)
{
    std::unique_ptr<AudioDatei> quelle = AudioDatei::lesen(input);
    if (!quelle || quelle->laenge() <= 0 || quelle->rate() <= 0 || quelle->kanaele() <= 0)
        return std::nullopt;
    // The file opened, so the module is loaded.
    std::unique_ptr<AudioModul::Wandler> soxr = AudioModul::laden(nullptr)->wandler(double(quelle->rate()), double(outRate));
    if (!soxr)
        return std::nullopt;

    const QString pfad = QDir(tempDir).filePath(QFileInfo(input).fileName() + QStringLiteral(".16k.caf"));
    QString schreibFehler;
    std::unique_ptr<AudioDatei> ziel =
        AudioDatei::schreiben(pfad, AudioDatei::Art::cafFloat, outRate, 1, &schreibFehler);
    if (!ziel)
        throw MixerError::write(schreibFehler);

    const int kanaele = quelle->kanaele();
    std::vector<float> block(static_cast<std::size_t>(blockFrames * kanaele));
    std::vector<float> mono(static_cast<std::size_t>(blockFrames));
    Wandler wandler(*soxr, *ziel);
    for (;;) {
        const qint64 gelesen = quelle->lese(block.data(), blockFrames);
        if (gelesen <= 0)
            break; // the end, or a read error that ends this track
        if (kanaele == 1) {
            std::copy_n(block.data(), gelesen, mono.data());
        } else {
            const float anteil = 1.0f / float(kanaele);
            for (qint64 f = 0; f < gelesen; ++f) {
                const float* frame = block.data() + f * kanaele;
                float summe = 0.0f;
                for (int k = 0; k < kanaele; ++k)
                    summe += frame[k];
                mono[std::size_t(f)] = summe * anteil;
            }
        }
        if (!wandler.speisen(mono.data(), std::size_t(gelesen)))
            return Konvertiert{pfad, wandler.peak()}; // what was converted so far is used
    }
    (void)wandler.speisen(nullptr, 0); // as above: what was converted so far is used
    return Konvertiert{pfad, wandler.peak()};
}

constexpr QStringView arbeitsPraefix = u"kontx-mix-";

// A meeting is mixed by one run at a time: a working folder already beside
// the output is what a mix cut off by a kill left, often more than a gigabyte.
void abgebrocheneEntfernen(const QDir& ordner)
{
    for (const QFileInfo& info : ordner.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (SafePath::istEigenerName(info.fileName(), arbeitsPraefix))
            QDir(info.absoluteFilePath()).removeRecursively();
}

// The working folder beside the output, on the meeting's own disk: a three-hour
// meeting converts to more than a gigabyte, too much for a small /tmp.
QString arbeitsOrdner(const QString& output)
{
    abgebrocheneEntfernen(QFileInfo(output).absoluteDir());
    const QString pfad = QFileInfo(output).absoluteDir().filePath(SafePath::eigenerName(arbeitsPraefix));
    if (::mkdir(QFile::encodeName(pfad).constData(), 0700) != 0)
        throw MixerError::write(systemFehlerText(errno));
    return pfad;
}

} // namespace

MixResult mix(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty())
        throw MixerError::noInput();
    TempOrdner temp{arbeitsOrdner(output)};

    // The tracks are converted side by side; each has its own file and resampler.
    std::vector<std::future<std::optional<Konvertiert>>> laeufe;
    for (const QString& input : inputs)
        laeufe.push_back(std::async(std::launch::async, convertStreaming, input, temp.pfad));

    // Every conversion has ended before a failure leaves (and the folder is removed).
    std::vector<std::optional<Konvertiert>> konvertiert;
    std::exception_ptr schreibFehler;
    for (auto& lauf : laeufe) {
        try {
            konvertiert.push_back(lauf.get());
        } catch (...) {
            konvertiert.emplace_back();
            if (!schreibFehler)
                schreibFehler = std::current_exception();
        }
    }
    if (schreibFehler)
        std::rethrow_exception(schreibFehler);

    MixResult result;
    std::vector<std::unique_ptr<AudioDatei>> leser;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const std::optional<Konvertiert>& k = konvertiert[std::size_t(i)];
        if (!k)
            continue;
        result.trackPeaks[QFileInfo(inputs[i]).fileName()] = k->peak;
        if (std::unique_ptr<AudioDatei> l = AudioDatei::lesen(k->pfad))
            leser.push_back(std::move(l));
    }
    if (leser.empty())
        throw MixerError::noInput();

    // Written beside the tracks and renamed when whole: a failed mix leaves no empty or cut audio.wav.
    const QString entwurf = QDir(temp.pfad).filePath(QFileInfo(output).fileName());
    QString fehler;
    std::unique_ptr<AudioDatei> aus = AudioDatei::schreiben(entwurf, AudioDatei::Art::wav16, outRate, 1, &fehler);
    if (!aus)
        throw MixerError::write(fehler);

    std::vector<float> block(static_cast<std::size_t>(blockFrames));
    std::vector<float> summe(static_cast<std::size_t>(blockFrames));
    for (;;) {
        qint64 n = 0;
        std::fill(summe.begin(), summe.end(), 0.0f);
        for (const auto& l : leser) {
            const qint64 gelesen = l->lese(block.data(), blockFrames); // a read error counts as the end
            for (qint64 i = 0; i < gelesen; ++i)
                summe[std::size_t(i)] += block[std::size_t(i)];
            n = std::max(n, gelesen);
        }
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            float& s = summe[std::size_t(i)];
            s = std::clamp(s, -1.0f, 1.0f);
            result.peak = std::max(result.peak, std::fabs(s));
        }
        if (!aus->schreibe(summe.data(), n))
            throw MixerError::write(aus->letzterFehler());
    }
    aus.reset(); // closes the file: its header is written now
    leser.clear();
    if (std::rename(QFile::encodeName(entwurf).constData(), QFile::encodeName(output).constData()) != 0)
        throw MixerError::write(systemFehlerText(errno));
    return result;
}

} // namespace kx::Mixer
