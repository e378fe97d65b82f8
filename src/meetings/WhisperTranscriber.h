#pragma once

#include "meetings/Transcribing.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <mutex>
#include <optional>

namespace kx {

// The offline engine: whisper.cpp's command-line program, where the user
// installed it (path in the setting "whisperProgramm", else found on PATH),
// with the model `whisper-models/ggml-<model>.bin` of the data folder,
// downloaded once from the address in "whisperModellAdresse". The program
// runs with an argument list, never through a shell; its progress and
// segment lines become progress reports, its JSON output the segments.
class WhisperTranscriber : public Transcribing {
public:
    WhisperTranscriber(QString model, QString language, std::optional<QString> compute, int workers);

    const QString& model() const { return m_model; }
    const QString& language() const { return m_language; }
    const std::optional<QString>& compute() const { return m_compute; }
    int workers() const { return m_workers; }

    QCoro::Task<std::vector<Segment>> transcribe(QString path, Progress onProgress) const override;

    // Workers by physical memory: a quarter of it divided by the model's
    // need, 1 to 4.
    static int autoWorkers(const QString& model);
    static int autoWorkers(const QString& model, double memoryGiB);

    // The program's arguments for one run, writing its JSON to `ausgabeBasis`.json.
    QStringList argumente(const QString& modellDatei, const QString& audio, const QString& ausgabeBasis,
                          int kerne) const;
    // The program to run, or nothing when it is not installed.
    static std::optional<QString> programm();
    // The check behind programm(), for a setting being typed: an entered path
    // must be an executable file; empty means whisper-cli (or whisper-cpp)
    // on PATH. `grund` says what is wrong.
    [[nodiscard]] static std::optional<QString> programmPruefen(const QString& eingestellt, QString* grund = nullptr);
    // The models' base address of a setting: empty means the default; else
    // an http or https address with a host and without a password in it.
    [[nodiscard]] static std::optional<QUrl> adressePruefen(const QString& eingestellt, QString* grund = nullptr);
    static QString standardModellAdresse();
    static QString modelsFolder();
    // Its name in the data folder.
    static constexpr char modelsFolderName[] = "whisper-models";
    QString modellDatei() const;
    QUrl modellAdresse() const;

    // The segments of the program's JSON output: special tokens removed,
    // blanks trimmed, empty ones dropped, sorted by start. Throws on unreadable JSON.
    static std::vector<Segment> segmenteAusJson(const QByteArray& json);
    // Removes every special token "<|...|>" and the blanks at both ends.
    static QString bereinigt(const QString& text);

    // Turns the program's progress into reports, at most one per whole percentage in a row.
    class ProgressGate {
    public:
        explicit ProgressGate(Progress onProgress) : m_onProgress(std::move(onProgress)) {}
        // fraction: overall progress where known (0 while none); fenster: text decoded in the current window.
        void melden(double fraction, const QString& fenster);

    private:
        Progress m_onProgress;
        std::mutex m_lock;
        int m_lastPct = -1;
    };

private:
    QString m_model;
    QString m_language;
    std::optional<QString> m_compute;
    int m_workers;
};

} // namespace kx
