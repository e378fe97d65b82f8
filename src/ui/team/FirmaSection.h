#pragma once

#include "ui/kit/Kit.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/team/TeamZugriff.h"

#include <QUuid>
#include <QWidget>

#include <optional>

#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kx {

class GekuerztesFeld;

class Kapsel;
class PersonEintrag;

// One firm of the Team tab on a tinted panel: its name (written as typed,
// with the participants' organisation), its role, the merge into another
// firm, its removal, and its participants below.
class FirmaSection : public QWidget {
    Q_OBJECT
public:
    // The entries are made and refreshed by the tab, which knows the participants.
    FirmaSection(const TeamZugriff& zugriff, const QUuid& firmaId, ZeilenListe::Fabrik eintrag,
                 ZeilenListe::Auffrischen auffrischen, QWidget* parent = nullptr);

    const QUuid& firmaId() const { return m_id; }
    void aktualisieren(const ProjektFirma& firma, int anzahl, bool zusammenfuehrbar);
    // The firm's participants, by id, in this order.
    void setEintraege(std::vector<QString> beteiligte);
    PersonEintrag* eintrag(const QString& beteiligterId) const;
    // The same, built if need be and scrolled into view.
    PersonEintrag* eintragAufsuchen(const QString& beteiligterId);
    QLineEdit* nameFeld() const;
    // For an entry that goes with typing in it.
    void setVerlust(ZeilenListe::Verlust verlust);

    // The role colour of the symbol and the role capsule.
    static Kit::Role farbe(ProjektFirma::Rolle rolle);


private:
    void rollenMenuFuellen();
    void zusammenfuehrenMenuFuellen();
    void nameBreite();

    TeamZugriff m_z;
    QUuid m_id;
    QLabel* m_symbol;
    std::optional<ProjektFirma::Rolle> m_symbolRolle;
    GekuerztesFeld* m_name;
    Kapsel* m_rolle;
    QMenu* m_rollenMenu;
    QLabel* m_anzahl;
    QToolButton* m_zusammenfuehren;
    QMenu* m_zusammenfuehrenMenu;
    QToolButton* m_loeschen;
    ZeilenListe* m_personen;
    QLabel* m_leer;
};

} // namespace kx
