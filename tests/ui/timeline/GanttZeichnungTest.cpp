#include "planning/Kalendertag.h"
#include "planning/Zeitleiste.h"
#include "support/TextFang.h"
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

// A done title is struck through within its own letters: the line runs
// inside the glyphs' height and does not reach past them on either side.
TEST(GanttZeichnungTest, ADoneTitleIsStruckThroughWhereItStands)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = QStringLiteral("Testkonzept abstimmen");
    a.status = ProjektAufgabe::Status::abgenommen;
    a.createdAt = Kalendertag::beginn(gzHeute.addDays(-6));
    a.faellig = Kalendertag::beginn(gzHeute.addDays(-2));
    const std::vector<ProjektAufgabe> aufgaben{a};
    const Zeitleiste z = Zeitleiste::berechnen({}, aufgaben, std::vector<ProjektGate>{}, gzHeute);
    ASSERT_EQ(z.items().size(), 1u);
    ASSERT_TRUE(z.items().front().done);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    for (const qreal dpr : {1.0, 2.0}) {
        const GanttZeichnung zeichnung(palette, QApplication::font(), dpr);
        const double oben = Zeitleiste::zeilenOben(0);
        QImage bild(QSizeF((z.breite() + 320) * dpr, Zeitleiste::rowHeight * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::white);
        QPainter p(&bild);
        zeichnung.malen(p, z, QRectF(0, oben, z.breite() + 320, Zeitleiste::rowHeight), false);
        p.end();

        // Dark neutral pixels are the title's letters and its line (bars are light
        // colours, the date line grey, today's line red).
        const auto dunkel = [&](int x, int y) {
            const QRgb c = bild.pixel(x, y);
            return qGray(c) < 90 && std::abs(qRed(c) - qGreen(c)) < 40 && std::abs(qGreen(c) - qBlue(c)) < 40;
        };
        int laengsteY = -1, laengsteVon = 0, laengsteLaenge = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0, lauf = 0; x < bild.width(); ++x) {
                lauf = dunkel(x, y) ? lauf + 1 : 0;
                if (lauf > laengsteLaenge) {
                    laengsteLaenge = lauf;
                    laengsteY = y;
                    laengsteVon = x - lauf + 1;
                }
            }
        ASSERT_GE(laengsteLaenge, 40) << "no line through the title at " << dpr;
        int links = bild.width(), rechts = -1, hoch = bild.height(), tief = -1;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (std::abs(y - laengsteY) > 1 && dunkel(x, y)) {
                    links = std::min(links, x);
                    rechts = std::max(rechts, x);
                    hoch = std::min(hoch, y);
                    tief = std::max(tief, y);
                }
        EXPECT_GT(laengsteY, hoch) << "the line stands above the letters at " << dpr;
        EXPECT_LT(laengsteY, tief) << "the line stands below the letters at " << dpr;
        // The advance of the last letter may reach a few pixels past its ink.
        const int rand = int(3 * dpr);
        EXPECT_GE(laengsteVon, links - rand) << dpr;
        EXPECT_LE(laengsteVon + laengsteLaenge - 1, rechts + rand) << dpr;
    }
}

// A bar reaching past the window keeps its text in sight at the window's
// right edge; a bar ending inside the window has it right after its end.
TEST(GanttZeichnungTest, TheTextOfABarReachingPastTheWindowStaysInSight)
{
    ProjektAufgabe lang;
    lang.id = QUuid::createUuid();
    lang.titel = QStringLiteral("Produktivmigration");
    lang.createdAt = Kalendertag::beginn(gzHeute.addDays(-2));
    lang.faellig = Kalendertag::beginn(gzHeute.addDays(90));
    ProjektAufgabe kurz = lang;
    kurz.id = QUuid::createUuid();
    kurz.titel = QStringLiteral("Kickoff");
    kurz.faellig = Kalendertag::beginn(gzHeute.addDays(2));
    const std::vector<ProjektAufgabe> aufgaben{lang, kurz};
    const Zeitleiste z = Zeitleiste::berechnen({}, aufgaben, std::vector<ProjektGate>{}, gzHeute);
    const GanttZeichnung zeichnung(QApplication::palette(), QApplication::font(), 1);
    const double breite = 420;
    const double links = z.x(gzHeute) - 100;
    test::TextFang fang;
    QPainter p(&fang);
    zeichnung.malen(p, z, QRectF(links, 0, breite, 400), true);
    p.end();
    const auto gezeichnet = [&](const QString& titel) -> const test::TextFang::Text* {
        const auto t = std::ranges::find(fang.texte, titel, &test::TextFang::Text::text);
        return t == fang.texte.end() ? nullptr : &*t;
    };
    const auto* langText = gezeichnet(lang.titel);
    ASSERT_TRUE(langText) << "the long bar's title is drawn";
    EXPECT_LE(langText->punkt.x() + QFontMetricsF(langText->font).horizontalAdvance(lang.titel), breite);
    EXPECT_GE(langText->punkt.x(), 0);
    const auto* kurzText = gezeichnet(kurz.titel);
    ASSERT_TRUE(kurzText);
    EXPECT_GT(kurzText->punkt.x(), z.x(gzHeute.addDays(2)) - links) << "after the end of its bar";
}

} // namespace
} // namespace kx
