#pragma once

#include "model/Beteiligter.h"
#include "model/ProzessPunkt.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kx {

class FristChip;
class Kapsel;

// The row of one checklist point: the tick, title with its badges, the hint,
// and the controls (responsible, due date, the way onto the board). It only
// shows the point it is given and tells what the user asked for.
class ProzessPunktZeile : public QWidget {
    Q_OBJECT
public:
    explicit ProzessPunktZeile(QWidget* parent = nullptr);

    void zeigen(const ProzessPunkt& punkt, const std::vector<Beteiligter>& beteiligte);

    QToolButton* haken() const { return m_haken; }
    QComboBox* verantwortlich() const { return m_verantwortlich; }
    QToolButton* aufgabe() const { return m_aufgabe; }
    QLabel* titel() const { return m_titel; }
    // The due-date chip, none without a due date.
    FristChip* frist() const { return m_frist; }

Q_SIGNALS:
    void abhakenGewuenscht();
    void verantwortlichGewaehlt(const std::optional<QUuid>& beteiligterId);
    void aufgabeGewuenscht();

private:
    void zeigeHaken(bool erledigt);
    void zeigeTitel(const ProzessPunkt& punkt);
    void zeigeVerantwortliche(const ProzessPunkt& punkt, const std::vector<Beteiligter>& beteiligte);
    void zeigeFrist(const std::optional<Date>& faellig);
    void zeigeAufgabe(bool verknuepft);

    QToolButton* m_haken;
    QLabel* m_titel;
    Kapsel* m_optional;
    Kapsel* m_rolle;
    QLabel* m_hinweis;
    QHBoxLayout* m_steuerung;
    QComboBox* m_verantwortlich;
    FristChip* m_frist = nullptr;
    std::optional<Date> m_gezeigteFrist;
    QToolButton* m_aufgabe;
};

} // namespace kx
