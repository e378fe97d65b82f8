/*
 * Finds an installed PocketSphinx model for a locale and runs a recording through it on a pool
 * thread. transcribe() settles the model first and then starts erkennen(), which pulls blocks from
 * Eingang, feeds them to Erkennung and asks Schnitt after each block whether the utterance ends
 * there. The words of all utterances gather in one list, while the text of the running utterance
 * goes out through onProgress. An exception in the worker comes back as a value and is thrown
 * again in the coroutine.
 */
#include "meetings/Transcriber.h"

#include "base/Fadenpool.h"
#include "base/Graphemes.h"
#include "base/Paths.h"
#include "meetings/AudioDatei.h"
#include "meetings/MeetingFehler.h"
#include "meetings/Spracherkennung.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>


#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

namespace kx {

namespace {

constexpr int framesProSekunde = 100; // PocketSphinx's default frame rate
constexpr int erkennungsRate = 16000;  // the rate of the acoustic models
// Counted per channel: Eingang multiplies it by the channel count for its raw buffer. At 16 kHz a
// full block lasts 0.256 s, which is then also the step in which pauses are noticed.
constexpr qint64 blockSamples = 4096;

QString tr(const char* text)
{
    return QCoreApplication::translate("kx::Transcriber", text);
}

// The recogniser of one language, from the speech module. Its frames are
// already the time in the file (see the module).
class Erkennung {
public:
    explicit Erkennung(const Transcriber::Modell& modell)
        : m_ps(Spracherkennung::oeffnen(modell.akustik, modell.sprache, modell.woerterbuch, erkennungsRate))
    {
    }

    void beginnen() { m_ps->beginnen(); }
    void speisen(const short* samples, qint64 n) { m_ps->speisen(samples, n); }
    QString hypothese() { return m_ps->hypothese(); }
    // Ends the utterance and appends its words.
    void beenden(std::vector<Segment>& segments)
    {
        // The returned vector belongs to this loop alone, so the texts can be moved out of it.
        for (Spracherkennung::Wort& w : m_ps->beenden()) {
            QString wort = std::move(w.text);
            if (wort.isEmpty() || wort.startsWith(QLatin1Char('<')) || wort.startsWith(QLatin1Char('['))
                || wort.startsWith(QLatin1Char('+')))
                continue; // sentence marks, silence and noise
            // For "word(2)" the bracket is at 4 and "word" remains. A bracket at 0 is left alone,
            // as cutting there would leave an empty word.
            if (const qsizetype klammer = wort.indexOf(QLatin1Char('(')); klammer > 0)
                wort.truncate(klammer); // an alternative pronunciation: "word(2)"
            // The last frame still belongs to the word, so the end lies one frame later: frames
            // 120 to 149 become 1.20 s to 1.50 s.
            segments.push_back({double(w.ersterFrame) / framesProSekunde, double(w.letzterFrame + 1) / framesProSekunde, wort});
        }
    }

private:
    std::unique_ptr<Spracherkennung> m_ps;
};

// Reads any audio file as 16 kHz mono 16-bit samples, the only rate the
// acoustic models take: channels averaged, other rates resampled.
class Eingang {
public:
    // Needs a rate and a channel count above zero, since both are used as divisors; erkennen()
    // checks them beforehand.
    explicit Eingang(std::unique_ptr<AudioDatei> datei) : m_datei(std::move(datei))
    {
        const int kanaele = m_datei->kanaele();
        m_roh.resize(std::size_t(blockSamples * kanaele));
        m_mono.resize(std::size_t(blockSamples));
        if (m_datei->rate() != erkennungsRate) {
            // The file opened, so the module is loaded.
            m_soxr = AudioModul::laden(nullptr)->wandler(double(m_datei->rate()), double(erkennungsRate));
            if (!m_soxr)
                throw TranscribeError::failed(
                    QCoreApplication::translate("kx::Eingang", "Die Abtastrate der Audiodatei (%1 Hz) lässt sich nicht in %2 Hz umwandeln.")
                        .arg(m_datei->rate())
                        .arg(erkennungsRate));
            // Room for one converted block and a margin: 44100 Hz gives 4096 * 16000 / 44100 =
            // 1486, plus 64, so 1550 samples. Output beyond that is fetched by further rounds of
            // the loop in naechster().
            m_aus.resize(std::size_t(blockSamples * erkennungsRate / m_datei->rate() + 64));
        }
    }

    // The next block of samples; empty at the end.
    const std::vector<short>& naechster()
    {
        // The caller gets a reference to this buffer, so a block is valid only until the next
        // call.
        m_block.clear();
        // The resampler may take input without giving output yet. Reading goes on in that case,
        // because the caller takes an empty block for the end of the file.
        while (m_block.empty() && !m_ende) {
            const qint64 n = m_datei->lese(m_roh.data(), blockSamples);
            const int kanaele = m_datei->kanaele();
            for (qint64 f = 0; f < std::max<qint64>(n, 0); ++f) {
                float summe = 0.0f;
                for (int k = 0; k < kanaele; ++k)
                    summe += m_roh[std::size_t(f * kanaele + k)];
                m_mono[std::size_t(f)] = summe / float(kanaele);
            }
            m_ende = n <= 0;
            // The file already has the target rate, so the mono samples go straight into the
            // block; at the end there are none to append.
            if (!m_soxr) {
                anhaengen(m_mono.data(), std::max<qint64>(n, 0));
                continue;
            }
            // At the end, a null input flushes what the resampler still holds.
            const float* rein = m_ende ? nullptr : m_mono.data();
            std::size_t offen = m_ende ? 0 : std::size_t(n);
            for (;;) {
                std::size_t genommen = 0;
                std::size_t erzeugt = 0;
                if (!m_soxr->verarbeiten(rein, offen, &genommen, m_aus.data(), m_aus.size(), &erzeugt))
                    return m_block;
                anhaengen(m_aus.data(), qint64(erzeugt));
                // Flushing takes repeated calls with null input until one yields nothing.
                if (!rein) {
                    if (erzeugt == 0)
                        break;
                    continue;
                }
                // The resampler may take only part of the input, so the rest is offered again. A
                // completely filled output buffer means more may be waiting, hence another round
                // even when no input is left.
                rein += genommen;
                offen -= genommen;
                if (offen == 0 && erzeugt < m_aus.size())
                    break;
            }
        }
        return m_block;
    }

private:
    void anhaengen(const float* samples, qint64 n)
    {
        // Clamped before scaling, because a value beyond full scale would not fit into a short:
        // 1.0 becomes 32767 and 1.3 does too.
        for (qint64 i = 0; i < n; ++i)
            m_block.push_back(short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f)));
    }

    std::unique_ptr<AudioDatei> m_datei;
    // Null when the file already has the recogniser's rate.
    std::unique_ptr<AudioModul::Wandler> m_soxr;
    std::vector<float> m_roh;
    std::vector<float> m_mono;
    std::vector<float> m_aus;
    // The only buffer that leaves the class; its capacity is reused from block to block.
    std::vector<short> m_block;
    bool m_ende = false;
};

// Cuts the audio into utterances at pauses so that long meetings stay cheap:
// after at least 5 s, a block of near silence ends one; 30 s always do.
class Schnitt {
public:
    explicit Schnitt(int rate) : m_rate(rate) {}

    // Must see each block exactly once and in order, since it adds up the utterance's length
    // itself. A cut sets the length back to zero.
    bool beendet(const short* samples, qint64 n)
    {
        m_laenge += n;
        double summe = 0.0;
        for (qint64 i = 0; i < n; ++i)
            summe += double(samples[i]) * samples[i];
        const double rms = n > 0 ? std::sqrt(summe / double(n)) : 0.0;
        const double sekunden = double(m_laenge) / m_rate;
        // The loudness is in 16-bit units, so 150 is about 0.5 % of full scale. With full blocks
        // of 4096 samples the earliest cut comes after block 20 (5.12 s), and the forced one after
        // block 118 (30.2 s).
        if ((sekunden >= 5.0 && rms < 150.0) || sekunden >= 30.0) {
            m_laenge = 0;
            return true;
        }
        return false;
    }

private:
    int m_rate;
    qint64 m_laenge = 0;
};

// Runs on a pool thread, so onProgress is called from there too. Exceptions pass through to the
// lambda in transcribe().
std::vector<Segment> erkennen(const Transcriber::Modell& modell, const QString& path,
                              const Transcribing::Progress& onProgress)
{
    QString fehler;
    std::unique_ptr<AudioDatei> datei = AudioDatei::lesen(path, &fehler);
    if (!datei)
        throw TranscribeError::failed(QCoreApplication::translate("kx", "Audiodatei kann nicht gelesen werden: ") + fehler);
    if (datei->rate() <= 0 || datei->kanaele() <= 0)
        throw TranscribeError::failed(QCoreApplication::translate("kx", "Audiodatei kann nicht gelesen werden: kein Ton darin."));
    Eingang eingang(std::move(datei));
    Erkennung erkennung(modell);
    Schnitt schnitt(erkennungsRate);

    std::vector<Segment> segments;
    QString letzteHypothese;
    erkennung.beginnen();
    for (;;) {
        const std::vector<short>& block = eingang.naechster();
        if (block.empty())
            break;
        const qint64 n = qint64(block.size());
        erkennung.speisen(block.data(), n);
        // The block that triggers the cut has already been fed, so it still belongs to the
        // utterance that ends.
        if (schnitt.beendet(block.data(), n)) {
            erkennung.beenden(segments);
            erkennung.beginnen();
            // Otherwise a new utterance starting with the same text as the last report would count
            // as unchanged and not be shown.
            letzteHypothese.clear();
            continue;
        }
        const QString hypothese = erkennung.hypothese();
        if (hypothese != letzteHypothese) {
            letzteHypothese = hypothese;
            onProgress(TranscribeStatus::von(Transcriber::hoerText(hypothese)));
        }
    }
    // Closes the utterance still open since the last cut; without this the words after it would be
    // lost.
    erkennung.beenden(segments);
    return segments;
}

// Gives the folder name of a locale: "de-DE" and "de_DE" both become "de-de".
QString sprachOrdner(const QString& locale)
{
    return QString(locale).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

// The first file of the patterns; a phonetic model ("en-us-phone.lm.bin") is no language model for words.
QString ersteDatei(const QString& ordner, const QStringList& muster)
{
    // The order of the patterns is the order of preference, so each is listed on its own; names
    // decide only among the matches of one pattern.
    for (const QString& m : muster) {
        for (const QString& treffer : QDir(ordner).entryList({m}, QDir::Files, QDir::Name)) {
            if (!treffer.contains(QLatin1String("-phone")))
                return QDir(ordner).filePath(treffer);
        }
    }
    return {};
}

QString akustikOrdner(const QString& ordner)
{
    // The file "mdef" marks an acoustic model. The folder itself is tried first, then its direct
    // subfolders by name; the result is empty if none has it.
    if (QFileInfo::exists(QDir(ordner).filePath(QStringLiteral("mdef"))))
        return ordner;
    for (const QString& unter : QDir(ordner).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString pfad = QDir(ordner).filePath(unter);
        if (QFileInfo::exists(QDir(pfad).filePath(QStringLiteral("mdef"))))
            return pfad;
    }
    return {};
}

} // namespace

Transcriber::Transcriber(QString locale) : m_locale(std::move(locale)) {}

std::vector<Transcriber::Sprache> Transcriber::sprachen()
{
    return {{QStringLiteral("de-DE"), tr("Deutsch")}, {QStringLiteral("en-US"), tr("Englisch")}};
}

QStringList Transcriber::modellOrdner(const QString& locale)
{
    const QString sprache = sprachOrdner(locale);
    // The data folder comes first, so a complete model there wins over the system's.
    return {QDir(Paths::dataFolder()).filePath(QStringLiteral("pocketsphinx-models/") + sprache),
            QStringLiteral("/usr/share/pocketsphinx/model/") + sprache};
}

std::optional<Transcriber::Modell> Transcriber::modellFuer(const QString& locale, QString* fehlt)
{
    const QStringList ordner = modellOrdner(locale);
    // All three parts must come from the same folder; an incomplete one is passed over, not
    // completed from the next.
    for (const QString& o : ordner) {
        Modell m{akustikOrdner(o), ersteDatei(o, {QStringLiteral("*.lm.bin"), QStringLiteral("*.lm"),
                                                  QStringLiteral("*.lm.DMP")}),
                 ersteDatei(o, {QStringLiteral("*.dict")})};
        if (!m.akustik.isEmpty() && !m.sprache.isEmpty() && !m.woerterbuch.isEmpty())
            return m;
    }
    // Besides sparing callers the message, this ends the recursion: the calls below for the other
    // languages pass no pointer and so stop here.
    if (!fehlt)
        return std::nullopt;
    *fehlt = tr("Es fehlt das PocketSphinx-Sprachmodell für „%1“ (akustisches Modell, Sprachmodell *.lm.bin und "
                "Wörterbuch *.dict) in %2.")
                 .arg(locale, ordner.join(tr(" oder ")));
    // The language stays as chosen whatever the interface speaks: name the setting, and what would work.
    QStringList installiert;
    for (const Sprache& s : sprachen())
        if (s.locale != locale && modellFuer(s.locale))
            installiert << s.name;
    *fehlt += u' ';
    *fehlt += installiert.isEmpty()
        ? tr("Abhilfe: das Modell installieren oder unter Einstellungen → Transkription → Spracherkennung die Sprache "
             "der Aufnahmen wählen.")
        : tr("Abhilfe: unter Einstellungen → Transkription → Spracherkennung die Sprache der Aufnahmen wählen "
             "(installiert: %1) oder das Modell installieren.")
              .arg(installiert.join(QStringLiteral(", ")));
    return std::nullopt;
}

QString Transcriber::hoerText(const QString& hypothese)
{
    QString text = hypothese.trimmed();
    // Split into graphemes, so that the cut does not tear a character made of several code units.
    const QStringList zeichen = Graphemes::split(text);
    if (zeichen.size() > 50)
        text = QStringLiteral("…") + zeichen.mid(zeichen.size() - 50).join(QString());
    return QCoreApplication::translate("kx::Transcriber", "Höre zu … ") + text;
}

QCoro::Task<std::vector<Segment>> Transcriber::transcribe(QString path, Progress onProgress) const
{
    onProgress(TranscribeStatus::von(QStringLiteral("Spracherkennung vorbereiten …")));
    QString fehlt;
    const std::optional<Modell> modell = modellFuer(m_locale, &fehlt);
    if (!modell)
        throw TranscribeError::noRecognizer(fehlt);
    using Ergebnis = std::variant<std::vector<Segment>, std::exception_ptr>;
    // Named before it is awaited: g++ 12 destroys non-trivial temporaries of a co_await expression twice.
    QFuture<Ergebnis> lauf = Fadenpool::allgemein().zukunft([m = *modell, path, onProgress]() -> Ergebnis {
        // The lambda holds copies and not the Transcriber itself. Whatever is thrown becomes the
        // variant's second alternative and keeps its type when rethrown.
        try {
            return erkennen(m, path, onProgress);
        } catch (...) {
            return std::current_exception();
        }
    });
    Ergebnis ergebnis = co_await lauf;
    if (auto* fehler = std::get_if<std::exception_ptr>(&ergebnis))
        std::rethrow_exception(*fehler);
    // std::get yields an lvalue here, so without the move the whole list would be copied.
    co_return std::move(std::get<std::vector<Segment>>(ergebnis));
}

} // namespace kx
