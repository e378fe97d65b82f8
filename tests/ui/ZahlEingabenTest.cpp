#include "stores/PersonStore.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/review/PLVorschlagKarte.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/workspace/LoseAufgabeEditor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Texts that the locale's reading takes as a number that is not finite, or
// that lies beyond any double. One such value in a record makes the whole
// projects file unwritable, so every field refuses them like other text
// that is no number.
const QStringList feindlich = {u"nan"_s,    u"NaN"_s,   u"inf"_s, u"-inf"_s, u"+inf"_s,
                               u"1e400"_s,  u"-1e400"_s, u"∞"_s,   u"1e-400"_s};

class ZahlEingabenTest : public test::IsolatedTest {};

TEST_F(ZahlEingabenTest, EveryFieldThatStoresANumberRefusesTextThatIsNoFiniteNumber)
{
    // The plain number field of the kit (budgets, rates, capacities, story points).
    ZahlFeld zahl(2, QString());
    zahl.setWert(3.5);
    QSignalSpy festgelegt(&zahl, &ZahlFeld::festgelegt);
    // The hours of a booking, over an entry held here.
    Taetigkeit eintrag;
    eintrag.id = QUuid::createUuid();
    eintrag.stunden = 1.5;
    TaetigkeitZeile buchung({[&] { return eintrag; }, [&](const Taetigkeit& t) { eintrag = t; }}, {{}, std::nullopt, {}, {}},
                            [] {});
    // The remaining effort of an adapted suggestion.
    PLVorschlagKarte vorschlag;
    vorschlag.ladeEntwurf({.rest = 4.0});

    for (const QString& text : feindlich) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(ZahlText::lesen(text).gueltig);

        zahl.setText(text);
        Q_EMIT zahl.editingFinished();
        EXPECT_EQ(festgelegt.count(), 0);
        EXPECT_EQ(zahl.wert(), 3.5);
        EXPECT_EQ(zahl.text(), u"3,5"_s) << "the stored value is shown again";

        buchung.stundenFeld()->setText(text);
        Q_EMIT buchung.stundenFeld()->editingFinished();
        EXPECT_EQ(eintrag.stunden, 1.5);
        EXPECT_EQ(buchung.stundenFeld()->text(), u"1,5"_s);

        // The suggestion keeps its stored effort and names the text when it is taken.
        vorschlag.restFeld()->setText(text);
        Q_EMIT vorschlag.restFeld()->textEdited(text);
        EXPECT_EQ(vorschlag.entwurf().rest, 4.0);
        EXPECT_TRUE(vorschlag.restUnlesbarMelden());
    }

    // The same fields still take a number in the locale, and the largest one.
    zahl.setText(u"2,25"_s);
    Q_EMIT zahl.editingFinished();
    EXPECT_EQ(zahl.wert(), 2.25);
    EXPECT_EQ(ZahlText::lesen(u"1e308"_s).wert, 1e308);
    buchung.stundenFeld()->setText(u"2,5"_s);
    Q_EMIT buchung.stundenFeld()->editingFinished();
    EXPECT_EQ(eintrag.stunden, 2.5);
    vorschlag.restFeld()->setText(u"2,5"_s);
    Q_EMIT vorschlag.restFeld()->textEdited(u"2,5"_s);
    EXPECT_EQ(vorschlag.entwurf().rest, 2.5);
}

// The booking's hours and the kit's number field read group separators by
// the one rule: "1.500" is fifteen hundred in both, "1.5" a number in neither.
TEST_F(ZahlEingabenTest, FieldsReadGroupSeparatorsAlike)
{
    ZahlFeld zahl(2, QString());
    zahl.setWert(3.5);
    Taetigkeit eintrag;
    eintrag.id = QUuid::createUuid();
    eintrag.stunden = 1.5;
    TaetigkeitZeile buchung({[&] { return eintrag; }, [&](const Taetigkeit& t) { eintrag = t; }}, {{}, std::nullopt, {}, {}},
                            [] {});
    struct Fall {
        QString text;
        std::optional<double> wert;
    };
    for (const Fall& f : {Fall{u"1.500"_s, 1500}, Fall{u"1.500,25"_s, 1500.25}, Fall{u"1.5"_s, {}}, Fall{u"15.00"_s, {}}}) {
        SCOPED_TRACE(f.text.toStdString());
        zahl.setWert(3.5);
        zahl.setText(f.text);
        Q_EMIT zahl.editingFinished();
        EXPECT_EQ(zahl.wert(), f.wert.value_or(3.5));

        eintrag.stunden = 1.5;
        buchung.stundenFeld()->setText(f.text);
        Q_EMIT buchung.stundenFeld()->editingFinished();
        EXPECT_EQ(eintrag.stunden, f.wert.value_or(1.5));
    }
}

// A unit the field is in may follow the number, with or without a space;
// any other word, or the unit alone, is no number and keeps the value.
TEST_F(ZahlEingabenTest, TheFieldsUnitMayFollowTheNumber)
{
    ZahlFeld satz(2, QString());
    satz.setEinheiten({u"€/PT"_s, u"€"_s});
    QSignalSpy festgelegt(&satz, &ZahlFeld::festgelegt);
    struct Fall {
        QString text;
        std::optional<double> wert; // none: refused
    };
    const Fall faelle[] = {
        {u"850 €"_s, 850},        {u"1.234,50 €"_s, 1234.5}, {u"99€"_s, 99},      {u"120 €/PT"_s, 120},
        {u" 75 \u00A0€\n"_s, 75}, {u"€"_s, {}},              {u"850 %"_s, {}},   {u"850 € €"_s, {}},
        {u"nan €"_s, {}},         {u"€ 850"_s, 850},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        satz.setWert(3.5);
        satz.setText(f.text);
        Q_EMIT satz.editingFinished();
        EXPECT_EQ(satz.wert(), f.wert.value_or(3.5));
        EXPECT_EQ(satz.ungelesen(), f.wert ? QString() : f.text.trimmed()) << "refused text is kept to be brought back";
    }
    EXPECT_EQ(festgelegt.count(), 6);

    // A card that reads its field's text itself reads it as the field does.
    PLVorschlagKarte vorschlag;
    vorschlag.ladeEntwurf({.rest = 4.0});
    vorschlag.restFeld()->setText(u"3,5 PT"_s);
    Q_EMIT vorschlag.restFeld()->textEdited(u"3,5 PT"_s);
    EXPECT_EQ(vorschlag.entwurf().rest, 3.5);
}

// Each kind of field typed key by key in the forms its language writes,
// with the unit label the field shows in that language, and left with the
// mouse: read as meant, or refused with the value kept, never read as
// another number (a group separator as a decimal one, minutes as hours).
TEST_F(ZahlEingabenTest, EachKindOfFieldReadsItsLanguagesWrittenFormsTypedKeyByKey)
{
    enum class Art { stunden, tage, personentage, betrag, prozent, arbeitstage, wochenbudget, wip };
    struct Fall {
        Art art;
        const char* getippt;
        std::optional<double> wert; // none: refused
    };
    struct Sprache {
        bool englisch;
        std::vector<Fall> faelle;
    };
    const Sprache sprachen[] = {
        {true,
         {{Art::stunden, "1.5", 1.5},        {Art::stunden, "1:30", 1.5},       {Art::stunden, "0:45", 0.75},
          {Art::stunden, "1.5h", 1.5},       {Art::stunden, "1.5 hrs", 1.5},    {Art::stunden, "2 hours", 2},
          {Art::stunden, "1 hr", 1},         {Art::stunden, "1,5", {}},         {Art::stunden, "1:75", {}},
          {Art::tage, "2 days", 2},          {Art::tage, "1 day", 1},           {Art::tage, "3 d", 3},
          {Art::tage, "2 weeks", {}},        {Art::personentage, "12 PD", 12},  {Art::personentage, "2.5 PD", 2.5},
          {Art::personentage, "1,500", 1500}, {Art::betrag, "1,500", 1500},     {Art::betrag, "1.500", 1.5},
          {Art::betrag, "850 EUR", 850},     {Art::betrag, "€850", 850},        {Art::betrag, "850 €", 850},
          {Art::betrag, "$850", {}},         {Art::prozent, "50%", 50},         {Art::prozent, "50 %", 50},
          {Art::prozent, "50 percent", 50},  {Art::arbeitstage, "5 working days", 5}, {Art::arbeitstage, "1 workday", 1},
          {Art::arbeitstage, "5 days", {}},  {Art::wochenbudget, "3 per week", 3}, {Art::wochenbudget, "2.5/week", 2.5},
          {Art::wip, "3 WIP", 3}}},
        {false,
         {{Art::stunden, "1,5", 1.5},        {Art::stunden, "1:30", 1.5},       {Art::stunden, "1,5h", 1.5},
          {Art::stunden, "1,5 Std.", 1.5},   {Art::stunden, "2 Stunden", 2},    {Art::stunden, "1.5", {}},
          {Art::tage, "3 Tg", 3},            {Art::tage, "3 Tage", 3},          {Art::tage, "1 Tag", 1},
          {Art::tage, "3 Std", {}},
          {Art::personentage, "12 PT", 12},  {Art::personentage, "2,5 PT", 2.5}, {Art::betrag, "1.500", 1500},
          {Art::betrag, "1,500", 1.5},       {Art::betrag, "850 €", 850},       {Art::betrag, "850 EUR", 850},
          {Art::betrag, "1.500,50 Euro", 1500.5}, {Art::betrag, "850,- €", 850}, {Art::betrag, "1.500,–", 1500},
          {Art::betrag, "850,-5", {}},       {Art::prozent, "50%", 50},         {Art::prozent, "50 Prozent", 50},
          {Art::arbeitstage, "5 AT", 5},     {Art::arbeitstage, "5 Arbeitstage", 5}, {Art::arbeitstage, "5 Tage", {}},
          {Art::wochenbudget, "3 je Woche", 3}, {Art::wochenbudget, "2,5 pro Woche", 2.5}, {Art::wip, "3 WIP", 3},
          {Art::wip, "3 Karten", {}}}},
    };
    for (const Sprache& sprache : sprachen) {
        std::optional<test::Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        // The unit labels as the screens show them beside their fields.
        const auto bauen = [](Art art, QWidget* fenster) {
            auto* feld = new ZahlFeld(art == Art::tage || art == Art::prozent || art == Art::wip ? 0 : 2, QString(), fenster);
            switch (art) {
            case Art::stunden:
                feld->setStunden();
                feld->setEinheiten({QCoreApplication::translate("kx::TaetigkeitZeile", "h"),
                                    QCoreApplication::translate("kx::TaetigkeitZeile", "Std")});
                break;
            case Art::tage: feld->setEinheiten({QCoreApplication::translate("kx::ProzessSchrittZeile", "Tg")}); break;
            case Art::personentage: feld->setEinheiten({QCoreApplication::translate("kx::PersonDetail", "PT")}); break;
            case Art::betrag: feld->setEinheiten({QCoreApplication::translate("kx::BudgetSection", "€/PT")}); break;
            case Art::prozent: feld->setEinheiten({u"%"_s}); break;
            case Art::arbeitstage: feld->setEinheiten({u"AT"_s}); break;
            case Art::wochenbudget: feld->setEinheiten({u"je Woche"_s}); break;
            case Art::wip: feld->setEinheiten({QCoreApplication::translate("kx::KanbanSpalte", "WIP")}); break;
            }
            return feld;
        };
        for (const Fall& f : sprache.faelle) {
            const QString getippt = QString::fromUtf8(f.getippt);
            SCOPED_TRACE((sprache.englisch ? "en " : "de ") + getippt.toStdString());
            QWidget fenster;
            ZahlFeld* feld = bauen(f.art, &fenster);
            auto* daneben = new QLineEdit(&fenster);
            auto* reihe = new QHBoxLayout(&fenster);
            reihe->addWidget(feld);
            reihe->addWidget(daneben);
            feld->setWert(7);
            fenster.show();
            QApplication::setActiveWindow(&fenster);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
            feld->setFocus();
            feld->selectAll();
            // Key by key, "€" too, which QTest::keyClicks cannot type.
            for (const QChar c : getippt)
                QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
            daneben->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(feld->wert(), f.wert.value_or(7));
            EXPECT_EQ(feld->ungelesen(), f.wert ? QString() : getippt) << "refused text is kept to be brought back";
            if (!f.wert)
                EXPECT_TRUE(FeldHinweis::text(feld).contains(getippt)) << "the message quotes the text whole";
        }
    }
}

// The to-do's effort checks as the user types: it calls the text wrong only
// from the key after which no further typing could make it read, never
// while a unit or a number is half written ("2,5 P" before the "T").
TEST_F(ZahlEingabenTest, AFieldCheckedWhileTypingCallsAHalfTypedFormNotYetWrong)
{
    struct Fall {
        bool englisch;
        const char* getippt;
        int rotAb; // the key after which the field is red; 0: never
    };
    const Fall faelle[] = {
        {false, "2,5 PT", 0}, {false, "2,5 pt", 0}, {false, "1.500 PT", 0}, {false, "12PT", 0},   {false, "2,5 PS", 6},
        {false, "2,5 PTx", 7}, {false, "3 Std", 3}, {false, "x", 1},         {true, "2.5 PD", 0}, {true, "1,500 PD", 0},
        {true, "2,5 PD", 5},  {true, "2 days", 3},
    };
    PersonStore personen;
    LoseAufgabe thema = LoseAufgabe::neu();
    thema.titel = u"Angebot"_s;
    personen.setLoseAufgaben({thema});
    for (const Fall& f : faelle) {
        const QString getippt = QString::fromUtf8(f.getippt);
        SCOPED_TRACE((f.englisch ? "en " : "de ") + getippt.toStdString());
        std::optional<test::Englisch> englisch;
        if (f.englisch)
            englisch.emplace();
        LoseAufgabeEditor editor(thema.id, personen);
        editor.show();
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        auto* feld = editor.findChild<ZahlFeld*>(u"aufwandFeld"_s);
        ASSERT_NE(feld, nullptr);
        feld->setFocus();
        feld->clear();
        for (int i = 1; i <= getippt.size(); ++i) {
            QTest::keyClicks(feld, getippt.mid(i - 1, 1));
            EXPECT_EQ(!feld->styleSheet().isEmpty(), f.rotAb > 0 && i >= f.rotAb) << "after " << feld->text().toStdString();
        }
    }
}

} // namespace
} // namespace kx
