#pragma once

#include "planning/Board.h"
#include "ui/board/BoardAktionen.h"

#include <QFrame>
#include <QPixmap>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kx {

class DatumFeld;
class EintragListe;
class LoeschKnopf;
class ZahlFeld;
class ZeilenListe;

// The card of one stage gate on the Board: header (fold, release, code,
// name, count, target date, delete), then, while unfolded, purpose,
// criteria, budget line, the gate's entries and the add menu. It keeps its
// widgets for the gate's life and only refreshes them.
class GateSection : public QFrame {
    Q_OBJECT
public:
    GateSection(const QUuid& gateId, const BoardAktionen& aktionen, QWidget* parent = nullptr);

    const QUuid& gateId() const { return m_gateId; }
    // `eintraege`: the gate's entries in the project, picked out by the Board.
    void folgen(const Project& projekt, const std::vector<Person>& personen, const Board::Eintraege& eintraege);
    // Nothing the card shows changed: its rows only move to the newer record.
    void umhaengen(const Board::Eintraege& eintraege);

    QString key() const;
    EintragListe* liste() const { return m_liste; }
    QLineEdit* nameFeld() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void baueKopf(QVBoxLayout* stapel);
    // In a narrow column count, date and delete go onto a line of their own,
    // so the name keeps its room.
    void kopfAnordnen();
    QWidget* baueBudget();
    QWidget* baueHinzufuegen();
    void setzen(const std::function<void(ProjektGate&)>& aenderung);
    void kriterienFolgen(const std::vector<QString>& kriterien);
    QString kriteriumText(const QString& stelle) const;
    void kopfFolgen(const Project& projekt, const ProjektGate& gate, const Board::Eintraege& eintraege);
    void budgetFolgen(const Project& projekt, const ProjektGate& gate, const std::vector<Person>& personen,
                      const Board::Eintraege& eintraege);
    const QPixmap& grundBild() const;

    // Wider than the corner radius, so the middle of the picture is straight.
    static constexpr int grundRand = 14;

    QUuid m_gateId;
    BoardAktionen m_aktionen;
    bool m_freigegeben = false;
    QToolButton* m_chevron;
    QToolButton* m_freigabe;
    QLabel* m_code;
    QLineEdit* m_name;
    QLabel* m_zaehler;
    QToolButton* m_datumSetzen;
    DatumFeld* m_datum;
    LoeschKnopf* m_loeschen = nullptr;
    QHBoxLayout* m_kopf;
    QWidget* m_kopfUnten;
    bool m_kopfZweizeilig = false;
    QWidget* m_aufgeklappt;
    QLabel* m_zweck;
    QWidget* m_kriterien;
    ZeilenListe* m_kriterienZeilen;
    std::vector<QString> m_kriterienTexte;
    QLabel* m_budgetIcon;
    ZahlFeld* m_budget;
    QLabel* m_plan;
    QLabel* m_euro;
    EintragListe* m_liste;
    mutable QPixmap m_grund;
    mutable QColor m_grundLila;
    mutable QColor m_grundFuellung;
    mutable bool m_grundFrei = false;
};

} // namespace kx
