#include "meetings/Transcriber.h"

#include "base/Graphemes.h"
#include "base/Paths.h"
#include "meetings/AudioDatei.h"
#include "meetings/MeetingFehler.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <pocketsphinx.h>

#include <cmath>
#include <variant>

namespace kx {

namespace {

constexpr int framesProSekunde = 100; // PocketSphinx's default frame rate
constexpr qint64 blockSamples = 4096;

QString tr(const char* text)
{
    return QCoreApplication::translate("kx::Transcriber", text);
}

// The recogniser of one language with its utterance bookkeeping.
class Erkennung {
public:
    Erkennung(const Transcriber::Modell& modell, int rate)
    {
        const QByteArray hmm = QFile::encodeName(modell.akustik);
        const QByteArray lm = QFile::encodeName(modell.sprache);
        const QByteArray dict = QFile::encodeName(modell.woerterbuch);
        const QByteArray samprate = QByteArray::number(rate);
        // No silence removal: frame numbers must stay seconds × 100 from the utterance's start.
        m_config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                               dict.constData(), "-samprate", samprate.constData(), "-remove_silence", "no",
                               "-logfn", "/dev/null", nullptr);
        if (m_config)
            m_ps = ps_init(m_config);
        if (!m_ps)
            throw TranscribeError::noRecognizer(tr("PocketSphinx konnte das Modell in „%1“ nicht laden.")
                                                    .arg(QFileInfo(modell.akustik).absolutePath()));
    }
    ~Erkennung()
    {
        if (m_ps)
            ps_free(m_ps);
        if (m_config)
            cmd_ln_free_r(m_config);
    }

    void beginnen(qint64 sampleBeginn, int rate)
    {
        m_offset = double(sampleBeginn) / rate;
        ps_start_utt(m_ps);
    }
    void speisen(const short* samples, qint64 n) { ps_process_raw(m_ps, samples, size_t(n), FALSE, FALSE); }
    QString hypothese()
    {
        int32 score = 0;
        const char* hyp = ps_get_hyp(m_ps, &score);
        return hyp ? QString::fromUtf8(hyp) : QString();
    }
    // Ends the utterance and appends its words.
    void beenden(std::vector<Segment>& segments)
    {
        ps_end_utt(m_ps);
        int32 score = 0;
        for (ps_seg_t* seg = ps_seg_iter(m_ps); seg; seg = ps_seg_next(seg)) {
            QString wort = QString::fromUtf8(ps_seg_word(seg));
            if (wort.isEmpty() || wort.startsWith(QLatin1Char('<')) || wort.startsWith(QLatin1Char('['))
                || wort.startsWith(QLatin1Char('+')))
                continue; // sentence marks, silence and noise
            if (const qsizetype klammer = wort.indexOf(QLatin1Char('(')); klammer > 0)
                wort.truncate(klammer); // an alternative pronunciation: "word(2)"
            int sf = 0;
            int ef = 0;
            ps_seg_frames(seg, &sf, &ef);
            segments.push_back({m_offset + double(sf) / framesProSekunde, m_offset + double(ef + 1) / framesProSekunde,
                                wort});
        }
        (void)score;
    }

private:
    cmd_ln_t* m_config = nullptr;
    ps_decoder_t* m_ps = nullptr;
    double m_offset = 0.0;
};

// Cuts the audio into utterances at pauses so that long meetings stay cheap:
// after at least 5 s, a block of near silence ends one; 30 s always do.
class Schnitt {
public:
    explicit Schnitt(int rate) : m_rate(rate) {}

    bool beendet(const short* samples, qint64 n)
    {
        m_laenge += n;
        double summe = 0.0;
        for (qint64 i = 0; i < n; ++i)
            summe += double(samples[i]) * samples[i];
        const double rms = n > 0 ? std::sqrt(summe / double(n)) : 0.0;
        const double sekunden = double(m_laenge) / m_rate;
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

std::vector<Segment> erkennen(const Transcriber::Modell& modell, const QString& path,
                              const Transcribing::Progress& onProgress)
{
    QString fehler;
    const std::unique_ptr<AudioDatei> datei = AudioDatei::lesen(path, &fehler);
    if (!datei)
        throw TranscribeError::failed(tr("Audiodatei kann nicht gelesen werden: ") + fehler);
    const int rate = datei->rate();
    const int kanaele = datei->kanaele();
    Erkennung erkennung(modell, rate);
    Schnitt schnitt(rate);

    std::vector<Segment> segments;
    std::vector<short> block(static_cast<std::size_t>(blockSamples * kanaele));
    std::vector<short> mono(static_cast<std::size_t>(blockSamples));
    qint64 gelesenGesamt = 0;
    QString letzteHypothese;
    erkennung.beginnen(0, rate);
    for (;;) {
        const qint64 n = datei->lese(block.data(), blockSamples);
        if (n <= 0)
            break;
        for (qint64 f = 0; f < n; ++f) {
            int summe = 0;
            for (int k = 0; k < kanaele; ++k)
                summe += block[std::size_t(f * kanaele + k)];
            mono[std::size_t(f)] = short(summe / kanaele);
        }
        erkennung.speisen(mono.data(), n);
        gelesenGesamt += n;
        if (schnitt.beendet(mono.data(), n)) {
            erkennung.beenden(segments);
            erkennung.beginnen(gelesenGesamt, rate);
            letzteHypothese.clear();
            continue;
        }
        const QString hypothese = erkennung.hypothese();
        if (hypothese != letzteHypothese) {
            letzteHypothese = hypothese;
            onProgress(TranscribeStatus::von(Transcriber::hoerText(hypothese)));
        }
    }
    erkennung.beenden(segments);
    return segments;
}

QString sprachOrdner(const QString& locale)
{
    return QString(locale).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

// The first file of the patterns; a phonetic model ("en-us-phone.lm.bin") is no language model for words.
QString ersteDatei(const QString& ordner, const QStringList& muster)
{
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

QStringList Transcriber::modellOrdner(const QString& locale)
{
    const QString sprache = sprachOrdner(locale);
    return {QDir(Paths::dataFolder()).filePath(QStringLiteral("pocketsphinx-models/") + sprache),
            QStringLiteral("/usr/share/pocketsphinx/model/") + sprache};
}

std::optional<Transcriber::Modell> Transcriber::modellFuer(const QString& locale, QString* fehlt)
{
    const QStringList ordner = modellOrdner(locale);
    for (const QString& o : ordner) {
        Modell m{akustikOrdner(o), ersteDatei(o, {QStringLiteral("*.lm.bin"), QStringLiteral("*.lm"),
                                                  QStringLiteral("*.lm.DMP")}),
                 ersteDatei(o, {QStringLiteral("*.dict")})};
        if (!m.akustik.isEmpty() && !m.sprache.isEmpty() && !m.woerterbuch.isEmpty())
            return m;
    }
    if (fehlt)
        *fehlt = tr("Es fehlt das PocketSphinx-Sprachmodell für „%1“ (akustisches Modell, Sprachmodell *.lm.bin und "
                    "Wörterbuch *.dict) in %2.")
                     .arg(locale, ordner.join(tr(" oder ")));
    return std::nullopt;
}

QString Transcriber::hoerText(const QString& hypothese)
{
    QString text = hypothese.trimmed();
    const QStringList zeichen = Graphemes::split(text);
    if (zeichen.size() > 50)
        text = QStringLiteral("…") + zeichen.mid(zeichen.size() - 50).join(QString());
    return QStringLiteral("Höre zu … ") + text;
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
    QFuture<Ergebnis> lauf = QtConcurrent::run([m = *modell, path, onProgress]() -> Ergebnis {
        try {
            return erkennen(m, path, onProgress);
        } catch (...) {
            return std::current_exception();
        }
    });
    Ergebnis ergebnis = co_await lauf;
    if (auto* fehler = std::get_if<std::exception_ptr>(&ergebnis))
        std::rethrow_exception(*fehler);
    co_return std::move(std::get<std::vector<Segment>>(ergebnis));
}

} // namespace kx
