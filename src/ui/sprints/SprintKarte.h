#pragma once

#include "ui/kit/DatumFeld.h"
#include "ui/kit/SectionCard.h"
#include "ui/sprints/SprintAktionen.h"

#include <QUuid>

class QLabel;
class QLineEdit;

namespace kx {

class AktionsChip;
class AufgabenListe;
class FortschrittBalken;
class LoeschKnopf;
struct Sprint;

// The card of one sprint: name, dates, close and delete, goal, figures,
// progress and its task rows. Open and closed sprints get a card each of
// their own, as the symbol differs.
class SprintKarte : public SectionCard {
    Q_OBJECT
public:
    SprintKarte(const Sprint& sprint, SprintAktionen& aktionen, QWidget* parent = nullptr);

    const QUuid& sprintId() const { return m_id; }
    bool abgeschlossen() const { return m_abgeschlossen; }
    // Shows the sprint as the project holds it now; the field being typed in keeps its text.
    void folgen(const Project& p, const Sprint& s);

    QLineEdit* nameFeld() const { return m_name; }
    QLineEdit* zielFeld() const { return m_ziel; }
    DatumFeld* startFeld() const { return m_start; }
    DatumFeld* endeFeld() const { return m_ende; }
    AktionsChip* schliessenChip() const { return m_schliessen; }
    LoeschKnopf* loeschKnopf() const { return m_loeschen; }
    // "Umfang", "Erledigt" and "Aufgaben" as shown.
    QStringList figuren() const;
    FortschrittBalken* balken() const { return m_balken; }
    AufgabenListe* liste() const { return m_liste; }
    bool zeigtLeer() const;

private:
    QWidget* kopfZeile(const Sprint& s);
    QWidget* figurenZeile();
    void loeschKnopfFuer(const QString& name);
    void datumSchreiben(bool start, const QDate& tag);

    SprintAktionen& m_aktionen;
    QUuid m_id;
    bool m_abgeschlossen;
    QLineEdit* m_name = nullptr;
    DatumFeld* m_start = nullptr;
    DatumFeld* m_ende = nullptr;
    AktionsChip* m_schliessen = nullptr;
    LoeschKnopf* m_loeschen = nullptr;
    QLineEdit* m_ziel = nullptr;
    std::array<QLabel*, 3> m_werte{};
    FortschrittBalken* m_balken = nullptr;
    AufgabenListe* m_liste = nullptr;
    QLabel* m_leer = nullptr;
};

} // namespace kx
