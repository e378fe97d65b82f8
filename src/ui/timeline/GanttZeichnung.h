#pragma once

#include "planning/Zeitleiste.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QStaticText>

#include <vector>

class QPainter;

namespace kx {

// Paints the Gantt chart of a timeline: week labels and "Heute" in the
// header, meeting and gate marks in the lane, one bar or diamond per row, and
// the grid behind. Only what lies in the given window of the chart is drawn,
// so a chart of thousands of rows and years of days costs what the screen
// shows. Colours, fonts and symbols are taken once, when made.
class GanttZeichnung {
public:
    GanttZeichnung(const QPalette& palette, const QFont& basis, qreal pixelVerhaeltnis);

    // Draws the window `ausschnitt` (chart coordinates) into the painter's
    // rectangle (0, 0, size of the window). With `kopfFest` the header and
    // the lane stay at the top while the rows scroll beneath them.
    void malen(QPainter& p, const Zeitleiste& z, const QRectF& ausschnitt, bool kopfFest) const;

private:
    void gitter(QPainter& p, const Zeitleiste& z, const QRectF& a, double hoehe) const;
    void kopf(QPainter& p, const Zeitleiste& z, const QRectF& a) const;
    void lane(QPainter& p, const Zeitleiste& z, const QRectF& a) const;
    void zeile(QPainter& p, const Zeitleiste& z, const ZeitleistenZeile& r, double links, double oben,
               double fensterBreite) const;
    // An upright line from `von` down to `bis` (painter coordinates).
    void senkrecht(QPainter& p, double x, double von, double bis, const QPen& stift) const;
    const QImage* linienStempel(const QPen& stift, qreal massstab) const;
    QString datumText(const QDate& tag) const;
    // A text laid out once and drawn from then on without shaping it again.
    const QStaticText& text(const QString& inhalt, const QFont& font) const;

    QPalette m_palette;
    // Day texts already formatted: the formatter asks the time zone each time.
    mutable QHash<qint64, QString> m_datumTexte;
    mutable QHash<QString, QStaticText> m_texte;
    // One drawn piece of each kind of grid line, copied down the chart.
    struct Stempel {
        QPen stift;
        qreal massstab;
        QImage bild;
    };
    mutable std::vector<Stempel> m_stempel;
    QFont m_caption;
    QFont m_caption2;
    QFont m_caption2Fett;
    double m_titelHoehe;
    double m_kleinHoehe;
    qreal m_dpr;
    QPixmap m_meetingRaute;
    QPixmap m_gateOffen;
    QPixmap m_gateFrei;
    QPixmap m_haken;
    QPixmap m_rauteFertig;
    QPixmap m_rauteRot;
    QPixmap m_rauteOrange;
};

} // namespace kx
