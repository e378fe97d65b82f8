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
class ZeilenListe;
struct ProzessInstanz;

// The card of one running or finished process: header with figures and
// menu, progress bar, and one row per point, kept by point id. It holds only
// the ids and draws the process as the store holds it now when its host
// asks; every change goes through the store at once.
class ProzessKarte : public RundeFlaeche {
    Q_OBJECT
public:
    ProzessKarte(ProjectStore& store, QString projectId, QUuid instanzId, QWidget* parent = nullptr);

    const QUuid& instanzId() const { return m_instanzId; }
    // Draws the process as stored now; empty when the project or process is gone.
    void aktualisieren();

    bool expandiert() const { return m_expandiert; }
    void setExpandiert(bool expandiert);

Q_SIGNALS:
    void aufgabeOeffnen(const QUuid& aufgabeId);

private:
    void bauKopf(QVBoxLayout* spalte);
    void zeigeKopf(const ProzessInstanz& instanz);
    void zeigePunkte(const ProzessInstanz& instanz);
    QWidget* neueZeile(const QString& schluessel);
    void zeigePunkt(QWidget* zeile, const QString& schluessel);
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
    QWidget* m_punkteFlaeche;
    ZeilenListe* m_punkte;
    // Each row key's place among the points as last drawn.
    QHash<QString, qsizetype> m_stellen;
};

} // namespace kx
