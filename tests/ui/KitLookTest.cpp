#include "ui/kit/Kit.h"
#include "ui/kit/KitStil.h"
#include "ui/kit/MessageBar.h"
#include "ui/kit/SymbolBild.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"
#include "ui/main/AreaButton.h"
#include "ui/main/AreaSwitcher.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QStackedWidget>
#include <QLocale>
#include <QPalette>
#include <QPixmapCache>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

int deckendePixel(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 40;
    return count;
}

} // namespace

TEST(SymbolIcon, NoSymbolIsEverBlank)
{
    QStringList symbole = knownSymbols();
    symbole << QStringLiteral("gibt.es.nicht") << QString();
    for (const QString& symbol : symbole) {
        SCOPED_TRACE(symbol.toStdString());
        const QPixmap pixmap = symbolPixmap(symbol, 16, Qt::black);
        ASSERT_EQ(pixmap.size(), QSize(16, 16));
        EXPECT_GT(deckendePixel(pixmap), 6);
        EXPECT_FALSE(symbolIcon(symbol).isNull());
    }
    // Tinting keeps the shape and takes the colour.
    const QImage rot = symbolPixmap(QStringLiteral("circle"), 16, QColor(255, 0, 0)).toImage();
    bool nurRot = true;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(rot.pixel(x, y)) == 255 && (qGreen(rot.pixel(x, y)) != 0 || qRed(rot.pixel(x, y)) != 255))
                nurRot = false;
    EXPECT_TRUE(nurRot);
}

// A symbol the kit draws offers four sides, but is drawn only at the sides
// the pictures asked of it pick, and shows what it showed with all four drawn.
TEST(SymbolIcon, ADrawnSymbolIsDrawnOnlyAtTheSidesItsPicturesPick)
{
    // A name of its own, so no other test has drawn it: drawn as a stand-in.
    const QString name = u"nur.hier.gezeichnet"_s;
    const QIcon icon = symbolIcon(name);
    const int vorher = symbolZeichnungen();
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    icon.pixmap(QSize(16, 16), QIcon::Disabled);
    EXPECT_EQ(symbolZeichnungen() - vorher, 1) << "a 16 pixel picture, plain and faded, needs one side";

    // The icon as it was made: the stand-in drawn in grey at all four sides.
    QIcon alleSeiten;
    for (int seite : {16, 24, 32, 48})
        alleSeiten.addPixmap(symbolPixmap(name, seite, QColor(110, 110, 115)));
    const auto gemalt = [](const QIcon& i, QSize groesse, qreal dpr) {
        QImage bild(groesse * dpr, QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter painter(&bild);
        i.paint(&painter, QRect(QPoint(0, 0), groesse));
        return bild;
    };
    struct Fall {
        QSize groesse;
        qreal dpr;
    };
    // Another symbol of the same stand-in, only painted, first on a device of
    // two pixels to the point.
    const QIcon gemaltesSymbol = symbolIcon(u"nur.hier.gemalt"_s);
    for (const auto& [groesse, dpr] : {Fall{{12, 12}, 2}, Fall{{20, 14}, 2}, Fall{{30, 20}, 1}, Fall{{16, 16}, 1},
                                       Fall{{20, 20}, 1}, Fall{{40, 40}, 1}, Fall{{64, 64}, 1}}) {
        SCOPED_TRACE(std::to_string(groesse.width()) + "x" + std::to_string(groesse.height()) + " at " + std::to_string(dpr));
        // The symbol's engine passes on the request in device pixels.
        EXPECT_EQ(icon.pixmap(groesse, dpr).toImage(), alleSeiten.pixmap(groesse * dpr, dpr).toImage());
        EXPECT_EQ(gemalt(gemaltesSymbol, groesse, dpr), gemalt(alleSeiten, groesse, dpr));
    }
    EXPECT_EQ(icon.availableSizes(), alleSeiten.availableSizes());
}

// The update button's symbol is an arrow pointing down in an open ring: a
// filled badge (the theme's update symbol, cogged) reads as the settings.
TEST(SymbolIcon, TheUpdateSymbolIsAnArrowDownInARing)
{
    const QImage bild = symbolPixmap(QStringLiteral("arrow.down.circle"), 32, Qt::black).toImage().convertToFormat(QImage::Format_ARGB32);
    const auto deckt = [&](double x, double y) { return qAlpha(bild.pixel(int(x * 32), int(y * 32))) > 100; };
    for (int i = 0; i < 16; ++i) {
        const double winkel = M_PI * i / 8;
        EXPECT_TRUE(deckt(0.5 + 0.38 * std::cos(winkel), 0.5 + 0.38 * std::sin(winkel))) << "ring at " << i * 22.5 << "°";
    }
    for (const auto& [x, y] : {std::pair{0.27, 0.35}, std::pair{0.73, 0.35}, std::pair{0.32, 0.7}, std::pair{0.68, 0.7}})
        EXPECT_FALSE(deckt(x, y)) << "inside the ring at " << x << ", " << y;
    const auto breite = [&](double y) {
        int n = 0;
        for (int x = 8; x < 24; ++x)
            n += qAlpha(bild.pixel(x, int(y * 32))) > 100;
        return n;
    };
    EXPECT_TRUE(deckt(0.5, 0.35)) << "the shaft";
    EXPECT_GT(breite(0.6), breite(0.35)) << "the head is at the bottom";
}

// Without a desktop theme the symbols are asked of Adwaita before hicolor,
// so hicolor's large index is not read at the start; every symbol, at a
// small and a large size, shows the picture it showed with hicolor asked first
// (and Adwaita's SVG files, parsed once by the kit, what Qt's engine draws).
TEST(SymbolIcon, AdwaitaAskedFirstShowsWhatHicolorFirstShowed)
{
    symbolPixmap(QStringLiteral("gearshape"), 16, Qt::black);
    if (QIcon::themeName() != QStringLiteral("Adwaita") && QIcon::themeName() != QStringLiteral("hicolor"))
        GTEST_SKIP() << "a desktop theme is set: " << QIcon::themeName().toStdString();
    ASSERT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
    const auto bilder = [] {
        std::vector<QImage> alle;
        for (const QString& symbol : knownSymbols())
            for (int seite : {16, 32})
                for (qreal dpr : {1.0, 2.0})
                    alle.push_back(symbolPixmap(symbol, seite, Qt::black, dpr).toImage());
        return alle;
    };
    const std::vector<QImage> adwaitaZuerst = bilder();
    QIcon::setThemeName(QStringLiteral("hicolor"));
    QPixmapCache::clear();
    const std::vector<QImage> hicolorZuerst = bilder();
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QPixmapCache::clear();
    ASSERT_EQ(adwaitaZuerst.size(), hicolorZuerst.size());
    for (std::size_t i = 0; i < adwaitaZuerst.size(); ++i) {
        SCOPED_TRACE(knownSymbols().at(qsizetype(i / 4)).toStdString());
        EXPECT_EQ(adwaitaZuerst[i], hicolorZuerst[i]);
    }
}

// Drawn when painted, the symbol must take the room and the pixels a label
// with the finished picture has: drawn, from the theme, a stand-in; placed
// by the alignment; faded when disabled; and a new symbol replaces the old.
TEST(SymbolBild, PaintsWhatALabelWithTheFinishedSymbolShows)
{
    const QColor farbe(30, 90, 200);
    const auto vergleichen = [&](SymbolBild& bild, const QString& symbol, Qt::Alignment ausrichtung, bool an) {
        QLabel vorbild;
        vorbild.setPixmap(symbolPixmap(symbol, 14, farbe));
        for (QLabel* l : std::initializer_list<QLabel*>{&vorbild, &bild}) {
            l->setAlignment(ausrichtung);
            l->setEnabled(an);
            l->resize(40, 30);
        }
        EXPECT_EQ(bild.sizeHint(), vorbild.sizeHint());
        EXPECT_EQ(bild.grab().toImage(), vorbild.grab().toImage());
    };
    for (const QString& symbol : {QStringLiteral("circle"), QStringLiteral("mic"), QStringLiteral("gibt.es.nicht")})
        for (const Qt::Alignment ausrichtung : {Qt::Alignment(Qt::AlignCenter), Qt::AlignTop | Qt::AlignLeft})
            for (const bool an : {true, false}) {
                SCOPED_TRACE(symbol.toStdString() + (an ? "" : " disabled"));
                SymbolBild bild(symbol, 14, farbe);
                vergleichen(bild, symbol, ausrichtung, an);
            }
    SymbolBild bild(QStringLiteral("mic"), 14, farbe);
    bild.grab();
    bild.setSymbol(QStringLiteral("circle"), 14, farbe);
    vergleichen(bild, QStringLiteral("circle"), Qt::AlignCenter, true);
}

TEST(KitColours, FollowTheDesktopPalette)
{
    QPalette hell;
    hell.setColor(QPalette::Window, Qt::white);
    hell.setColor(QPalette::WindowText, Qt::black);
    hell.setColor(QPalette::Highlight, QColor(0, 90, 200));
    QPalette dunkel = hell;
    dunkel.setColor(QPalette::Window, QColor(30, 30, 30));
    dunkel.setColor(QPalette::WindowText, Qt::white);

    EXPECT_FALSE(Kit::isDark(hell));
    EXPECT_TRUE(Kit::isDark(dunkel));
    EXPECT_EQ(Kit::colour(Kit::Role::accent, hell), QColor(0, 90, 200));
    EXPECT_EQ(Kit::colour(Kit::Role::primary, dunkel), QColor(Qt::white));
    // Named colours are lighter on a dark window so they keep their contrast.
    for (const Kit::Role role : {Kit::Role::red, Kit::Role::orange, Kit::Role::green, Kit::Role::blue, Kit::Role::purple})
        EXPECT_GT(Kit::colour(role, dunkel).lightness(), Kit::colour(role, hell).lightness());
    // The text hierarchy fades step by step.
    EXPECT_GT(Kit::colour(Kit::Role::secondary, hell).alphaF(), Kit::colour(Kit::Role::tertiary, hell).alphaF());
    EXPECT_GT(Kit::colour(Kit::Role::tertiary, hell).alphaF(), Kit::colour(Kit::Role::quaternary, hell).alphaF());
}

TEST(KitColours, ARoleGivesTheSameColourHoweverOftenAndAfterWhateverItIsSet)
{
    const std::vector<Kit::Role> rollen{Kit::Role::primary, Kit::Role::secondary, Kit::Role::tertiary,
                                        Kit::Role::quaternary, Kit::Role::accent, Kit::Role::onAccent,
                                        Kit::Role::red, Kit::Role::orange, Kit::Role::yellow, Kit::Role::green,
                                        Kit::Role::blue, Kit::Role::purple, Kit::Role::teal, Kit::Role::gray};
    QWidget eltern;
    auto* label = new QLabel(QStringLiteral("Schritt"), &eltern);
    QLabel ohneEltern(QStringLiteral("Uhr"));
    const QColor grau = label->palette().color(QPalette::Disabled, QPalette::WindowText);
    for (QLabel* l : {label, &ohneEltern}) {
        const QPalette geerbt = l == label ? eltern.palette() : QApplication::palette(l);
        for (const Kit::Role vorher : rollen)
            for (const Kit::Role rolle : rollen) {
                Kit::setTextRole(l, vorher);
                // Set again and again, as a row that follows its record does on every change.
                for (int i = 0; i < 4; ++i)
                    Kit::setTextRole(l, rolle);
                const QColor soll = Kit::colour(rolle, geerbt);
                for (const auto gruppe : {QPalette::Active, QPalette::Inactive})
                    for (const auto farbe : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                        ASSERT_EQ(l->palette().color(gruppe, farbe), soll)
                            << int(vorher) << " -> " << int(rolle) << " group " << int(gruppe) << " role " << int(farbe);
            }
    }
    // A disabled label keeps the style's grey.
    EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText), grau);
}

TEST(AreaSwitcher, KeyboardReachesEveryButtonAndFocusIsDrawn)
{
    AreaSwitcher switcher;
    switcher.resize(400, 60);
    switcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&switcher));
    AreaButton* erster = switcher.buttons().front();
    erster->setFocus();
    ASSERT_TRUE(erster->hasFocus());
    for (int i = 1; i < switcher.buttons().size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), switcher.buttons()[i]);
    }
    for (const AreaButton* button : switcher.buttons())
        EXPECT_FALSE(button->accessibleName().isEmpty());

    // A focused button looks different from the same button without focus.
    erster->setFocus();
    const QImage mitFokus = erster->grab().toImage();
    switcher.buttons()[1]->setFocus();
    const QImage ohneFokus = erster->grab().toImage();
    EXPECT_NE(mitFokus, ohneFokus);
}

// The switcher's row is shared equally and a label fits itself into its
// share, so no button asks for its label's width: a long label (a translation)
// neither widens the button's hint nor its share of the row.
TEST(AreaSwitcher, AButtonAsksForNoRoomForItsLabel)
{
    QWidget zeile;
    auto* layout = new QHBoxLayout(&zeile);
    auto* kurz = new AreaButton(SidebarMode::aufgaben, u"Tasks"_s, u"checklist"_s);
    auto* lang = new AreaButton(SidebarMode::planung, u"Kapazitäts- und Ressourcenplanung"_s, u"calendar"_s);
    layout->addWidget(kurz);
    layout->addWidget(lang);
    for (const bool gewaehlt : {false, true}) {
        lang->setChecked(gewaehlt);
        EXPECT_EQ(lang->sizeHint(), kurz->sizeHint()) << "gewählt " << gewaehlt;
        EXPECT_EQ(lang->minimumSizeHint(), kurz->minimumSizeHint());
    }
    zeile.resize(180, 60);
    zeile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zeile));
    EXPECT_EQ(lang->width(), kurz->width());
}

TEST(MessageBar, ShowsTheCoresTextAndCloses)
{
    MessageBar bar;
    EXPECT_TRUE(bar.isHidden());
    bar.showMessage(MessageBar::Kind::error, QStringLiteral("projects.json ist vorhanden, aber nicht lesbar."));
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.text(), "projects.json ist vorhanden, aber nicht lesbar.");
    EXPECT_EQ(bar.kind(), MessageBar::Kind::error);
    bar.showMessage(MessageBar::Kind::warning, QString());
    EXPECT_TRUE(bar.isHidden()) << "an empty text clears the bar";
}

// Lines added one after another: failures stand first whatever came before
// them, and the bar stays an error once one came; showing or closing starts over.
TEST(MessageBar, AddedLinesPutFailuresFirstAndNeverLetANoteHideOne)
{
    using K = MessageBar::Kind;
    struct Fall {
        std::vector<std::pair<K, QString>> zeilen;
        K art;
        QString text;
    };
    const std::vector<Fall> faelle{
        {{{K::info, u"a"_s}, {K::info, u"b"_s}}, K::info, u"a\nb"_s},
        {{{K::error, u"kaputt"_s}, {K::info, u"fertig"_s}}, K::error, u"kaputt\nfertig"_s},
        {{{K::info, u"fertig"_s}, {K::error, u"kaputt"_s}}, K::error, u"kaputt\nfertig"_s},
        {{{K::info, u"a"_s}, {K::warning, u"w"_s}, {K::info, u"b"_s}}, K::warning, u"a\nw\nb"_s},
        {{{K::error, u"x"_s}, {K::warning, u"w"_s}, {K::error, u"y"_s}}, K::error, u"x\ny\nw"_s},
    };
    for (const Fall& f : faelle) {
        MessageBar bar;
        for (const auto& [art, text] : f.zeilen)
            bar.hinzufuegen(art, text);
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(bar.kind(), f.art);
        EXPECT_EQ(bar.text(), f.text);
        EXPECT_FALSE(bar.isHidden());
    }
    MessageBar bar;
    bar.hinzufuegen(K::error, u"alt"_s);
    bar.showMessage(K::info, u"neu"_s);
    bar.hinzufuegen(K::info, u"dazu"_s);
    EXPECT_EQ(bar.kind(), K::info);
    EXPECT_EQ(bar.text(), u"neu\ndazu"_s);
    bar.clear();
    bar.hinzufuegen(K::info, u"frisch"_s);
    EXPECT_EQ(bar.text(), u"frisch"_s);
}

TEST(ZahlText, FixedFiguresFollowTheInterfaceLanguageNotLcNumeric)
{
    const QLocale vorher;
    const std::string cVorher = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Fall {
        double wert;
        int stellen;
        const char* deutsch;
        const char* englisch;
    };
    for (const Fall& f : {Fall{19.5, 1, "19,5", "19.5"}, Fall{8.0, 1, "8,0", "8.0"}, Fall{0.25, 2, "0,25", "0.25"},
                          Fall{1234.5, 1, "1234,5", "1234.5"}, Fall{-3.0, 0, "-3", "-3"}}) {
        EXPECT_EQ(ZahlText::fest(f.wert, f.stellen), QString::fromUtf8(f.deutsch));
        EXPECT_EQ(ZahlText::fest(f.wert, f.stellen, QLocale(QLocale::English)), QString::fromUtf8(f.englisch));
    }
    std::setlocale(LC_NUMERIC, cVorher.c_str());
    QLocale::setDefault(vorher);
}

// The application's font at the first pixel size whose accented capitals
// stand above its ascent (mit) or do not (not mit).
QFont schriftMitUeberstand(bool mit)
{
    QFont schrift = QApplication::font();
    for (int pixel = 8; pixel < 40 && (KitStil::ueberstand(schrift) > 0) != mit; ++pixel)
        schrift.setPixelSize(pixel);
    return schrift;
}

// A label hidden where its layout does not measure it gets its room when it
// is shown, as a shown one gets it at once; hidden in a stack, which
// measures its hidden pages, keeping its room, or placed by hand, it gets
// it at once.
TEST(KitFonts, AHiddenLabelGetsTheRoomOfItsCapitalsWhenShown)
{
    KitStil stil;
    const QFont schrift = schriftMitUeberstand(true);
    const int raum = KitStil::ueberstand(schrift);
    ASSERT_GT(raum, 0);
    QWidget fenster;
    fenster.setStyle(&stil);
    auto* spalte = new QVBoxLayout(&fenster);
    auto* seiten = new QStackedWidget;
    spalte->addWidget(seiten);
    const auto label = [&](QWidget* eltern, bool raumHalten) {
        auto* l = new QLabel(u"Übersicht"_s, eltern);
        l->setFont(schrift);
        l->setStyle(&stil);
        QSizePolicy politik = l->sizePolicy();
        politik.setRetainSizeWhenHidden(raumHalten);
        l->setSizePolicy(politik);
        return l;
    };
    QLabel* versteckt = label(&fenster, false);
    auto* zeile = new QHBoxLayout;
    spalte->addLayout(zeile);
    zeile->addWidget(versteckt);
    versteckt->hide();
    QLabel* vonHand = label(&fenster, false);
    vonHand->hide();
    QLabel* gehalten = label(&fenster, true);
    spalte->addWidget(gehalten);
    gehalten->hide();
    QLabel* seite = label(nullptr, false);
    seiten->addWidget(new QWidget);
    seiten->addWidget(seite);
    fenster.ensurePolished();
    EXPECT_EQ(gehalten->contentsMargins().top(), raum) << "its layout measures it hidden";
    EXPECT_EQ(seite->contentsMargins().top(), raum) << "the stack measures its hidden pages";
    EXPECT_EQ(vonHand->contentsMargins().top(), raum) << "placed by hand, it may be sized while hidden";
    EXPECT_EQ(versteckt->contentsMargins().top(), 0) << "its font waits until it is shown";

    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    versteckt->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(versteckt->contentsMargins().top(), raum);
    EXPECT_GE(versteckt->height(), versteckt->sizeHint().height());
}

// While a window is built hidden its labels ask for no font: one polished
// as its page is shown, and one given a font after, get their room as the
// build ends, before the window is laid out. A label gone meanwhile is
// passed over; a build within another waits for the outer one to end.
TEST(KitFonts, LabelsOfAWindowBuiltHiddenGetTheirRoomAsTheBuildEnds)
{
    KitStil stil;
    const QFont schrift = schriftMitUeberstand(true);
    const int raum = KitStil::ueberstand(schrift);
    ASSERT_GT(raum, 0);
    QFont ohneUeberstand = schriftMitUeberstand(false);
    ASSERT_EQ(KitStil::ueberstand(ohneUeberstand), 0);

    QWidget fenster;
    fenster.setStyle(&stil);
    auto* spalte = new QVBoxLayout(&fenster);
    const auto label = [&](const QFont& font) {
        auto* l = new QLabel(u"Übersicht"_s);
        l->setFont(font);
        l->setStyle(&stil);
        spalte->addWidget(l);
        return l;
    };
    std::optional<KitStil::Aufschub> bau(std::in_place);
    auto* seiten = new QStackedWidget;
    spalte->addWidget(seiten);
    auto* seite = new QLabel(u"Übersicht"_s);
    seite->setFont(schrift);
    seite->setStyle(&stil);
    seiten->addWidget(seite);
    ASSERT_TRUE(seite->testAttribute(Qt::WA_WState_Polished)) << "the stack shows its first page as it comes in";
    QLabel* spaeter = label(ohneUeberstand);
    spaeter->ensurePolished();
    spaeter->setFont(schrift);
    QLabel* weg = label(schrift);
    weg->ensurePolished();
    delete weg;
    EXPECT_EQ(seite->contentsMargins().top(), 0);
    EXPECT_EQ(spaeter->contentsMargins().top(), 0);
    {
        const KitStil::Aufschub innen;
    }
    EXPECT_EQ(seite->contentsMargins().top(), 0) << "the outer build goes on";

    bau.reset();
    EXPECT_EQ(seite->contentsMargins().top(), raum);
    EXPECT_EQ(spaeter->contentsMargins().top(), raum);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_GE(spaeter->height(), spaeter->sizeHint().height());
}

// A label sized to its own hint must still show the dots of a capital
// umlaut: at the small text sizes the hinted glyph reaches above the font's
// ascent, and the label clips what lies outside its rectangle.
TEST(KitFonts, CapitalUmlautsKeepTheirDotsInALabelOfItsOwnHeight)
{
    // The ink of a text: how far its pixels stand off the label's background.
    KitStil stil;
    // Half the labels take their font before the style sees them, half after,
    // starting from a font that needs no room.
    bool spaeter = false;
    QFont ohneUeberstand = schriftMitUeberstand(false);
    ASSERT_EQ(KitStil::ueberstand(ohneUeberstand), 0);
    const auto tinte = [&](const QString& text, const QFont& font, bool eigeneHoehe) {
        QLabel label(text);
        label.setFont(spaeter ? ohneUeberstand : font);
        label.setStyle(&stil);
        label.ensurePolished();
        if (spaeter)
            label.setFont(font);
        label.resize(label.sizeHint().width(), eigeneHoehe ? label.sizeHint().height() : 4 * label.sizeHint().height());
        const QImage bild = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int grund = qGray(bild.pixel(0, 0));
        long summe = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                summe += std::abs(qGray(bild.pixel(x, y)) - grund);
        return summe;
    };
    // Desktops start the program at 9 to 11 points.
    for (const qreal punkte : {9.0, 10.0, 11.0})
    for (const Kit::Text stil : {Kit::Text::body, Kit::Text::headline, Kit::Text::title2, Kit::Text::title3,
                                 Kit::Text::callout, Kit::Text::caption, Kit::Text::caption2}) {
        for (const bool fett : {false, true}) {
            SCOPED_TRACE(testing::Message() << punkte << " pt, Stil " << int(stil) << (fett ? " fett" : ""));
            QFont basis = QApplication::font();
            basis.setPointSizeF(punkte);
            const QFont schrift = fett ? Kit::bold(Kit::font(stil, basis)) : Kit::font(stil, basis);
            spaeter = !spaeter;
            for (const auto& [mit, ohne] : {std::pair{u"Ä", u"A"}, {u"Ö", u"O"}, {u"Ü", u"U"}}) {
                const QString umlaut = QString::fromUtf16(mit);
                const QString grund = QString::fromUtf16(ohne);
                const long punkteFrei = tinte(umlaut, schrift, false) - tinte(grund, schrift, false);
                const long punkteImLabel = tinte(umlaut, schrift, true) - tinte(grund, schrift, true);
                ASSERT_GT(punkteFrei, 0) << umlaut.toStdString();
                EXPECT_GE(punkteImLabel, punkteFrei * 9 / 10) << umlaut.toStdString();
            }
        }
    }
}
