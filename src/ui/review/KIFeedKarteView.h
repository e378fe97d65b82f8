#pragma once

#include "ui/review/KIFeedKarte.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

// A clickable row of a hint card: an optional leading widget (due-date
// chip, symbol) and the title on one line, elided; the whole row is the
// hit area.
class KIFeedZeile : public QAbstractButton {
    Q_OBJECT
public:
    KIFeedZeile(QWidget* vorne, const QString& titel, QWidget* parent = nullptr);

    QString titel() const { return m_titel; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_vorne;
    QString m_titel;
};

// One hint card of the AI feed, drawn from its computed value: symbol and
// kind label in the card colour, the content, the rows and the buttons, on
// a faint rounded fill of the card colour. It changes no data; rows and
// buttons report which one was clicked.
class KIFeedKarteView : public QWidget {
    Q_OBJECT
public:
    explicit KIFeedKarteView(KIFeedKarte karte, QWidget* parent = nullptr);

    const KIFeedKarte& karte() const { return m_karte; }
    // Shows another state of the card in place.
    void setKarte(KIFeedKarte karte);
    // The clickable rows (task and meeting rows) and the buttons, in card order.
    const std::vector<KIFeedZeile*>& zeilen() const { return m_zeilen; }
    const std::vector<QPushButton*>& knoepfe() const { return m_knoepfe; }

Q_SIGNALS:
    void zeileGeklickt(const KIFeedKarte::Zeile& zeile);
    void knopfGeklickt(const KIFeedKarte::Knopf& knopf);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* zeile(const KIFeedKarte::Zeile& zeile, QWidget* parent);
    void untenBauen();
    void kiKnoepfeFolgen();

    KIFeedKarte m_karte;
    QLabel* m_symbol;
    QLabel* m_typ;
    QLabel* m_inhalt;
    QVBoxLayout* m_stapel;
    QWidget* m_unten = nullptr;
    std::vector<KIFeedZeile*> m_zeilen;
    std::vector<QPushButton*> m_knoepfe;
};

} // namespace kx
