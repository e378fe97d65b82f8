#include "base/Clock.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/FeldHinweis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class DatumFeldTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 7, 29), QTime(10, 0)));
    }
    void TearDown() override
    {
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // A window with the field and a second field to leave it for.
    template<class Feld> struct Fenster {
        QWidget fenster;
        Feld* feld = new Feld(Uebernahme::ganz, &fenster);
        QLineEdit* daneben = new QLineEdit(&fenster);
        Fenster()
        {
            auto* reihe = new QHBoxLayout(&fenster);
            reihe->addWidget(feld);
            reihe->addWidget(daneben);
            fenster.show();
            QApplication::setActiveWindow(&fenster);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster));
        }
    };

    static void tippen(QWidget* feld, const QString& text, Qt::Key ende = Qt::Key_Return)
    {
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, ende);
    }
};

// A date with its time, typed key by key in each language's written forms:
// stored as meant, or refused at the field with the stored value kept. A
// date alone keeps the time.
TEST_F(DatumFeldTest, ADateAndTimeTypedInItsWrittenFormsIsStoredAsMeant)
{
    struct Zeile {
        const char* getippt;
        QDateTime wann; // invalid: refused
        const char* meldung;
    };
    const QDateTime ziel(QDate(2027, 1, 21), QTime(16, 15));
    struct Sprache {
        bool englisch;
        std::vector<Zeile> zeilen;
    };
    const Sprache sprachen[] = {
        {false,
         {{"21.01.27 16:15", ziel, ""},
          {"5.1.27 9:05", QDateTime(QDate(2027, 1, 5), QTime(9, 5)), ""},
          {"21.1.27 1615", ziel, ""},
          {"21.01.2027 4:15 PM", ziel, ""},
          {"210127 16.15", ziel, ""},
          {"24.12.26", QDateTime(QDate(2026, 12, 24), QTime(16, 15)), ""},
          {"31.02.27 16:15", {}, "„31.02.27 16:15“ ist kein Zeitpunkt — z. B. 29.07.26 16:15"},
          {"21.01.27 25:00", {}, "„21.01.27 25:00“ ist kein Zeitpunkt — z. B. 29.07.26 16:15"}}},
        {true,
         {{"1/21/27 4:15 PM", ziel, ""},
          {"1/5/27 0905am", QDateTime(QDate(2027, 1, 5), QTime(9, 5)), ""},
          {"01/21/27 16:15", ziel, ""},
          {"012127 415p", ziel, ""},
          {"1/21/2027, 4:15pm", ziel, ""},
          {"21.01.27 4:15 PM", ziel, ""},
          {"21/01/27 4:15 PM", {}, "“21/01/27 4:15 PM” is not a date and time — e.g. 7/29/26 4:15 PM"}}},
    };
    for (const Sprache& sprache : sprachen) {
        std::optional<test::Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        Fenster<ZeitpunktFeld> f;
        f.feld->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
        f.feld->setDateTime(QDateTime(QDate(2026, 7, 29), QTime(10, 0)));
        for (const Zeile& z : sprache.zeilen) {
            SCOPED_TRACE(z.getippt);
            const QDateTime vorher = f.feld->dateTime();
            tippen(f.feld, QString::fromUtf8(z.getippt));
            EXPECT_EQ(f.feld->dateTime(), z.wann.isValid() ? z.wann : vorher);
            EXPECT_EQ(FeldHinweis::text(f.feld).replace(QChar(0x202F), u' '), QString::fromUtf8(z.meldung));
        }
    }
}

// Tab into the field selects its first part: a whole date typed then
// replaces the text. A later part selected is replaced alone; Escape and an
// arrow key leave typing, Tab takes the text as Return does.
TEST_F(DatumFeldTest, TypingOverThePartsTheFieldSelects)
{
    Fenster<DatumFeld> f;
    f.feld->setDate(QDate(2026, 7, 29));
    QSignalSpy geaendert(f.feld, &QDateEdit::dateChanged);

    f.daneben->setFocus();
    QTest::keyClick(f.daneben, Qt::Key_Tab);
    ASSERT_TRUE(f.feld->hasFocus());
    QTest::keyClicks(f.feld, u"21.01.27"_s);
    EXPECT_EQ(geaendert.count(), 0) << "nothing is taken while typed";
    QTest::keyClick(f.feld, Qt::Key_Tab);
    EXPECT_EQ(f.feld->date(), QDate(2027, 1, 21));
    EXPECT_EQ(f.feld->text(), u"21.01.27"_s);
    EXPECT_EQ(geaendert.count(), 1);

    // The year alone, selected as the field selects it.
    f.feld->setFocus();
    f.feld->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(f.feld, u"28"_s);
    QTest::keyClick(f.feld, Qt::Key_Return);
    EXPECT_EQ(f.feld->date(), QDate(2028, 1, 21));

    // Escape shows the stored date again; an arrow steps from it.
    tippen(f.feld, u"3.3.3"_s, Qt::Key_Escape);
    EXPECT_EQ(f.feld->text(), u"21.01.28"_s);
    EXPECT_EQ(f.feld->date(), QDate(2028, 1, 21));
    f.feld->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(f.feld, Qt::Key_Up);
    EXPECT_EQ(f.feld->date(), QDate(2028, 1, 22));

    // A refused text left for another field: named, and the stored date shows again.
    tippen(f.feld, u"99.99.99"_s, Qt::Key_Tab);
    EXPECT_FALSE(f.feld->hasFocus());
    EXPECT_EQ(f.feld->date(), QDate(2028, 1, 22));
    EXPECT_EQ(f.feld->text(), u"22.01.28"_s);
    EXPECT_EQ(FeldHinweis::text(f.feld), u"„99.99.99“ ist kein Datum — z. B. 29.07.26"_s);
}


// A field's message stays under the field when the window's layout moves it.
TEST_F(DatumFeldTest, ItsMessageFollowsTheFieldWhenTheWindowChangesSize)
{
    QWidget fenster;
    auto* reihe = new QHBoxLayout(&fenster);
    reihe->addStretch(1);
    auto* feld = new DatumFeld(Uebernahme::ganz, &fenster);
    reihe->addWidget(feld);
    fenster.resize(700, 200);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    tippen(feld, u"99.99.99"_s);
    auto* blase = fenster.findChild<QLabel*>(u"feldHinweis"_s);
    ASSERT_NE(blase, nullptr);
    const auto unterDemFeld = [&] {
        const QPoint ecke = feld->mapTo(&fenster, QPoint(0, feld->height()));
        return blase->pos() == QPoint(std::min(ecke.x(), fenster.width() - blase->width() - 4), ecke.y() + 2);
    };
    EXPECT_TRUE(unterDemFeld());
    const QPoint vorher = feld->pos();
    fenster.resize(1100, 260);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feld->pos() != vorher; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(unterDemFeld()) << blase->pos().x() << "," << blase->pos().y();
}

// A date field showing a two-digit year is wide enough for the date typed
// with four, in each language: its start is not scrolled away while typed.
TEST_F(DatumFeldTest, ADateTypedWithAFourDigitYearIsSeenWhole)
{
    for (const bool englisch : {false, true}) {
        SCOPED_TRACE(englisch);
        std::optional<test::Englisch> sprache;
        if (englisch)
            sprache.emplace();
        Fenster<DatumFeld> f;
        const QString lang = englisch ? u"01/21/2027"_s : u"21.01.2027"_s;
        auto* zeile = f.feld->findChild<QLineEdit*>();
        const QMargins rand = zeile->textMargins();
        const int platz = zeile->width() - rand.left() - rand.right() - 4; // the line's own frame and cursor
        EXPECT_GE(platz, zeile->fontMetrics().horizontalAdvance(lang));
    }
}

} // namespace
} // namespace kx
