#pragma once

#include "model/Project.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kx {

class GekuerzteZeile;
class LoeschKnopf;
class PersonDropdown;
class ScoreBadge;

// The card of one risk: score badge, number, title, delete; probability and
// impact pickers, status menu, owner, source; countermeasure. Every edit of
// the risk goes through `risiko` at once, which reaches that risk alone;
// removing it through `aendern`. The card only refreshes its widgets.
class RisikoSection : public QWidget {
    Q_OBJECT
public:
    using Aendern = std::function<void(const std::function<void(Project&)>&)>;
    using AendernRisiko = std::function<void(const std::function<void(ProjektRisiko&)>&)>;

    RisikoSection(const QUuid& risikoId, Aendern aendern, AendernRisiko risiko, QWidget* parent = nullptr);

    const QUuid& risikoId() const { return m_id; }
    void folgen(const Project& projekt, const ProjektRisiko& risiko);

    QLineEdit* titelFeld() const { return m_titel; }
    // The menu of the status capsule, filled as it opens.
    QToolButton* statusKnopf() const { return m_status; }
    QButtonGroup* wahrscheinlichkeit() const { return m_w; }
    QButtonGroup* auswirkung() const { return m_a; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* stufen(const QString& kurz, const QString& name, QLayout* reihe, qint64 ProjektRisiko::*feld);
    void setzen(const std::function<void(ProjektRisiko&)>& aenderung);

    QUuid m_id;
    Aendern m_aendern;
    AendernRisiko m_risiko;
    ScoreBadge* m_badge;
    QLabel* m_nummer;
    QLineEdit* m_titel;
    LoeschKnopf* m_loeschen = nullptr;
    QButtonGroup* m_w;
    QButtonGroup* m_a;
    QToolButton* m_status;
    PersonDropdown* m_owner;
    GekuerzteZeile* m_quelle;
    QLineEdit* m_massnahme;
    QGraphicsOpacityEffect* m_deckkraft;
};

} // namespace kx
