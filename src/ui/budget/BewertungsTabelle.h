#pragma once

#include "planning/Bewertung.h"

#include <QStringList>
#include <QWidget>

#include <vector>

namespace kx {

// A table of figure rows that paints itself: the header row and every row
// share one set of column widths, so titles and figures line up. A weak row
// (few cases) is drawn faded.
class BewertungsTabelle : public QWidget {
    Q_OBJECT
public:
    struct Zeile {
        QString erster;
        QString zweiter;
        Bewertung::Kennzahlen kennzahlen;
        QString extra;
        bool schwach = false;
        bool operator==(const Zeile&) const = default;
    };
    // What a row shows in its six columns.
    struct Zellen {
        QString symbol;
        QString erster;
        QString zweiter;
        QString n;
        QString treffer;
        QString abweichung;
        QString extra;
    };

    BewertungsTabelle(QStringList titel, QWidget* parent = nullptr);

    void setZeilen(std::vector<Zeile> zeilen);
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    const QStringList& titel() const { return m_titel; }
    static Zellen zellen(const Zeile& zeile);
    // Opacity a row is drawn with.
    static qreal deckkraft(const Zeile& zeile) { return zeile.schwach ? 0.6 : 1.0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The font of the headings.
    QFont kopfSchrift() const;
    int zeilenHoehe() const;
    // Left edge and width of each of the six columns at the current width.
    std::vector<std::pair<int, int>> spalten() const;

    QStringList m_titel;
    std::vector<Zeile> m_zeilen;
};

} // namespace kx
