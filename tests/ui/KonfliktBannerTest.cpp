#include "base/Clock.h"
#include "base/Isoliert.h"
#include "base/UserDefaults.h"
#include "sync/SyncArbeitsplatz.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/TestEnvironment.h"
#include "ui/main/BannerStapel.h"

#include "support/Fotoalbum.h"
#include "support/Sprache.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Bert meets a project conflict, then a pool conflict: the banner counts
// one and then two, in German and in English.
class KonfliktBannerTest : public SyncLaufTest {};

TEST_F(KonfliktBannerTest, CountsOneOrManyConflictsInGermanAndEnglish)
{
    const BannerStapel banner(SpeicherStand{*b->projekte, *b->sessions, *b->personen, *b->entwuerfe}, *b->engine,
                              UserDefaults::shared());
    const auto lesen = [&] {
        QStringList texte{banner.konfliktText()};
        const Englisch englisch;
        texte.append(banner.konfliktText());
        return texte;
    };

    projektKonflikt();
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    EXPECT_EQ(lesen(), (QStringList{u"1 Sync-Konflikt — dein Stand wurde gesichert. Tippen zum Auflösen."_s,
                                    u"1 sync conflict — your version was saved. Click to resolve."_s}));

    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva"_s;
    a->personen->update(eva);
    a->sync();
    b->sync();
    eva.name = u"Von A"_s;
    a->personen->update(eva);
    a->sync();
    eva.name = u"Von B"_s;
    b->personen->update(eva);
    b->sync();
    ASSERT_EQ(b->engine->konflikte().size(), 2u);
    EXPECT_EQ(lesen(), (QStringList{u"2 Sync-Konflikte — dein Stand wurde gesichert. Tippen zum Auflösen."_s,
                                    u"2 sync conflicts — your version was saved. Click to resolve."_s}));
}

// The conflict card opens the conflicts on a click and, reached with Tab, on
// Space or Return.
TEST_F(KonfliktBannerTest, TheConflictCardOpensOnClickSpaceAndReturn)
{
    BannerStapel banner(SpeicherStand{*b->projekte, *b->sessions, *b->personen, *b->entwuerfe}, *b->engine,
                        UserDefaults::shared());
    projektKonflikt();
    banner.resize(600, 200);
    banner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
    QWidget* karte = nullptr;
    for (QWidget* w : banner.findChildren<QWidget*>(u"banner"_s))
        if (w->isVisible() && w->cursor().shape() == Qt::PointingHandCursor)
            karte = w;
    ASSERT_TRUE(karte);
    EXPECT_TRUE(karte->focusPolicy() & Qt::TabFocus);
    QSignalSpy geoeffnet(&banner, &BannerStapel::konflikteOeffnen);
    QTest::mouseClick(karte, Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::setActiveWindow(&banner); // reached with Tab as a user does: the card has the keyboard
    karte->setFocus(Qt::TabFocusReason);
    QTest::keyClick(karte, Qt::Key_Space);
    QTest::keyClick(karte, Qt::Key_Return);
    EXPECT_EQ(geoeffnet.count(), 3);

    // The focus ring stands out from the orange fill, as the text on it does.
    const QImage bild = karte->grab().toImage();
    const auto helligkeit = [](QColor c) {
        const auto linear = [](double k) { return k <= 0.04045 ? k / 12.92 : std::pow((k + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF()) + 0.05;
    };
    const qreal dpr = bild.devicePixelRatio();
    const QColor fuellung = bild.pixelColor(int(karte->width() / 2 * dpr), int(12 * dpr));
    double kontrast = 1;
    for (int x = 0; x < int(8 * dpr); ++x) {
        const double a = helligkeit(bild.pixelColor(x, bild.height() / 2));
        const double b = helligkeit(fuellung);
        kontrast = std::max(kontrast, std::max(a, b) / std::min(a, b));
    }
    EXPECT_GE(kontrast, 2.5);
}

// A conflict whose local state cannot be backed up is named in the main
// window's banner, with the folder the backup needs, until a run gets past it.
TEST_F(KonfliktBannerTest, ABackupThatCannotBeWrittenIsNamedInTheBanner)
{
    const BannerStapel banner(SpeicherStand{*b->projekte, *b->sessions, *b->personen, *b->entwuerfe}, *b->engine,
                              UserDefaults::shared());
    const QString ordner = b->datenOrdner() + u"/konflikte"_s;
    ASSERT_TRUE(QDir(ordner).removeRecursively());
    QFile sperre(ordner);
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();

    projektKonflikt();
    const auto karte = [&] {
        for (const QString& t : banner.texte())
            if (t.contains(u"ließ sich nicht sichern"_s))
                return t;
        return QString();
    };
    const QString text = karte();
    EXPECT_TRUE(text.startsWith(u"Sync: "_s)) << banner.texte().join(u'|').toStdString();
    EXPECT_TRUE(text.contains(u"Die Sicherung gehört in den Ordner "_s + isoliert(QDir::toNativeSeparators(ordner))))
        << text.toStdString();

    ASSERT_TRUE(QFile::remove(ordner));
    b->sync();
    EXPECT_EQ(karte(), QString()) << "gone once a run backs the state up";
}

// A damaged drafts file is told where the user is: set aside at this start
// (with where it went), or, where it could not be, why and what to do.
class EntwuerfeBannerTest : public IsolatedTest {};

TEST_F(EntwuerfeBannerTest, ADamagedDraftsFileIsToldInTheBanner)
{
    const QByteArray beschaedigt = R"({"entwuerfe": [{"titel": "Angebot)";
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
    const QString beiseite = QDir(dataDir()).filePath(u"benutzer.beschaedigt-1767225600.json"_s);
    int foto = 0;
    const auto texte = [&] {
        ProjectStore projekte;
        SessionStore sessions;
        PersonStore personen;
        BenutzerStore entwuerfe;
        SyncEngine engine;
        BannerStapel banner(SpeicherStand{projekte, sessions, personen, entwuerfe}, engine, UserDefaults::shared());
        if (auto album = Fotoalbum::ausUmgebung(u"banner-entwuerfe-%1"_s.arg(++foto))) {
            banner.show();
            album->inGroessen(banner, u"Banner"_s);
        }
        return banner.texte();
    };
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    // The way aside is taken (also for root): the file stays and saving is locked.
    ASSERT_TRUE(QDir().mkpath(beiseite + u"/drin"_s));
    QFile datei(QDir(dataDir()).filePath(u"benutzer.json"_s));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(beschaedigt) == beschaedigt.size());
    datei.close();
    const QStringList gesperrt = texte();
    ASSERT_EQ(gesperrt.size(), 1) << gesperrt.join(u'|').toStdString();
    EXPECT_TRUE(gesperrt.front().startsWith(u"Notiz-Entwürfe: benutzer.json ist beschädigt"_s)) << gesperrt.front().toStdString();

    // Free again: the next start moves it aside and tells where, once.
    ASSERT_TRUE(QDir(beiseite).removeRecursively());
    EXPECT_EQ(texte(), QStringList{BannerStapel::entwuerfeBeiseiteText(beiseite)});
    EXPECT_TRUE(BannerStapel::entwuerfeBeiseiteText(beiseite).contains(isoliert(QDir::toNativeSeparators(beiseite))));
    EXPECT_EQ(texte(), QStringList()) << "the start after that has nothing to tell";
    Clock::reset();
}

} // namespace
} // namespace kx::test
