#include "planning/Kalendertag.h"
#include "planning/Zeitleiste.h"
#include "ui/timeline/GanttZeichnung.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace kx {
namespace {

const QDate gzHeute(2026, 3, 11);

// Rows, dashed meeting lines, a gate and "Heute" over a few months.
Zeitleiste gzZeitleiste()
{
    std::vector<ProjektAufgabe> aufgaben;
    for (int i = 0; i < 400; ++i) {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = QStringLiteral("Paket %1").arg(i);
        a.art = i % 9 == 0 ? ProjektAufgabe::Art::milestone : ProjektAufgabe::Art::task;
        a.createdAt = Kalendertag::beginn(gzHeute.addDays(i % 50 - 40));
        a.faellig = Kalendertag::beginn(gzHeute.addDays(i % 50 - 30 + i % 7));
        aufgaben.push_back(a);
    }
    std::vector<Session> meetings(12);
    for (int m = 0; m < 12; ++m) {
        meetings[m].id = QStringLiteral("20260%1-090000").arg(m + 100);
        meetings[m].title = QStringLiteral("Runde %1").arg(m);
        meetings[m].createdAt = Kalendertag::beginn(gzHeute.addDays(-30 + 4 * m));
        meetings[m].analysis = Analysis{};
    }
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    gate.name = QStringLiteral("Freigabe Entwurf");
    gate.zieldatum = Kalendertag::beginn(gzHeute.addDays(5));
    std::vector<const Session*> zeiger;
    for (const Session& s : meetings)
        zeiger.push_back(&s);
    return Zeitleiste::berechnen(zeiger, aufgaben, std::vector<ProjektGate>{gate}, gzHeute);
}

// Scrolling only moves the picture: a window far down the chart shows the
// pixels a window reaching from the top down to it shows there, grid lines
// and their dashes included, at either pixel ratio.
TEST(GanttZeichnungTest, AWindowFarDownMatchesTheSameStretchOfTheWholeChart)
{
    const Zeitleiste z = gzZeitleiste();
    ASSERT_GE(z.meetings().size(), 10u);
    ASSERT_EQ(z.gates().size(), 1u);
    const double breite = 500;
    const double hoehe = 300;
    const double links = z.x(gzHeute) - 250;
    struct Fall {
        qreal dpr;
        int oben;
    };
    for (const Fall& f : {Fall{1, 7}, Fall{1, 4999}, Fall{1, 6317}, Fall{2, 5}, Fall{2, 3123}}) {
        const GanttZeichnung zeichnung(QApplication::palette(), QApplication::font(), f.dpr);
        const auto bild = [&](double oben, double h) {
            QImage b(QSizeF(breite * f.dpr, h * f.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            b.setDevicePixelRatio(f.dpr);
            b.fill(Qt::white);
            QPainter p(&b);
            zeichnung.malen(p, z, QRectF(links, oben, breite, h), false);
            return b;
        };
        const QImage ganz = bild(0, f.oben + hoehe);
        const QImage fenster = bild(f.oben, hoehe);
        const QImage erwartet = ganz.copy(0, int(f.oben * f.dpr), fenster.width(), fenster.height());
        EXPECT_EQ(fenster, erwartet) << "dpr " << f.dpr << ", window at " << f.oben;
        // The grid is there: below the lane, a meeting's line differs from the pixels beside it.
        const auto sichtbar = std::find_if(z.meetings().begin(), z.meetings().end(), [&](const ZeitleistenMeeting& m) {
            return z.x(m.tag) - links > 20 && z.x(m.tag) - links < breite - 20;
        });
        ASSERT_NE(sichtbar, z.meetings().end());
        const int spalte = int((z.x(sichtbar->tag) - links) * f.dpr);
        bool linie = false;
        const int unterDerLane = int(std::max(0.0, Zeitleiste::zeilenOben(0) - f.oben) * f.dpr);
        for (int y = unterDerLane; y < fenster.height() && !linie; ++y)
            linie = fenster.pixel(spalte, y) != fenster.pixel(spalte - 2 * int(f.dpr), y);
        EXPECT_TRUE(linie) << "dpr " << f.dpr;
    }
}

} // namespace
} // namespace kx
