#pragma once

#include "ui/team/TeamZugriff.h"

#include <QDialog>
#include <QSet>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class Kapsel;

// "Team-Dubletten": the candidate pairs of duplicate participants, each
// with both sides and their references; a pair is merged in the shown
// direction, its direction swapped (only the view), or marked for good as
// no duplicate. The pairs are computed afresh from the store at each change.
class BeteiligteDublettenView : public QDialog {
    Q_OBJECT
public:
    BeteiligteDublettenView(const TeamZugriff& zugriff, QWidget* parent = nullptr);

    void aktualisieren();

    // The pair cards in order; each has its pair key as property "paarKey".
    QList<QWidget*> paare() const;
    QWidget* paar(const QString& key) const;
    Kapsel* anzahl() const { return m_anzahl; }
    QLabel* leerText() const { return m_leer; }
    QPushButton* fertig() const { return m_fertig; }
    const QSet<QString>& umgekehrt() const { return m_umgekehrt; }

    void umkehren(const QString& key);
    void zusammenfuehren(const QUuid& quelle, const QUuid& ziel);
    void keinDuplikat(const QString& key);

private:
    QWidget* paarKarte(const Project& p, const Project::BeteiligtenDublette& paar);
    QWidget* karte(const Project& p, const Beteiligter& b, bool istZiel, QWidget* parent);

    TeamZugriff m_z;
    QSet<QString> m_umgekehrt;
    Kapsel* m_anzahl;
    QPushButton* m_fertig;
    QLabel* m_leer;
    QVBoxLayout* m_liste;
};

} // namespace kx
