#pragma once

#include "time/ZeitTracker.h"
#include "ui/time/ZeitUmgebung.h"

#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kx {

class GekuerzteZeile;
class Kapsel;
class PulsPunkt;
class ZeitHinweis;
class ZeitpunktFeld;

// The panel of a run: the worked time as it grows, pause and continue,
// stop and book, discard; task, note and billing of the run, and the
// correction of its start and of the end of its last worked segment. It
// keeps no copy of the run: everything is read from the tracker when drawn.
class ZeitLaufendView : public QWidget {
    Q_OBJECT
public:
    static constexpr int aufgabenMax = 25;

    explicit ZeitLaufendView(ZeitUmgebung umgebung, QWidget* parent = nullptr);
    ~ZeitLaufendView() override;

    // "59:59", "1:00:00"
    static QString dauerText(double sekunden);
    // "1:05 h"
    static QString gearbeitetText(double sekunden);
    // The tasks offered for the run: no topics, appointments or accepted
    // ones; the person's own first, each group by title in code order.
    static std::vector<const ProjektAufgabe*> meineAufgaben(const Project* projekt, const std::optional<Person>& person);

    // What the user reads about a stop that went otherwise than planned; empty when it went as planned.
    static QString abschlussMeldung(const ZeitTracker::Abschluss& abschluss);

    void stoppen();
    void verwerfenFragen();

    // What the user sees, for the tests and the screenshots.
    QPushButton* segment(bool fakturierbar) const;

Q_SIGNALS:
    // A German text about a stop that went otherwise than planned.
    void meldung(const QString& text);

private:
    void aufbauen();
    void laufZeigen();
    void uhrZeigen();
    // The start and end fields; one being typed in only when the user's own entry asks.
    void korrekturZeigen(bool auchBearbeitet = false);
    void aufgabenZeigen(const Project* projekt);
    void aufgabeWaehlen(const QUuid& id);
    void abrechnungZeigen(const Project* projekt);
    void hinweisZeigen(const Project* projekt);
    const Project* laufendesProjekt() const;
    QWidget* feldZeile(const QString& titel, QWidget* inhalt, QWidget* parent, Qt::Alignment ausrichtung = Qt::AlignLeft);

    ZeitUmgebung m_u;
    bool m_zeigt = false;
    PulsPunkt* m_punkt;
    QLabel* m_dauer;
    QToolButton* m_pause;
    QPushButton* m_stopp;
    QToolButton* m_verwerfen;
    Kapsel* m_pausenBadge;
    GekuerzteZeile* m_projekt;
    QLabel* m_seit;
    QLabel* m_pausenMinuten;
    QToolButton* m_korrekturKnopf;
    QWidget* m_korrektur;
    QWidget* m_startZeile;
    QWidget* m_endeZeile;
    ZeitpunktFeld* m_startFeld;
    ZeitpunktFeld* m_endeFeld;
    QLabel* m_startTag; // the start's day where it is not today
    QLabel* m_endeTag; // the same for the end
    QLabel* m_summe;
    QComboBox* m_aufgabe;
    std::vector<std::pair<QString, QUuid>> m_aufgaben; // what the task list offers
    QLineEdit* m_notiz;
    QWidget* m_segmente;
    QButtonGroup* m_segmentGruppe;
    QToolButton* m_abrechnung;
    QMenu* m_abrechnungMenu;
    ZeitHinweis* m_hinweis;
    QLabel* m_speicherFehler; // the run's file could not be written
    bool m_korrekturOffen = false;
};

} // namespace kx
