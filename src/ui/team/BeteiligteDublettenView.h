#pragma once

#include "ui/kit/SheetFrame.h"
#include "ui/team/TeamZugriff.h"

#include <QHash>
#include <QSet>

class QLabel;

namespace kx {

class ZeilenListe;

class Kapsel;

// "Team-Dubletten": the candidate pairs of duplicate participants, each
// with both sides and their references; a pair is merged in the shown
// direction, its direction swapped (only the view), or marked for good as
// no duplicate. The pairs are computed afresh from the store at each change.
class BeteiligteDublettenView : public SheetFrame {
    Q_OBJECT
public:
    BeteiligteDublettenView(const TeamZugriff& zugriff, QWidget* parent = nullptr);

    void aktualisieren();

    // The pair cards in order; each has its pair key as property "paarKey".
    QList<QWidget*> paare() const;
    QWidget* paar(const QString& key) const;
    const QSet<QString>& umgekehrt() const { return m_umgekehrt; }

    void umkehren(const QString& key);
    void zusammenfuehren(const QUuid& quelle, const QUuid& ziel);
    void keinDuplikat(const QString& key);

private:
    QWidget* paarKarte(const Project& p, const Project::BeteiligtenDublette& paar);
    // Fills a pair's frame anew only when what it shows has changed.
    void paarZeigen(QWidget* rahmen, const QString& key);
    QWidget* karte(const Project& p, const Beteiligter& b, bool istZiel, QWidget* parent);

    TeamZugriff m_z;
    QSet<QString> m_umgekehrt;
    Kapsel* m_anzahl;
    QWidget* m_ablage; // hidden; a replaced card waits here until it is deleted
    QLabel* m_leer;
    ZeilenListe* m_liste;
    std::vector<Project::BeteiligtenDublette> m_paare; // as shown
    QHash<QString, qsizetype> m_stellen;              // pair key -> place in m_paare
};

} // namespace kx
