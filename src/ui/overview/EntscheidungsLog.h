#pragma once

#include "planning/Uebersichtszahlen.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QWidget>

namespace kx {

class EntscheidungsListe;
class PersonLinkKontext;
class SectionCard;

// The card "Entscheidungs-Log" of the Status tab: every decision of the
// project's meetings, newest first, dated with its meeting's start. Without
// any decision the card is not shown at all. The decisions are painted rows
// of one list that takes the new ones in place; the log follows the meetings
// at once (hidden, it has no turn of its own to wait for) and the project's
// participants, for the mentions, once per turn while shown.
class EntscheidungsLog : public QWidget {
    Q_OBJECT
public:
    explicit EntscheidungsLog(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    // The rows as shown: date and decision.
    QList<std::pair<QString, QString>> sichtbareZeilen() const;

private:
    void folgen();

    UebersichtUmgebung m_u;
    PersonLinkKontext* m_kontext;
    SectionCard* m_karte;
    EntscheidungsListe* m_liste;
};

} // namespace kx
