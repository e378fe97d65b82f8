#pragma once

#include "meetings/MeetingUebernahme.h"
#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace kx {

class Kapsel;

// One candidate of the take-over sheet: a switch, the kind symbol, the
// title and a line of small labels, in a rounded box that fades while the
// candidate is switched off. A task candidate also offers its gate menu.
class UebernahmeZeile : public QWidget {
    Q_OBJECT
public:
    // The gates come from the project (none: only "Kein Gate" is offered).
    static UebernahmeZeile* fuerKandidat(const MeetingUebernahme::TaskKandidat& k, const Project* projekt);
    static UebernahmeZeile* fuerRueckmeldung(const MeetingUebernahme::RueckmeldungKandidat& k);
    // The same row showing the candidate as it is now, in place.
    void zeigeKandidat(const MeetingUebernahme::TaskKandidat& k, const Project* projekt);
    void zeigeRueckmeldung(const MeetingUebernahme::RueckmeldungKandidat& k);

    QString titel() const;
    // The small labels under the title, as a reader hears them.
    QStringList marken() const;
    // The gate menu of a task candidate; none for feedback.

    void setAktiv(bool aktiv);
    void setGate(const std::optional<QUuid>& gateId);

Q_SIGNALS:
    void aktivGeaendert(bool aktiv);
    void gateGewaehlt(const std::optional<QUuid>& gateId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit UebernahmeZeile(QWidget* parent = nullptr);
    void setSymbol(const QString& symbol, Kit::Role role);
    Kapsel* addMarke();
    static void setMarke(Kapsel* marke, const QString& symbol, const QString& text, Kit::Role role);
    void gateMenuFuellen();

    QCheckBox* m_schalter;
    QLabel* m_symbol;
    QLabel* m_titel;
    QLabel* m_aussage;
    QHBoxLayout* m_markenZeile;
    std::vector<Kapsel*> m_marken;  // in the order shown; hidden ones say nothing
    Kapsel* m_dublette = nullptr;
    Kapsel* m_owner = nullptr;
    Kapsel* m_faellig = nullptr;
    Kapsel* m_typ = nullptr;
    Kapsel* m_rest = nullptr;
    Kapsel* m_gate = nullptr;
    QMenu* m_gateMenu = nullptr;
    std::vector<ProjektGate> m_gates; // in gate order
    std::optional<QUuid> m_gateId;
};

} // namespace kx
