#pragma once

#include "model/Taetigkeit.h"
#include "time/Zeitbuchung.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/time/ZeitUmgebung.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kx {

class TaetigkeitZeile;
class ZeilenListe;
class ZeitHinweis;

// "Zeit nachtragen": a collapsible form that books hours after the fact on
// a task of a project or into its time inbox, and under it today's bookings,
// each corrected or discarded in place. The draft lives only here; a
// booking and every later edit go into the project at once.
class ZeitNachtragenView : public QWidget {
    Q_OBJECT
public:
    // Today's list scrolls beyond this height.
    static constexpr int heuteMaxHoehe = 330;
    static constexpr int heuteMinHoehe = 60;

    ZeitNachtragenView(ZeitUmgebung umgebung, bool offen, QWidget* parent = nullptr);

    bool offen() const { return m_offen; }
    void setOffen(bool offen);

    const Taetigkeit& entwurf() const { return m_entwurf; }
    const std::optional<QString>& projektId() const { return m_projektId; }
    const std::optional<QUuid>& aufgabeId() const { return m_aufgabeId; }
    void waehleProjekt(const QString& id);
    void waehleAufgabe(const std::optional<QUuid>& id);
    void buchen();

    // The tasks offered for booking, by number: no appointments, no accepted ones.
    static std::vector<const ProjektAufgabe*> offeneAufgaben(const Project& projekt);
    // The bookings of the current day, as listed.
    std::vector<Zeitbuchung::Buchung> heute() const;
    static QString herkunft(const Zeitbuchung::Buchung& b);

    // Says under "Heute gebucht" that the bookings are not saved, while they cannot be.

Q_SIGNALS:
    void offenGeaendert(bool offen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Taetigkeit leererEntwurf() const;
    void erscheinen();
    void neuerTag(const QDate& geendet);
    void aufbauen();
    void wahlZeigen();
    void fuelleProjektMenu();
    void fuelleAufgabeMenu();
    void heuteZeigen(const std::vector<Zeitbuchung::Buchung>& zeilen);
    QWidget* machZeile(const QString& schluessel);
    void speicherStandZeigen();
    void heuteHoeheAnpassen();
    TaetigkeitZeile::Angebot angebot(const std::optional<QString>& projektId) const;
    QWidget* herkunftZeile(const Zeitbuchung::Buchung& b) const;
    static void herkunftZeigen(QWidget* zeile, const Zeitbuchung::Buchung& b);
    void schreibe(const Zeitbuchung::Zeitort& ort, const Taetigkeit& t);
    void loesche(const Zeitbuchung::Zeitort& ort);

    ZeitUmgebung m_u;
    bool m_offen;
    Taetigkeit m_entwurf;
    std::optional<QString> m_projektId;
    std::optional<QUuid> m_aufgabeId;
    QPushButton* m_kopf;
    QLabel* m_chevron;
    QLabel* m_summe;
    QWidget* m_form;
    TaetigkeitZeile* m_entwurfsZeile;
    QToolButton* m_projektKnopf;
    QMenu* m_projektMenu;
    QToolButton* m_aufgabeKnopf;
    QMenu* m_aufgabeMenu;
    QPushButton* m_buchen;
    ZeitHinweis* m_hinweis;
    QWidget* m_heuteBlock;
    QLabel* m_nichtGespeichert = nullptr;
    QScrollArea* m_heuteScroll = nullptr;
    // One row per entry of today, kept while the entry is listed, so that a
    // row being typed in survives the store's change.
    ZeilenListe* m_heuteListe;
    QHash<QString, Zeitbuchung::Buchung> m_buchungen; // row key -> its booking as listed
};

} // namespace kx
