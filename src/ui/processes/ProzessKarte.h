#pragma once

#include "ui/kit/RundeFlaeche.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <vector>

class QAction;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kx {

class Kapsel;
class ProjectStore;
class ProzessBalken;
class ProzessPunktZeile;
struct ProzessInstanz;

// The card of one running or finished process: header with figures and
// menu, progress bar, and one row per point. It holds only the ids and
// draws the process as the store holds it now; every change goes through
// the store at once.
class ProzessKarte : public RundeFlaeche {
    Q_OBJECT
public:
    ProzessKarte(ProjectStore& store, QString projectId, QUuid instanzId, QWidget* parent = nullptr);

    const QUuid& instanzId() const { return m_instanzId; }
    // Draws the process as stored now; empty when the project or process is gone.
    void aktualisieren();

    bool expandiert() const { return m_expandiert; }
    void setExpandiert(bool expandiert);

    // For tests and the section: the parts a user reads and clicks.
    QLabel* name() const { return m_name; }
    QLabel* anzahl() const { return m_anzahl; }
    QLabel* prozent() const { return m_prozent; }
    QLabel* pflicht() const { return m_pflicht; }
    Kapsel* abgeschlossenBadge() const { return m_badge; }
    QAction* abschlussAktion() const { return m_abschluss; }
    QAction* entfernenAktion() const { return m_entfernen; }
    QToolButton* aufklappen() const { return m_aufklappen; }
    double balkenAnteil() const;
    bool balkenGruen() const;
    qreal deckkraftGezeigt() const;
    std::vector<ProzessPunktZeile*> zeilen() const;

Q_SIGNALS:
    void aufgabeOeffnen(const QUuid& aufgabeId);

private:
    void bauKopf(QVBoxLayout* spalte);
    void zeigeKopf(const ProzessInstanz& instanz);
    void zeigePunkte(const ProzessInstanz& instanz);
    ProzessPunktZeile* neueZeile(const QUuid& punktId);
    void fragEntfernen();
    void alsAufgabe(const QUuid& punktId);

    ProjectStore& m_store;
    QString m_projectId;
    QUuid m_instanzId;
    bool m_expandiert = true;

    QWidget* m_inhalt;
    QLabel* m_symbol;
    QLabel* m_name;
    Kapsel* m_badge;
    QLabel* m_anzahl;
    QToolButton* m_menuKnopf;
    QAction* m_abschluss;
    QAction* m_entfernen;
    QToolButton* m_aufklappen;
    ProzessBalken* m_balken;
    QLabel* m_prozent;
    QLabel* m_pflicht;
    QLabel* m_gestartet;
    QVBoxLayout* m_punkte;
    std::vector<std::pair<QUuid, ProzessPunktZeile*>> m_zeilen;
};

} // namespace kx
