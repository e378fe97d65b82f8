#pragma once

#include "model/Beteiligter.h"
#include "model/ProzessPunkt.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kx {

class BedarfsAuswahl;
class FristChip;
class Kapsel;

// The row of one checklist point: the tick, title with its badges, the hint,
// and the controls (responsible, due date, the way onto the board). It only
// shows the point it is given and tells what the user asked for. The
// responsible picker lists the participants only once it is opened or
// focused; until then it holds the one shown.
class ProzessPunktZeile : public QWidget {
    Q_OBJECT
public:
    // The project's participants as they are now, asked when the picker is used.
    using Beteiligte = std::function<std::vector<Beteiligter>()>;

    explicit ProzessPunktZeile(Beteiligte beteiligte, QWidget* parent = nullptr);

    void zeigen(const ProzessPunkt& punkt, const std::vector<Beteiligter>& beteiligte);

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
    BedarfsAuswahl* m_verantwortlich;
    FristChip* m_frist = nullptr;
    std::optional<Date> m_gezeigteFrist;
    QToolButton* m_aufgabe;
};

} // namespace kx
