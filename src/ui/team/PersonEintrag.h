#pragma once

#include "ui/team/TeamZugriff.h"

#include <QUuid>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kx {

class PersonKarte;

// One participant in the Team tab: a row with label, name, function and
// kind while closed; a header and the person card while open.
class PersonEintrag : public QWidget {
    Q_OBJECT
public:
    PersonEintrag(const TeamZugriff& zugriff, const QUuid& beteiligterId, QWidget* parent = nullptr);

    const QUuid& beteiligterId() const { return m_id; }
    void aktualisieren(const Project& projekt, const Beteiligter& b, bool offen);

    bool offen() const { return m_karte != nullptr; }
    PersonKarte* karte() const { return m_karte; }

Q_SIGNALS:
    // Clicked open or closed; the tab keeps which entries are open.
    void umschalten(const QUuid& beteiligterId);

private:
    void kopfMachen();

    TeamZugriff m_z;
    QUuid m_id;
    QPushButton* m_zeile;
    QLabel* m_kennung;
    QLabel* m_name;
    QLabel* m_funktion;
    QWidget* m_externBadge;
    QLabel* m_poolSymbol;
    QPushButton* m_kopf = nullptr;
    QWidget* m_flaeche = nullptr; // the card's panel
    PersonKarte* m_karte = nullptr;
};

} // namespace kx
