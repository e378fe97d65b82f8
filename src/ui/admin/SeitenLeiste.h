#pragma once

#include <QWidget>

#include <algorithm>

class QLabel;
class QPushButton;

namespace kx {

// Paging under a list of server entries that shows one page of rows at a
// time: "Zurück", "1–50 von 100 000", "Weiter". Hidden while everything
// fits on one page.
class SeitenLeiste : public QWidget {
    Q_OBJECT
public:
    // groesse: the entries of one page.
    explicit SeitenLeiste(int groesse, QWidget* parent = nullptr);

    int groesse() const { return m_groesse; }

    // The entries of the given page, clamped to the pages there are.
    void setStand(int seite, qsizetype anzahl);
    int seite() const { return m_seite; }
    int seiten() const;
    // The first entry of the page and one past its last.
    qsizetype von() const { return qsizetype(m_seite) * m_groesse; }
    qsizetype bis() const { return std::min(m_anzahl, von() + m_groesse); }

    QPushButton* zurueckKnopf() const { return m_zurueck; }
    QPushButton* weiterKnopf() const { return m_weiter; }
    QLabel* text() const { return m_text; }

Q_SIGNALS:
    void seiteGewaehlt(int seite);

private:
    int m_groesse;
    int m_seite = 0;
    qsizetype m_anzahl = 0;
    QPushButton* m_zurueck;
    QLabel* m_text;
    QPushButton* m_weiter;
};

} // namespace kx
