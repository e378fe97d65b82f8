/*
 * Runs whisper.cpp as a child process and turns its output into a sorted list of timed segments.
 * Small static checks for the model name, the address and the program path come first, and
 * transcribe() strings them together: check the name, find the program, fetch the model if needed,
 * run the program in a temporary folder, read the JSON it leaves there. While the process runs,
 * line splitters collect its two output streams and a gate turns their lines into progress
 * reports. The segments themselves come from the JSON file, not from the printed lines. Failures
 * along this path leave as MeetingFehler with a text for the user.
 */
#include "meetings/WhisperTranscriber.h"

#include "base/Graphemes.h"
#include "base/JsonValue.h"
#include "base/Paths.h"
#include "base/SystemFehler.h"
#include "base/UserDefaults.h"
#include "meetings/Hauptthread.h"
#include "meetings/MeetingFehler.h"
#include "meetings/WhisperModelDownload.h"

#include <QCoreApplication>
#include <QCoroProcess>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace kx {

namespace {

// Looks texts up under a fixed context, so catalogue entries must carry exactly this name; without
// an entry the German source text is returned.
QString tr(const char* text)
{
    return QCoreApplication::translate("kx::WhisperTranscriber", text);
}

// The slash at the end matters: modellAdresse() resolves the file name against it, and without one
// the last path part would be replaced.
const QString standardAdresse = QStringLiteral("https://huggingface.co/ggerganov/whisper.cpp/resolve/main/");

// Whether the system gives the program another process now. A start it
// refused for want of one (a limit on the user's processes) is no fault of
// the program that was to run, and a user told so would reinstall it.
bool systemGibtProzess()
{
    // The child shares the parent's memory until it ends, so it may do nothing but _exit(); a
    // normal exit() would run the parent's cleanup handlers.
    const pid_t kind = ::vfork();
    if (kind == 0)
        ::_exit(0);
    if (kind < 0)
        return false;
    int status = 0;
    // Collects the child so that no zombie stays behind; a signal may interrupt the wait, which is
    // then repeated.
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

QString einstellung(const char* key)
{
    return aufHauptthread([&] { return UserDefaults::shared().stringValue(QString::fromLatin1(key)); });
}

// A model name becomes part of a file name and an address: letters, digits, ".", "_" and "-" only.
bool gueltigerName(const QString& model)
{
    // The first character must be a letter or digit, so an empty name or one starting with "-" or
    // "." fails. "a..b" fits the pattern and is turned down by the separate test for "..".
    static const QRegularExpression muster(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return muster.match(model).hasMatch() && !model.contains(QStringLiteral(".."));
}

// Hands the program's output over line by line.
class Zeilen {
public:
    // Chunks may end anywhere: "ab" followed by "c\nd" hands over "abc" and keeps "d". Decoding
    // waits for the whole line, so a UTF-8 character split between two chunks stays intact.
    template<class F> void hinzu(const QByteArray& daten, F&& proZeile)
    {
        m_rest += daten;
        qsizetype ende;
        while ((ende = m_rest.indexOf('\n')) >= 0) {
            proZeile(QString::fromUtf8(m_rest.left(ende)).trimmed());
            m_rest.remove(0, ende + 1);
        }
    }
    // What came after the last line break, such as a final message the program did not end with
    // one.
    QString rest() const { return QString::fromUtf8(m_rest).trimmed(); }

private:
    QByteArray m_rest;
};

} // namespace

// Stores the values unchecked: transcribe() tests the model name, argumente() raises a worker
// count below 1.
WhisperTranscriber::WhisperTranscriber(QString model, QString language, std::optional<QString> compute, int workers)
    : m_model(std::move(model)), m_language(std::move(language)), m_compute(std::move(compute)), m_workers(workers)
{
}

int WhisperTranscriber::autoWorkers(const QString& model, double memoryGiB)
{
    // With 16 GiB a quarter is 4 GiB: a "large" model gets floor(4 / 1.5) = 2 workers, a "small"
    // one 8, capped to 4. With 4 GiB "large" gives 0, raised to 1.
    const double proWorker = model.contains(QLatin1String("large")) ? 1.5
        : model.contains(QLatin1String("small"))                    ? 0.5
                                                                    : 0.3;
    return std::clamp(int(std::floor(memoryGiB * 0.25 / proWorker)), 1, 4);
}

int WhisperTranscriber::autoWorkers(const QString& model)
{
    // Multiplied as doubles, so the byte count cannot overflow a long.
    const double bytes = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    return autoWorkers(model, bytes / double(1ll << 30));
}

QString WhisperTranscriber::modelsFolder()
{
    return QDir(Paths::dataFolder()).filePath(QString::fromLatin1(modelsFolderName));
}

QString WhisperTranscriber::modellDatei() const
{
    // "small" gives "ggml-small.bin"; modellAdresse() builds the same name for the download.
    return QDir(modelsFolder()).filePath(QStringLiteral("ggml-") + m_model + QStringLiteral(".bin"));
}

std::optional<QUrl> WhisperTranscriber::adressePruefen(const QString& eingestellt, QString* grund)
{
    QString basis = eingestellt.trimmed();
    if (basis.isEmpty())
        basis = standardAdresse;
    // A base ending in "/models" becomes "/models/", so that resolving a file name appends to it
    // instead of replacing "models".
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    const QUrl url(basis, QUrl::StrictMode);
    QString fehler;
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty())
        fehler = tr("Die Modell-Adresse muss eine Adresse mit http:// oder https:// sein.");
    else if (!url.userInfo().isEmpty())
        fehler = tr("Die Modell-Adresse darf keinen Benutzernamen und kein Passwort enthalten.");
    // Written on success too, then with an empty text; programmPruefen() in contrast touches it on
    // failure alone.
    if (grund)
        *grund = fehler;
    if (!fehler.isEmpty())
        return std::nullopt;
    return url;
}

QString WhisperTranscriber::standardModellAdresse()
{
    return standardAdresse;
}

QUrl WhisperTranscriber::modellAdresse() const
{
    // A setting that fails the check yields an empty address without a reason; transcribe()
    // therefore runs the check itself first, to have the text for the user.
    const QUrl basis = adressePruefen(einstellung("whisperModellAdresse")).value_or(QUrl());
    return basis.isEmpty() ? QUrl() : basis.resolved(QUrl(QStringLiteral("ggml-") + m_model + QStringLiteral(".bin")));
}

std::optional<QString> WhisperTranscriber::programmPruefen(const QString& eingestellt, QString* grund)
{
    const QString pfad = eingestellt.trimmed();
    // An entered path that does not work is an error and does not fall back to the search path, so
    // the user learns that the setting is wrong.
    if (!pfad.isEmpty()) {
        const QFileInfo info(pfad);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        if (grund)
            *grund = tr("„%1“ ist kein ausführbares Programm.").arg(pfad);
        return std::nullopt;
    }
    for (const char* name : {"whisper-cli", "whisper-cpp"}) {
        const QString gefunden = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!gefunden.isEmpty())
            return gefunden;
    }
    if (grund)
        *grund = tr("„whisper-cli“ von whisper.cpp wurde im Suchpfad nicht gefunden.");
    return std::nullopt;
}

std::optional<QString> WhisperTranscriber::programm()
{
    return programmPruefen(einstellung("whisperProgramm"));
}

QStringList WhisperTranscriber::argumente(const QString& modellDatei, const QString& audio,
                                          const QString& ausgabeBasis, int kerne) const
{
    // The cores are shared out among the workers: 8 cores and 3 workers give "-p 3 -t 2"; 2 cores
    // and 4 workers would give 0 threads, raised to 1. "-pp" makes the program print the progress
    // lines transcribe() looks for.
    const int workers = std::max(1, m_workers);
    QStringList args{QStringLiteral("-m"), modellDatei, QStringLiteral("-f"), audio, QStringLiteral("-l"),
                     m_language, QStringLiteral("-oj"), QStringLiteral("-of"), ausgabeBasis,
                     QStringLiteral("-p"), QString::number(workers), QStringLiteral("-t"),
                     QString::number(std::max(1, kerne / workers)), QStringLiteral("-pp")};
    // "-ng" turns the GPU off; an unset or different value leaves the choice to the program.
    if (m_compute == QLatin1String("cpu"))
        args.append(QStringLiteral("-ng"));
    return args;
}

QString WhisperTranscriber::bereinigt(const QString& text)
{
    // "<|0.00|> Hallo<|endoftext|>" becomes "Hallo".
    static const QRegularExpression token(QStringLiteral("<\\|[^|]*\\|>"));
    return QString(text).remove(token).trimmed();
}

std::vector<Segment> WhisperTranscriber::segmenteAusJson(const QByteArray& json)
{
    QString grund;
    const std::optional<JsonDocument> doc = JsonDocument::parse(QByteArrayView(json), &grund);
    if (!doc)
        throw MeetingFehler(tr("Whisper-Ausgabe unlesbar: ") + grund);
    const JsonValue liste = doc->root()["transcription"];
    if (!liste.isArray())
        throw MeetingFehler(tr("Whisper-Ausgabe unlesbar: keine Transkription"));
    std::vector<Segment> segments;
    for (const JsonValue eintrag : liste.elements()) {
        // An entry without a text counts as empty and is skipped.
        const QString text = bereinigt(eintrag["text"].toString().value_or(QString()));
        if (text.isEmpty())
            continue;
        const JsonValue offsets = eintrag["offsets"];
        // Offsets are milliseconds: 1500 to 3200 becomes 1.5 to 3.2 seconds. A missing offset
        // counts as 0.
        segments.push_back({offsets["from"].toDouble().value_or(0.0) / 1000.0,
                            offsets["to"].toDouble().value_or(0.0) / 1000.0, text});
    }
    // Stable, so segments with the same start keep the order of the output.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.start < b.start; });
    return segments;
}

void WhisperTranscriber::ProgressGate::melden(double fraction, const QString& fenster)
{
    // Once a fraction is known it wins over the text: 0.421 and 0.429 both give 42, and the second
    // is dropped. The lock covers the comparison alone and is released before the callback runs.
    if (fraction > 0.0) {
        const int pct = int(fraction * 100.0);
        {
            std::lock_guard lock(m_lock);
            if (pct == m_lastPct)
                return;
            m_lastPct = pct;
        }
        m_onProgress(TranscribeStatus::von(QStringLiteral("Transkribiere parallel … %1 %").arg(pct), fraction));
        return;
    }
    QString text = fenster.trimmed();
    // Cut by graphemes, so the last 50 visible characters stay whole, combined ones included.
    const QStringList zeichen = Graphemes::split(text);
    if (zeichen.size() > 50)
        text = QStringLiteral("…") + zeichen.mid(zeichen.size() - 50).join(QString());
    if (text.isEmpty())
        return;
    m_onProgress(TranscribeStatus::von(QStringLiteral("Transkribiere … ") + text));
}

// A coroutine that reads members after its suspension points, so the object must outlive the task;
// path and callback are taken by value for the same reason.
QCoro::Task<std::vector<Segment>> WhisperTranscriber::transcribe(QString path, Progress onProgress) const
{
    if (!gueltigerName(m_model))
        throw MeetingFehler(tr("Ungültiger Whisper-Modellname: ") + m_model);
    QDir().mkpath(modelsFolder());
    const QString modell = modellDatei();
    // A file that is no whole model (an error page, a cut download) goes and is fetched anew.
    const bool vorhanden = QFileInfo(modell).isFile() && WhisperModelDownload::siehtAusWieModell(modell);
    if (!vorhanden)
        QFile::remove(modell);
    onProgress(TranscribeStatus::von(QStringLiteral("Whisper-Modell „") + m_model
                                     + (vorhanden ? QStringLiteral("“ wird gestartet …")
                                                  : QStringLiteral("“ wird geladen (einmaliger Download) …"))));

    // Looked up before the download, so a missing program is reported before a large model is
    // fetched.
    const std::optional<QString> programmPfad = programm();
    if (!programmPfad)
        throw MeetingFehler(tr("Whisper ist nicht installiert: das Programm „whisper-cli“ von whisper.cpp wurde nicht "
                               "gefunden. Bitte whisper.cpp installieren oder seinen Pfad in den Einstellungen "
                               "angeben."));
    if (!vorhanden) {
        QString grund;
        if (!adressePruefen(einstellung("whisperModellAdresse"), &grund))
            throw MeetingFehler(grund + QLatin1Char(' ') + tr("Bitte in den Einstellungen korrigieren."));
        const QUrl adresse = modellAdresse();
        co_await WhisperModelDownload::laden(adresse, modell, onProgress);
    }

    onProgress(TranscribeStatus::von(QStringLiteral("Transkribiere …")));
    // Cleared so that an older error is not reported as the cause; EIO stands in when none was
    // set.
    errno = 0;
    // The folder is deleted with this object, so the JSON must be read before the coroutine
    // returns.
    QTemporaryDir arbeit(QDir(QDir::tempPath()).filePath(QStringLiteral("kontx-whisper-XXXXXX")));
    if (!arbeit.isValid())
        throw MeetingFehler(tr("Kein temporärer Ordner für Whisper: ") + systemFehlerText(errno ? errno : EIO));
    const QString basis = arbeit.filePath(QStringLiteral("ergebnis"));

    ProgressGate gate(onProgress);
    double fraction = 0.0;
    QString letzteMeldung;
    Zeilen ausgabe;
    Zeilen fehler;
    // "progress =  35%" captures 35; the time mark pattern below strips the leading "[… --> …]"
    // from a segment line.
    static const QRegularExpression fortschritt(QStringLiteral("progress\\s*=\\s*(\\d+)\\s*%"));
    static const QRegularExpression zeitmarke(QStringLiteral("^\\[[^\\]]*\\]\\s*"));

    // Declared after everything its handlers capture, hence destroyed first: a process still
    // running then is killed while those objects exist.
    QProcess prozess;
    QObject::connect(&prozess, &QProcess::readyReadStandardOutput, &prozess, [&] {
        // After the first percentage a segment line repeats the known fraction, which the gate
        // drops; its text shows up only before that.
        ausgabe.hinzu(prozess.readAllStandardOutput(), [&](const QString& zeile) {
            if (zeile.startsWith(QLatin1Char('[')))
                gate.melden(fraction, QString(zeile).remove(zeitmarke));
        });
    });
    QObject::connect(&prozess, &QProcess::readyReadStandardError, &prozess, [&] {
        fehler.hinzu(prozess.readAllStandardError(), [&](const QString& zeile) {
            if (const QRegularExpressionMatch m = fortschritt.match(zeile); m.hasMatch()) {
                fraction = m.captured(1).toDouble() / 100.0;
                gate.melden(fraction, QString());
            } else if (!zeile.isEmpty()) {
                // Kept as the reason in case the program fails.
                letzteMeldung = zeile;
            }
        });
    });
    prozess.start(*programmPfad, argumente(modell, QFileInfo(path).absoluteFilePath(), basis,
                                           QThread::idealThreadCount()));
    if (!co_await qCoro(prozess).waitForStarted()) {
        if (prozess.error() == QProcess::FailedToStart && !systemGibtProzess())
            throw MeetingFehler(tr("Whisper startet nicht: Das System gibt dem Programm keinen weiteren Prozess (zu viele "
                                   "laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere Programme "
                                   "und versuche es erneut."));
        throw MeetingFehler(tr("Whisper startet nicht: das Programm „%1“ lässt sich nicht ausführen.").arg(*programmPfad));
    }
    // The program may have ended by now; waiting for a signal already sent would not return.
    if (prozess.state() != QProcess::NotRunning)
        co_await qCoro(&prozess, &QProcess::finished);
    if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0) {
        // The unfinished last line is the newest message; otherwise the last complete one is used.
        const QString grund = !fehler.rest().isEmpty() ? fehler.rest() : letzteMeldung;
        throw MeetingFehler(tr("Whisper ist fehlgeschlagen (Exit-Code %1): %2").arg(prozess.exitCode()).arg(grund));
    }
    // The program adds ".json" to the base name given with "-of".
    QFile json(basis + QStringLiteral(".json"));
    errno = 0;
    if (!json.open(QIODevice::ReadOnly))
        throw MeetingFehler(tr("Whisper hat kein Ergebnis geschrieben: ") + systemFehlerText(errno ? errno : ENOENT));
    co_return segmenteAusJson(json.readAll());
}

} // namespace kx
