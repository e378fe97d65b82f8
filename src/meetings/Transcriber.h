#pragma once

#include "meetings/Transcribing.h"

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// The system engine: PocketSphinx with the model of the language, on the
// device. It reports the growing hypothesis as progress and returns one
// segment per recognised word, in time order.
class Transcriber : public Transcribing {
public:
    // The files of one language's model.
    struct Modell {
        QString akustik;    // folder of the acoustic model
        QString sprache;    // language model (*.lm.bin, *.lm or *.lm.DMP)
        QString woerterbuch; // pronunciation dictionary (*.dict)
    };

    // A language the settings offer for recognition: its locale and its name.
    struct Sprache {
        QString locale;
        QString name; // in the interface language
    };
    static std::vector<Sprache> sprachen();

    // locale: "de-DE", "en-US", ...
    explicit Transcriber(QString locale);

    const QString& locale() const { return m_locale; }

    QCoro::Task<std::vector<Segment>> transcribe(QString path, Progress onProgress) const override;

    // Finds the model of a language in the data folder's "pocketsphinx-models"
    // or in the system's PocketSphinx folder; `fehlt` names what is missing.
    static std::optional<Modell> modellFuer(const QString& locale, QString* fehlt = nullptr);
    // "Höre zu … " and the hypothesis, trimmed, cut to its last 50 characters.
    static QString hoerText(const QString& hypothese);
    // The folders looked in for a language's model.
    static QStringList modellOrdner(const QString& locale);

private:
    QString m_locale;
};

} // namespace kx
