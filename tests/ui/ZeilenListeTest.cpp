#include "support/Rechenzeit.h"
#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <ctime>

namespace kx {
namespace {

TEST(ZeilenListeSchluessel, EveryRecordKeepsAKeyOfItsOwnAlsoWithCopiedIds)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString ta = a.toString(QUuid::WithoutBraces);
    const QString tb = b.toString(QUuid::WithoutBraces);
    const auto s = ZeilenListe::schluesselVon({a, b, a, a});
    EXPECT_EQ(s.liste, (std::vector<QString>{ta, tb, ta + QStringLiteral("#2"), ta + QStringLiteral("#3")}));
    EXPECT_EQ(s.stellen.value(tb), 1);
    EXPECT_EQ(s.stellen.value(ta + QStringLiteral("#3")), 3);
    // Every key leads back to the id it was made from.
    const std::vector<QUuid> ids{a, b, a, a};
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ZeilenListe::idVon(s.liste[i]), ids[i]) << i;
    EXPECT_TRUE(ZeilenListe::schluesselVon({}).liste.empty());

    // A file with one id copied a great many times stays quick: no search per copy.
    const std::clock_t seit = std::clock();
    const auto viele = ZeilenListe::schluesselVon(std::vector<QUuid>(20000, a));
    EXPECT_LT(test::rechenzeitSeit(seit), 1.0 * test::rechenzeitFaktor);
    ASSERT_EQ(viele.stellen.size(), 20000);
    EXPECT_EQ(viele.liste.back(), ta + QStringLiteral("#20000"));
}

// A long list of 30-pixel rows in a 400-pixel view; the factory counts what it makes.
struct LangeListe {
    static constexpr int zeilenHoehe = 30;
    static constexpr int anzahl = 200;
    QScrollArea area;
    ZeilenListe* liste;
    QHash<QString, int> gemacht;
    QHash<QString, int> aufgefrischt;
    std::vector<QString> schluessel;

    LangeListe()
    {
        liste = new ZeilenListe(
            [this](const QString& s) {
                ++gemacht[s];
                auto* zeile = new QLabel(s);
                zeile->setObjectName(s);
                zeile->setFixedHeight(zeilenHoehe);
                return zeile;
            },
            [this](QWidget*, const QString& s) { ++aufgefrischt[s]; });
        liste->setAbstand(0);
        area.setWidgetResizable(true);
        area.setWidget(liste);
        area.resize(300, 400);
        for (int i = 0; i < anzahl; ++i)
            schluessel.push_back(QStringLiteral("zeile%1").arg(i));
        liste->setZeilen(schluessel);
    }
    int sichtbar() const { return area.viewport()->height() / zeilenHoehe + 1; }
};

TEST(ZeilenListeBauen, ShownItBuildsTheVisibleRowsAndMakesTheNextViewInTheTurnsAfterWithoutGrowing)
{
    LangeListe l;
    l.area.show();
    // Built to the visible end, not further: the rows below cost nothing before the first paint.
    EXPECT_GE(l.liste->zeilenGebaut(), l.sichtbar());
    EXPECT_LT(l.liste->zeilenGebaut(), l.sichtbar() + 8 + 1);
    EXPECT_EQ(l.liste->zeilenVorrat(), 0);
    // Room below the built rows lets the view scroll on.
    QApplication::processEvents();
    const int hoehe = l.liste->height();
    EXPECT_GT(l.area.verticalScrollBar()->maximum(), 0);
    EXPECT_GT(hoehe, l.liste->zeilenGebaut() * LangeListe::zeilenHoehe);

    for (int i = 0; i < 20 && l.liste->zeilenVorrat() < l.sichtbar(); ++i)
        QApplication::processEvents();
    // The next view is made, hidden and outside the column: the column keeps its size.
    EXPECT_GE(l.liste->zeilenVorrat(), l.sichtbar() - 1);
    EXPECT_LT(l.liste->zeilenGebaut() + l.liste->zeilenVorrat(), LangeListe::anzahl);
    EXPECT_EQ(l.liste->height(), hoehe);
    EXPECT_EQ(l.liste->findChildren<QLabel*>().size(), l.liste->zeilenGebaut());
}

TEST(ZeilenListeBauen, PagingDownReachesEveryRowAndEachRowIsMadeOnce)
{
    LangeListe l;
    l.area.show();
    QScrollBar* leiste = l.area.verticalScrollBar();
    // Page by page as the keyboard does, a turn between the pages.
    for (int i = 0; i < 200 && l.liste->zeilenGebaut() < LangeListe::anzahl; ++i) {
        QApplication::processEvents();
        leiste->triggerAction(QAbstractSlider::SliderPageStepAdd);
    }
    QApplication::processEvents();
    ASSERT_EQ(l.liste->zeilenGebaut(), LangeListe::anzahl);
    EXPECT_EQ(l.liste->zeilenVorrat(), 0);
    leiste->setValue(leiste->maximum());
    QApplication::processEvents();
    QWidget* letzte = l.liste->zeile(l.schluessel.back());
    ASSERT_TRUE(letzte);
    EXPECT_TRUE(letzte->isVisible());
    EXPECT_TRUE(l.area.viewport()->rect().contains(letzte->mapTo(l.area.viewport(), QPoint(0, letzte->height() - 1))));
    for (const QString& s : l.schluessel)
        EXPECT_EQ(l.gemacht.value(s), 1) << qPrintable(s);
}

TEST(ZeilenListeBauen, AskedForAKeyFarBelowItBuildsDownToThatRowAndScrollsItIntoView)
{
    LangeListe l;
    l.area.show();
    QApplication::processEvents();
    const QString ziel = l.schluessel[150];
    ASSERT_EQ(l.liste->zeile(ziel), nullptr);

    QWidget* zeile = l.liste->zeigen(ziel);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->objectName(), ziel);
    EXPECT_EQ(l.liste->zeile(ziel), zeile);
    EXPECT_EQ(l.gemacht.value(ziel), 1);
    // Built down to it, not to the end.
    EXPECT_LT(l.liste->zeilenGebaut(), LangeListe::anzahl);
    QApplication::processEvents();
    const QRect sichtbar = l.area.viewport()->rect();
    EXPECT_TRUE(sichtbar.contains(zeile->mapTo(l.area.viewport(), QPoint(0, 0))));
    EXPECT_TRUE(sichtbar.contains(zeile->mapTo(l.area.viewport(), QPoint(0, zeile->height() - 1))));

    // A key no longer listed gets nothing, and nothing is built for it.
    const int gebaut = l.liste->zeilenGebaut();
    EXPECT_EQ(l.liste->zeigen(QStringLiteral("weg")), nullptr);
    EXPECT_EQ(l.liste->zeilenGebaut(), gebaut);
}

TEST(ZeilenListeBauen, ARowMadeAheadIsRefreshedAfterAChangeAndGoesWithItsKey)
{
    LangeListe l;
    l.area.show();
    for (int i = 0; i < 20 && l.liste->zeilenVorrat() < l.sichtbar(); ++i)
        QApplication::processEvents();
    const auto voraus = [&](int n) { return l.schluessel[std::size_t(l.liste->zeilenGebaut() + n)]; };
    const QString erste = voraus(0);
    const QString weg = voraus(3);
    ASSERT_EQ(l.gemacht.value(erste), 1);
    ASSERT_EQ(l.gemacht.value(weg), 1);

    // The records changed, and one of them is no longer listed.
    std::vector<QString> ohne = l.schluessel;
    std::erase(ohne, weg);
    l.liste->setZeilen(ohne);
    // Listed again, its row is made anew; the other row made ahead shows the change once placed.
    l.liste->setZeilen(l.schluessel, false);
    QScrollBar* leiste = l.area.verticalScrollBar();
    for (int i = 0; i < 20 && !l.liste->zeile(weg); ++i) {
        leiste->setValue(leiste->value() + 2 * LangeListe::zeilenHoehe);
        QApplication::processEvents();
    }
    ASSERT_TRUE(l.liste->zeile(erste));
    ASSERT_TRUE(l.liste->zeile(weg));
    EXPECT_EQ(l.gemacht.value(erste), 1);
    EXPECT_EQ(l.aufgefrischt.value(erste), 1);
    EXPECT_EQ(l.gemacht.value(weg), 2);
    EXPECT_EQ(l.aufgefrischt.value(weg), 0);
}

} // namespace
} // namespace kx
