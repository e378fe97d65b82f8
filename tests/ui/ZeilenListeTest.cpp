#include "support/Rechenzeit.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/ZeilenListe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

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

TEST(ZeilenListeBauen, OneChangedKeyRefreshesItsRowBuiltOrMadeAheadAndNoOther)
{
    LangeListe l;
    l.area.show();
    for (int i = 0; i < 20 && l.liste->zeilenVorrat() < l.sichtbar(); ++i)
        QApplication::processEvents();
    const QString gebaut = l.schluessel[1];
    const QString voraus = l.schluessel[std::size_t(l.liste->zeilenGebaut())];
    ASSERT_EQ(l.gemacht.value(voraus), 1);
    l.aufgefrischt.clear();

    l.liste->zeileAuffrischen(gebaut);
    l.liste->zeileAuffrischen(voraus);
    l.liste->zeileAuffrischen(QStringLiteral("nicht gelistet"));
    EXPECT_EQ(l.aufgefrischt.value(gebaut), 1);
    EXPECT_EQ(l.aufgefrischt.value(voraus), 0) << "made ahead, it is refreshed once placed";
    QScrollBar* leiste = l.area.verticalScrollBar();
    for (int i = 0; i < 20 && !l.liste->zeile(voraus); ++i) {
        leiste->setValue(leiste->value() + 2 * LangeListe::zeilenHoehe);
        QApplication::processEvents();
    }
    ASSERT_TRUE(l.liste->zeile(voraus));
    EXPECT_EQ(l.gemacht.value(voraus), 1);
    EXPECT_EQ(l.aufgefrischt.value(voraus), 1);
    EXPECT_EQ(l.aufgefrischt.size(), 2) << "no other row was refreshed";
}

// A row that asks for more height than it gets in a full scroll area, as
// rows of labels and buttons do: laid out at its minimum.
class EngeZeile : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return {120, 22}; }
    QSize minimumSizeHint() const override { return {60, 17}; }
};

// Where a list stands on its page.
enum class Platz { seitenEnde, karteAmSeitenEnde, inZeileEinerListe, ohneScrollbereich };

// A page holding a list of `anzahl` tight rows at its place. The rows are
// listed before the page is shown, as a screen does in its constructor, or
// into the empty list of a page already shown, as when a store has loaded.
struct Seite {
    QScrollArea area;
    QWidget fenster;
    ZeilenListe* liste = nullptr;
    std::vector<QString> schluessel;

    Seite(Platz platz, int anzahl, bool spaeter)
    {
        for (int i = 0; i < anzahl; ++i)
            schluessel.push_back(QStringLiteral("zeile%1").arg(i));
        liste = new ZeilenListe([](const QString& s) { return new EngeZeile(s); }, [](QWidget*, const QString&) {});
        liste->setAbstand(2);
        liste->setZeilen(spaeter ? std::vector<QString>() : schluessel);
        area.setWidgetResizable(true);
        area.resize(360, 400);
        if (platz == Platz::ohneScrollbereich) {
            auto* spalte = new QVBoxLayout(&fenster);
            spalte->addWidget(liste);
            return;
        }
        auto* seite = new QWidget;
        auto* spalte = new QVBoxLayout(seite);
        // A long page above the list.
        auto* oben = new QLabel(QStringLiteral("Kopf"));
        oben->setFixedHeight(900);
        spalte->addWidget(oben);
        switch (platz) {
        case Platz::seitenEnde: spalte->addWidget(liste); break;
        case Platz::karteAmSeitenEnde: {
            auto* karte = new SectionCard(QStringLiteral("Projekte"), QStringLiteral("folder"));
            karte->inhalt()->addWidget(liste);
            spalte->addWidget(karte);
            break;
        }
        case Platz::inZeileEinerListe: {
            // The last card of a list of cards, each made by the outer list's factory.
            auto* aussen = new ZeilenListe(
                [this](const QString& s) {
                    auto* karte = new SectionCard(s, QStringLiteral("checklist"));
                    if (s == QStringLiteral("letzte"))
                        karte->inhalt()->addWidget(liste);
                    else
                        karte->inhalt()->addWidget(new QLabel(s));
                    return karte;
                },
                [](QWidget*, const QString&) {});
            aussen->setZeilen({QStringLiteral("erste"), QStringLiteral("zweite"), QStringLiteral("letzte")});
            spalte->addWidget(aussen);
            break;
        }
        case Platz::ohneScrollbereich: break;
        }
        area.setWidget(seite);
    }

    // Scrolls to the end as a user does, a turn between the steps, until nothing more comes.
    void bisZumEnde(bool mitScrollbereich, bool spaeter)
    {
        QWidget& oben = mitScrollbereich ? static_cast<QWidget&>(area) : fenster;
        oben.show();
        QApplication::processEvents();
        if (spaeter)
            liste->setZeilen(schluessel);
        if (!mitScrollbereich) {
            QApplication::processEvents();
            return;
        }
        QScrollBar* leiste = area.verticalScrollBar();
        for (int i = 0; i < 100; ++i) {
            QApplication::processEvents();
            const int vorher = leiste->maximum();
            leiste->setValue(leiste->maximum());
            QApplication::processEvents();
            if (leiste->maximum() == vorher && liste->zeilenGebaut() == liste->zeilenGesamt())
                break;
        }
    }
};

void alleZeilenErreicht(Platz platz, const char* name, bool spaeter, int anzahl)
{
    SCOPED_TRACE(name + std::string(spaeter ? ", listed once shown" : ", listed before shown")
                 + ", rows: " + std::to_string(anzahl));
    Seite s(platz, anzahl, spaeter);
    const bool mitScrollbereich = platz != Platz::ohneScrollbereich;
    s.bisZumEnde(mitScrollbereich, spaeter);
    ASSERT_TRUE(s.liste->isVisible());
    EXPECT_EQ(s.liste->zeilenGebaut(), anzahl);
    for (const QString& k : s.schluessel)
        ASSERT_NE(s.liste->zeile(k), nullptr) << qPrintable(k);
    if (!mitScrollbereich)
        return;
    // Scrolled to the end, the last row is in view and nothing waits below it.
    QWidget* letzte = s.liste->zeile(s.schluessel.back());
    EXPECT_TRUE(s.area.viewport()->rect().contains(letzte->mapTo(s.area.viewport(), QPoint(0, letzte->height() - 1))));
    EXPECT_LT(s.area.widget()->height() - letzte->mapTo(s.area.widget(), QPoint(0, letzte->height())).y(), 60);
}

TEST(ZeilenListeBauen, EveryRowIsReachedByScrollingWhereverTheListStands)
{
    const struct {
        Platz platz;
        const char* name;
    } faelle[] = {
        {Platz::seitenEnde, "at the end of a long page"},
        {Platz::karteAmSeitenEnde, "in a card at the end of a long page"},
        {Platz::inZeileEinerListe, "in the last card of a list of cards"},
        {Platz::ohneScrollbereich, "without a scroll area"},
    };
    for (const auto& fall : faelle)
        for (const bool spaeter : {false, true})
            for (const int anzahl : {13, 42, 120})
                alleZeilenErreicht(fall.platz, fall.name, spaeter, anzahl);
}

// A page's column that counts how often it is laid out.
class ZaehlendeSpalte : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    void setGeometry(const QRect& r) override
    {
        ++gesetzt;
        QVBoxLayout::setGeometry(r);
    }
    int gesetzt = 0;
};

// Rows listed into a shown page, the list in a card below a heading as the
// tabs hold theirs: each row shown must not lay out the page again, and the
// rows are measured where the page puts them, so no more are built than
// reach the view's end.
TEST(ZeilenListeBauen, RowsListedIntoAShownPageLayItOutAFewTimesNotOncePerRowAndFillTheViewInOneStep)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(360, 400);
    auto* seite = new QWidget;
    auto* spalte = new ZaehlendeSpalte(seite);
    spalte->addWidget(new QLabel(QStringLiteral("Kopf")));
    auto* karte = new SectionCard(QStringLiteral("Ordner"), QStringLiteral("folder"));
    auto* liste = new ZeilenListe([](const QString& s) { return new EngeZeile(s); }, [](QWidget*, const QString&) {});
    liste->setAbstand(2);
    karte->inhalt()->addWidget(liste);
    spalte->addWidget(karte);
    spalte->addStretch(1);
    area.setWidget(seite);
    area.show();
    QApplication::processEvents();

    std::vector<QString> schluessel;
    for (int i = 0; i < 200; ++i)
        schluessel.push_back(QStringLiteral("zeile%1").arg(i));
    spalte->gesetzt = 0;
    liste->setZeilen(schluessel);
    EXPECT_LT(spalte->gesetzt, liste->zeilenGebaut() / 2) << "page laid out once per row";

    // The built rows reach the view's end, with at most one step of rows below it.
    const QWidget* letzte = liste->zeilen().back();
    const int unten = letzte->mapTo(area.viewport(), QPoint(0, letzte->height())).y();
    EXPECT_GE(unten, area.viewport()->height());
    const int proZeile = letzte->height() + 2;
    EXPECT_LE(liste->zeilenGebaut(), area.viewport()->height() / proZeile + 8 + 1);
}

// A card's column that counts how often it is laid out.
struct ZaehlenderAbstand : QSpacerItem {
    explicit ZaehlenderAbstand(int& gesetzt)
        : QSpacerItem(0, 0)
        , m_gesetzt(gesetzt)
    {
    }
    void setGeometry(const QRect& r) override
    {
        ++m_gesetzt;
        QSpacerItem::setGeometry(r);
    }
    int& m_gesetzt;
};

// Rows on cards of their own, listed into a shown page: a card's column
// rests while its rows are put on it, as the list's own does, and lays them
// out once after, not once more for each row put on it.
TEST(ZeilenListeBauen, RowsPutOnTheListsCardsAreLaidOutOnceNotOncePerRow)
{
    QWidget seite;
    auto* spalte = new QVBoxLayout(&seite);
    auto* liste = new ZeilenListe([](const QString& s) { return new EngeZeile(s); }, [](QWidget*, const QString&) {});
    spalte->addWidget(liste);
    spalte->addStretch(1);
    seite.resize(360, 400);
    const auto gruppen = [](int zeilen) {
        std::vector<ZeilenListe::Gruppe> out;
        for (const QString& name : {QStringLiteral("offen"), QStringLiteral("fertig")}) {
            ZeilenListe::Gruppe g{name, ZeilenListe::Karte{name, QStringLiteral("folder"), QString()}, {}};
            for (int i = 0; i < zeilen; ++i)
                g.zeilen.push_back(name + QString::number(i));
            out.push_back(std::move(g));
        }
        return out;
    };
    liste->setGruppen(gruppen(1));
    seite.show();
    QApplication::processEvents();
    int gesetzt = 0;
    for (SectionCard* karte : liste->karten())
        karte->inhalt()->addItem(new ZaehlenderAbstand(gesetzt));

    liste->setGruppen(gruppen(30));
    ASSERT_EQ(liste->zeilenGebaut(), 60);
    EXPECT_LE(gesetzt, 2 * 4) << "a card laid out again for each row put on it";
}

// A button row that comes, or grows, at the end of a page: a click in the
// same turn, where the page shows the row, reaches it. The columns above the
// list, up to the scroll area's view, are laid out after the rows moved, not
// a turn later.
TEST(ZeilenListeBauen, AChangedRowsButtonTakesAClickInTheSameTurn)
{
    QHash<QString, int> geklickt;
    QHash<QString, int> hoehe;
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    auto* kopf = new QLabel(QStringLiteral("Kopf"));
    kopf->setFixedHeight(300);
    spalte->addWidget(kopf);
    auto* karte = new SectionCard(QStringLiteral("Aufgaben"), QStringLiteral("checklist"));
    auto* liste = new ZeilenListe(
        [&](const QString& s) {
            auto* knopf = new QPushButton(s);
            knopf->setFixedHeight(hoehe.value(s, 30));
            QObject::connect(knopf, &QPushButton::clicked, [&geklickt, s] { ++geklickt[s]; });
            return knopf;
        },
        [&](QWidget* w, const QString& s) { w->setFixedHeight(hoehe.value(s, 30)); });
    karte->inhalt()->addWidget(liste);
    spalte->addWidget(karte);
    spalte->addStretch(1);
    area.setWidget(seite);
    liste->setAlleBauen();
    liste->setZeilen({QStringLiteral("a"), QStringLiteral("b")});
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::processEvents();

    // Clicked near its lower edge, as a user's click is sent: to the window,
    // which finds the row there. The row stands where it is then painted.
    const auto klickInDieserRunde = [&](const QString& s) {
        SCOPED_TRACE(qPrintable(s));
        geklickt.clear();
        QWidget* zeile = liste->zeile(s);
        area.ensureWidgetVisible(zeile, 0, 0);
        const QRect sofort(zeile->mapTo(seite, QPoint()), zeile->size());
        QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {}, zeile->mapTo(&area, QPoint(zeile->width() / 2, zeile->height() - 4)));
        EXPECT_EQ(geklickt, (QHash<QString, int>{{s, 1}}));
        QApplication::processEvents();
        EXPECT_EQ(QRect(zeile->mapTo(seite, QPoint()), zeile->size()), sofort) << "the row moved a turn later";
    };
    // A row added at the end.
    liste->setZeilen({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    klickInDieserRunde(QStringLiteral("c"));
    // A row that grew pushes the one below it down.
    hoehe[QStringLiteral("b")] = 90;
    liste->setZeilen({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    klickInDieserRunde(QStringLiteral("c"));
}

// A long list of fields: a refresh leaves a field being typed in alone, as the screens' rows do.
struct FeldListe {
    QScrollArea area;
    ZeilenListe* liste;
    QHash<QString, int> gemacht;

    explicit FeldListe(const std::vector<QString>& schluessel)
    {
        liste = new ZeilenListe(
            [this](const QString& s) {
                ++gemacht[s];
                auto* feld = new QLineEdit(s);
                feld->setObjectName(s);
                return feld;
            },
            [](QWidget* w, const QString& s) {
                auto* feld = static_cast<QLineEdit*>(w);
                if (!feld->hasFocus())
                    feld->setText(s);
            });
        area.setWidgetResizable(true);
        area.setWidget(liste);
        area.resize(300, 400);
        liste->setZeilen(schluessel);
    }
};

TEST(ZeilenListeBauen, AFieldBeingTypedInFarDownKeepsItsTextAndFocusAcrossStoreChanges)
{
    std::vector<QString> schluessel;
    for (int i = 0; i < 300; ++i)
        schluessel.push_back(QStringLiteral("zeile%1").arg(i));
    FeldListe l(schluessel);
    l.area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l.area));
    const QString ziel = schluessel[150];
    QPointer<QLineEdit> feld = static_cast<QLineEdit*>(l.liste->zeigen(ziel));
    ASSERT_TRUE(feld);
    feld->setFocus();
    QTest::keyClicks(feld, QStringLiteral(" getippt"));
    const QString getippt = ziel + QStringLiteral(" getippt");
    ASSERT_EQ(feld->text(), getippt);

    const auto gleichGeblieben = [&](const char* wann) {
        SCOPED_TRACE(wann);
        QApplication::processEvents();
        ASSERT_TRUE(feld);
        EXPECT_EQ(l.liste->zeile(ziel), feld.data());
        EXPECT_EQ(l.gemacht.value(ziel), 1);
        EXPECT_EQ(feld->text(), getippt);
        EXPECT_EQ(QApplication::focusWidget(), feld.data());
        EXPECT_TRUE(feld->isVisible());
    };
    // The same records changed.
    l.liste->setZeilen(schluessel);
    gleichGeblieben("after a change of the same records");
    // Records added above push the row further down than the list had built.
    std::vector<QString> mehr;
    for (int i = 0; i < 40; ++i)
        mehr.push_back(QStringLiteral("neu%1").arg(i));
    mehr.insert(mehr.end(), schluessel.begin(), schluessel.end());
    l.liste->setZeilen(mehr);
    gleichGeblieben("after records were added above");
    // Records above gone, and the list sorted the other way round.
    std::vector<QString> umgekehrt(schluessel.rbegin(), schluessel.rend() - 100);
    l.liste->setZeilen(umgekehrt);
    gleichGeblieben("after records above went and the order turned");

    // Its own record gone, the row goes with it; the focus moves on and the list stays whole.
    std::erase(umgekehrt, ziel);
    l.liste->setZeilen(umgekehrt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(feld);
    EXPECT_EQ(l.liste->zeile(ziel), nullptr);
    for (QWidget* zeile : l.liste->zeilen())
        EXPECT_TRUE(zeile->isVisible());
}

// Records sorted into groups on cards, as documents by kind: a record that
// moves to another group takes its row along, with what was typed in it,
// and nothing is made anew.
TEST(ZeilenListeBauen, ARecordMovedToAnotherGroupTakesItsRowAlong)
{
    QHash<QString, int> gemacht;
    QWidget fenster;
    auto* spalte = new QVBoxLayout(&fenster);
    auto* liste = new ZeilenListe(
        [&](const QString& s) {
            ++gemacht[s];
            auto* feld = new QLineEdit(s);
            feld->setObjectName(s);
            return feld;
        },
        [](QWidget*, const QString&) {});
    spalte->addWidget(liste);
    const auto gruppe = [](const QString& name, std::vector<QString> zeilen) {
        return ZeilenListe::Gruppe{name, ZeilenListe::Karte{name, QStringLiteral("folder"), QString()}, std::move(zeilen)};
    };
    liste->setGruppen({gruppe(QStringLiteral("offen"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
                       gruppe(QStringLiteral("fertig"), {QStringLiteral("d")})});
    fenster.show();
    QApplication::processEvents();
    QPointer<QLineEdit> b = static_cast<QLineEdit*>(liste->zeile(QStringLiteral("b")));
    ASSERT_TRUE(b);
    b->setText(QStringLiteral("b getippt"));

    liste->setGruppen({gruppe(QStringLiteral("offen"), {QStringLiteral("a"), QStringLiteral("c")}),
                       gruppe(QStringLiteral("fertig"), {QStringLiteral("b"), QStringLiteral("d")})});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_TRUE(b);
    EXPECT_EQ(liste->zeile(QStringLiteral("b")), b.data());
    EXPECT_EQ(b->text(), QStringLiteral("b getippt"));
    EXPECT_TRUE(b->isVisible());
    const std::vector<SectionCard*> karten = liste->karten();
    ASSERT_EQ(karten.size(), 2u);
    EXPECT_EQ(b->parentWidget(), karten[1]);
    EXPECT_EQ(karten[1]->inhalt()->indexOf(b), 0);
    EXPECT_LT(b->mapTo(&fenster, QPoint()).y(), liste->zeile(QStringLiteral("d"))->mapTo(&fenster, QPoint()).y());
    EXPECT_EQ(karten[0]->inhalt()->indexOf(b), -1);
    for (const QString& s : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        EXPECT_EQ(gemacht.value(s), 1) << qPrintable(s);
}

} // namespace
} // namespace kx
