#pragma once

#include "base/Fadenpool.h"
#include "time/ZeitLauf.h"

#include <QDBusConnection>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

class ProjectStore;
class SchlafWaechter;

Q_DECLARE_LOGGING_CATEGORY(zeitLog)

// The application-wide stopwatch for working time. At most one run exists;
// it survives a restart through zeitlauf.json in the data folder. The
// tracker counts worked seconds once a second, pauses by itself when the
// computer sleeps, when the clock jumps and when the program was closed for
// longer than 90 s, raises deckelGegriffen beyond ten hours of work, and
// books a stopped run as hours per local day.
class ZeitTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool laeuft READ laeuft NOTIFY laufChanged)
    Q_PROPERTY(bool deckelGegriffen READ deckelGegriffen WRITE setDeckelGegriffen NOTIFY deckelGegriffenChanged)
    Q_PROPERTY(double vergangen READ vergangen NOTIFY vergangenChanged)
public:
    using Lauf = ZeitLauf;
    enum class AutoPause { ruhezustand, appWarZu };

    // What a stop hands back: the run as it was and its capped hours per day.
    struct Ergebnis {
        Lauf lauf;
        std::vector<Zeitlogik::Tagesanteil> abschnitte;
    };

    // The outcome of stopping and booking: whether the run has ended, a
    // German text for the user when something went otherwise than planned,
    // and the hours that could not be booked because their project is gone
    // (the screen names them, in its own number format).
    struct Ungebucht {
        QString projektName;
        double stunden = 0.0;
    };
    struct Abschluss {
        bool beendet = false;
        QString meldung;
        std::optional<Ungebucht> ungebucht;
    };

    // A restart gap longer than this pauses the run where it was last seen;
    // a clock that moves further than this between two ticks pauses it too.
    static constexpr double toleranzSekunden = 90.0;
    // Running ticks between two saves of the run.
    static constexpr int sicherungsTakt = 30;

    // Restores a run left in zeitlauf.json; the store decides whether a
    // stop that was interrupted has already booked it.
    explicit ZeitTracker(ProjectStore& projekte, QObject* parent = nullptr);
    ~ZeitTracker() override;

    // Pauses a running run when logind on this bus announces sleep.
    void beobachteSchlaf(const QDBusConnection& bus);
    bool beobachtetSchlaf() const { return m_schlaf != nullptr; }
    // Whether the system currently waits for us before it sleeps.
    bool haeltSchlafsperre() const;

    // zeitlauf.json in the data folder.
    static QString datei();

    const std::optional<Lauf>& lauf() const { return m_lauf; }
    bool laeuft() const { return m_lauf.has_value(); }
    bool deckelGegriffen() const { return m_deckelGegriffen; }
    // Set back (the alert was closed), the flag stays down for the ticks of
    // this run: the user may correct the start meanwhile. A correction, a new
    // run and a restart check the cap again.
    void setDeckelGegriffen(bool gegriffen);
    std::optional<AutoPause> autoPause() const { return m_autoPause; }
    double vergangen() const { return m_vergangen; }
    bool tickt() const { return m_timer.isActive(); }
    // Why the run's file could not be written, in German; none once a write
    // succeeds or the run ends.
    const std::optional<QString>& speicherFehler() const { return m_speicherFehler; }
    // Wall-clock time of the run that was not worked.
    double pausenDauer(Date jetzt) const;

    // Replaces any run by a new running one; nothing is booked.
    void starte(const QString& projektId, const QString& projektName, Date jetzt);
    // Changes task, note or billing of the run in place and saves it.
    void aendereLauf(const std::function<void(Lauf&)>& aenderung);
    void pause(Date jetzt);
    void weiter(Date jetzt);
    // Ends the run and deletes its file; the caller books the result.
    std::optional<Ergebnis> stopp(Date jetzt);
    // Ends the run and books its capped hours per day (on its task, else in
    // the project's time inbox) exactly once, even when the program dies on
    // the way. A run whose project is gone ends with a message; while the
    // store is locked or the run cannot be recorded, the run stays.
    Abschluss stoppeUndBuche(Date jetzt, const std::optional<QUuid>& personId);
    void verwerfen();

    std::optional<Zeitlogik::Bereich> startGrenzen(Date jetzt) const;
    std::optional<Zeitlogik::Bereich> endeGrenzen(Date jetzt) const;
    bool korrigiereStart(Date neu, Date jetzt);
    bool korrigiereLetztesEnde(Date neu, Date jetzt);

    // One step of the one-second timer.
    void tick();

Q_SIGNALS:
    void laufChanged();
    void deckelGegriffenChanged(bool gegriffen);
    void autoPauseChanged();
    void vergangenChanged(double sekunden);
    void speicherFehlerChanged();

private:
    void wiederherstellen(Date jetzt);
    bool laengstGebucht(const Lauf& lauf) const;
    void sichern();
    // The periodic save of a running run, written off the UI thread.
    void sichernImHintergrund();
    bool schreibe(const Lauf& lauf);
    // Moves an unreadable file aside, never over another; false with the reason.
    bool beiseitelegen(QString* grund);
    void setSpeicherFehler(std::optional<QString> fehler);
    void loescheDatei();
    void starteTicken();
    void beende();
    void schlafKommt();
    void abschlussAbwarten();
    void abschlussPruefen();

    void setLauf(std::optional<Lauf> lauf);
    void setAutoPause(std::optional<AutoPause> grund);
    void setVergangen(double sekunden);
    void pruefeDeckel();

    ProjectStore& m_projekte;
    std::optional<Lauf> m_lauf;
    bool m_deckelGegriffen = false;
    bool m_deckelGeschlossen = false;   // the alert was closed; ticks do not raise it again
    std::optional<AutoPause> m_autoPause;
    QTimer m_timer;
    qint64 m_tick = 0;
    double m_vergangen = 0.0;
    std::optional<Date> m_letzterTick;  // for the jump check
    bool m_dateiDefekt = false;         // the file on disk could not be read; moved aside before a run takes its name
    std::optional<QString> m_speicherFehler;
    quint64 m_schreibNummer = 0;        // the newest write, whose outcome alone is shown
    bool m_abschlussOffen = false;      // a booking is in the store but not yet on disk
    std::unique_ptr<SchlafWaechter> m_schlaf;
    // One thread, so the files land in the order they were written; every
    // write on the UI thread waits for it first.
    Fadenpool m_schreiber{1};
};

} // namespace kx
