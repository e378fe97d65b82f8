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
// any decision the card is not shown at all.
class EntscheidungsLog : public QWidget {
    Q_OBJECT
public:
    explicit EntscheidungsLog(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    const std::vector<Uebersichtszahlen::Entscheidung>& zeilen() const { return m_zeilen; }
    // The rows as shown: date and decision.
    QList<std::pair<QString, QString>> sichtbareZeilen() const;
    void neuBauen();
    EntscheidungsListe* liste() const { return m_liste; }

private:
    UebersichtUmgebung m_u;
    PersonLinkKontext* m_kontext;
    SectionCard* m_karte;
    EntscheidungsListe* m_liste;
    std::vector<Uebersichtszahlen::Entscheidung> m_zeilen;
};

} // namespace kx
