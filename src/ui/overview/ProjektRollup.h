#pragma once

#include "planning/Arbeitspool.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace kx {

class Nachzug;
class SectionCard;
class ZeilenListe;

// The card "Projekt-Rollup" of the Status tab: acceptance of the entries
// that are not topics, the light of every gate with its way into the
// gate-closing wizard, the hours booked without a task, and the escalation
// sentences. Built once; it follows the project, the pool and the day once
// per turn while shown, a gate's row kept by the gate's id and an escalation
// by its sentence, so a change touches only the rows it concerns.
class ProjektRollup : public QWidget {
    Q_OBJECT
public:
    explicit ProjektRollup(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    // The light's explanation: remaining effort, ratio, items without estimate.
    static QString ampelHilfe(const Arbeitspool::GateKritikalitaet& k);

    // What a gate's row shows.
    struct GateStand {
        Arbeitspool::GateKritikalitaet k;
        int fertig = 0;
        int gesamt = 0;
        bool nurPruefen = false;

        bool operator==(const GateStand&) const = default;
    };

private:
    void folgen();
    void wartendFolgen(int wartend);
    void zeitFolgen(double stunden);
    QWidget* gateZeile(const QString& schluessel);
    QWidget* eskalation(const QString& satz) const;

    UebersichtUmgebung m_u;
    SectionCard* m_karte;
    QVBoxLayout* m_stapel;
    QProgressBar* m_abnahmeBalken;
    QLabel* m_abnahmeText;
    QPointer<QLabel> m_wartend;
    ZeilenListe* m_gates;
    QPointer<QToolButton> m_zeit;
    ZeilenListe* m_eskalationen;
    Nachzug* m_poolNachzug;
    // The gates' figures by row key, as of the last follow; rows built later read them here.
    QHash<QString, GateStand> m_gateStand;
};

} // namespace kx
