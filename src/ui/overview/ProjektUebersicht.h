#pragma once

#include "planning/Arbeitspool.h"
#include "planning/PoolEintrag.h"
#include "ui/kit/Kit.h"
#include "stores/RecordList.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include <QDialog>
class QVBoxLayout;

namespace kx {

// The Übersicht tab: escalations, gate tiles and the most urgent ready
// tasks (while planning is on, else a hint), running checklists, the
// project pulse and the jump bar. It writes no record: every section is
// derived afresh from the stores whenever the project, the meetings or the
// pool change, and its buttons only call the screen's actions or open the
// assignment sheet.
class ProjektUebersicht : public QWidget {
    Q_OBJECT
public:
    explicit ProjektUebersicht(UebersichtUmgebung umgebung, QWidget* parent = nullptr);
    ~ProjektUebersicht() override;

    // The sections shown, top to bottom, by object name.
    QStringList abschnitte() const;
    // The assignment sheet while it is open.
    QDialog* zuordnenBlatt() const { return m_zuordnen; }
    // Builds every section again from the stores (done on every change).
    void neuBauen();

private:
    QWidget* planungAus();
    QWidget* eskalationsBanner(const QStringList& saetze);
    QWidget* gateKacheln(const std::vector<Arbeitspool::GateKritikalitaet>& gates, const Project& projekt);
    QWidget* gateKachel(const Arbeitspool::GateKritikalitaet& k, const Project& projekt);
    QWidget* heuteWichtig(const std::vector<Arbeitspool::PoolEintrag>& pool, const Project& projekt);
    QWidget* topZeile(const Arbeitspool::PoolEintrag& eintrag, const Project& projekt);
    QWidget* laufendeProzesse(const Project& projekt);
    QWidget* prozessZeile(const ProzessInstanz& prozess);
    QWidget* projektpuls(const Project& projekt);
    QWidget* pulsKachel(int zahl, const QString& titel, const QString& symbol, Kit::Role tint);
    QWidget* absprungleiste(const Project& projekt);
    QWidget* absprungChip(const WissensEintrag& eintrag);
    void zeigeZuordnen();

    UebersichtUmgebung m_u;
    void projekteGeaendert();

    RecordList<Project>::Ptr m_gesehen;
    QVBoxLayout* m_stapel;
    QPointer<QDialog> m_zuordnen;
};

} // namespace kx
