#include "PoolFixture.h"

#include "ui/people/AbrechnungsChip.h"
#include "ui/people/AbrechnungsartenAuswahl.h"
#include "ui/people/AbrechnungsartenManagerView.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/RundeFlaeche.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class AbrechnungsartenTest : public PoolFixture {
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        personen->setAbrechnungsarten(Abrechnungsart::basisSet());
        personen->save();
    }
    static Taetigkeit buchung(const std::optional<QUuid>& art)
    {
        return {.id = QUuid::createUuid(), .stunden = 1.0, .abrechnungsartId = art};
    }
    QStringList artNamen() const
    {
        QStringList namen;
        for (const Abrechnungsart& a : personen->abrechnungsarten())
            namen << a.name;
        return namen;
    }
    std::vector<QUuid> auswahl(const QString& projectId) const { return projekte->project(projectId)->abrechnungsartIds; }
};

TEST_F(AbrechnungsartenTest, UsageNotesCountBookingsOnTasksAndInTheTimeInboxAndGuardDeletion)
{
    const QUuid fakt = Abrechnungsart::idFakturierbar, intern = Abrechnungsart::idIntern;
    const Project a = projekte->create(u"A"_s), b = projekte->create(u"B"_s);
    projekte->aendern(a.id, [&](Project& p) {
        p.aufgaben.push_back({.id = QUuid::createUuid(), .titel = u"T"_s});
        p.aufgaben[0].taetigkeiten = {buchung(fakt), buchung(std::nullopt)};
        p.zeitEingang = {buchung(fakt)};
        p.abrechnungsartIds = {fakt, intern};
    });
    projekte->aendern(b.id, [&](Project& p) { p.zeitEingang = {buchung(fakt)}; });

    struct Fall {
        int buchungen, projekte;
        QString text;
    };
    for (const Fall& f : {Fall{3, 1, u"3 Buchung(en) · 1 Projekt(e)"_s}, Fall{3, 0, u"3 Buchung(en)"_s},
                          Fall{0, 1, u"1 Projekt(e)"_s}, Fall{0, 0, QString()}})
        EXPECT_EQ(AbrechnungsartenManagerView::hinweis(f.buchungen, f.projekte), f.text);

    AbrechnungsartenManagerView blatt(*personen, *projekte);
    ASSERT_EQ(blatt.zeilen().size(), 2u);
    const auto& z0 = blatt.zeilen()[0];
    const auto& z1 = blatt.zeilen()[1];
    EXPECT_EQ(z0.hinweis->text(), u"3 Buchung(en) · 1 Projekt(e)"_s);
    EXPECT_FALSE(z0.loeschen->isEnabled());
    EXPECT_EQ(z0.loeschen->toolTip(), u"Nicht löschbar — es hängen Buchungen daran. Stattdessen stilllegen."_s);
    EXPECT_EQ(z1.hinweis->text(), u"1 Projekt(e)"_s);
    EXPECT_TRUE(z1.loeschen->isEnabled());
    EXPECT_EQ(z1.loeschen->toolTip(), u"Löschen"_s);

    // Selected by a project but never booked: asked first, then taken out of the selection too.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    z1.loeschen->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Abrechnungsart löschen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„intern“ ist in 1 Projekt(en) ausgewählt und wird dort aus der Auswahl entfernt."_s);
    EXPECT_EQ(artNamen(), (QStringList{u"fakturierbar"_s, u"intern"_s}));
    EXPECT_EQ(auswahl(a.id), (std::vector<QUuid>{fakt, intern}));
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    z1.loeschen->click();
    EXPECT_EQ(artNamen(), QStringList{u"fakturierbar"_s});
    EXPECT_EQ(auswahl(a.id), std::vector<QUuid>{fakt});
    EXPECT_EQ(projekteAufPlatte().size(), 2u);
    for (const Project& p : projekteAufPlatte())
        EXPECT_EQ(std::ranges::count(p.abrechnungsartIds, intern), 0) << p.name.toStdString();
    blatt.loeschen(fakt); // booked: refused even without the button
    EXPECT_EQ(poolAufPlatte().abrechnungsarten.size(), 1u);

    // A type no project offers goes without a question.
    ModalQuestion::reset();
    blatt.neu()->setText(u"Support"_s);
    QTest::keyClick(blatt.neu(), Qt::Key_Return);
    blatt.zeilen()[1].loeschen->click();
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    EXPECT_EQ(artNamen(), QStringList{u"fakturierbar"_s});

    // A new booking elsewhere shows at once.
    projekte->aendern(b.id, [&](Project& p) { p.zeitEingang.push_back(buchung(fakt)); });
    EXPECT_EQ(blatt.zeilen()[0].hinweis->text(), u"4 Buchung(en) · 1 Projekt(e)"_s);
}

TEST_F(AbrechnungsartenTest, TypesAreAddedRenamedSwitchedAndRetiredWithoutTouchingBookings)
{
    const Project a = projekte->create(u"A"_s);
    projekte->aendern(a.id, [&](Project& p) { p.zeitEingang = {buchung(Abrechnungsart::idFakturierbar)}; });
    AbrechnungsartenManagerView blatt(*personen, *projekte);

    blatt.neu()->setText(u"   "_s);
    EXPECT_FALSE(blatt.anlegenKnopf()->isEnabled());
    QTest::keyClick(blatt.neu(), Qt::Key_Return);
    EXPECT_EQ(personen->abrechnungsarten().size(), 2u);

    EXPECT_TRUE(blatt.neuChip()->fakturierbar());
    blatt.neuChip()->click();
    for (const QString& name : {u"  Support  "_s, u"Support"_s}) {
        blatt.neu()->setText(name);
        QTest::keyClick(blatt.neu(), Qt::Key_Return);
        EXPECT_TRUE(blatt.neu()->text().isEmpty());
    }
    EXPECT_EQ(artNamen(), (QStringList{u"fakturierbar"_s, u"intern"_s, u"Support"_s, u"Support"_s}));
    EXPECT_FALSE(personen->abrechnungsarten()[2].fakturierbar) << "the chip keeps its state";
    EXPECT_FALSE(personen->abrechnungsarten()[3].fakturierbar);
    EXPECT_NE(personen->abrechnungsarten()[2].id, personen->abrechnungsarten()[3].id);

    const auto& basis = blatt.zeilen()[0];
    basis.name->selectAll();
    QTest::keyClick(basis.name, Qt::Key_Backspace);
    EXPECT_EQ(personen->abrechnungsarten()[0].name, QString());

    basis.chip->click();
    EXPECT_FALSE(personen->abrechnungsarten()[0].fakturierbar);
    EXPECT_EQ(basis.chip->sichtbarerText(), u"intern"_s);
    EXPECT_TRUE(projekte->project(a.id)->zeitEingang[0].fakturierbar) << "bookings keep their flag";

    basis.stilllegen->click();
    EXPECT_TRUE(personen->abrechnungsarten()[0].stillgelegt);
    EXPECT_EQ(basis.stilllegen->toolTip(), u"Wieder anbieten"_s);
    EXPECT_NE(basis.widget->graphicsEffect(), nullptr) << "a retired row is dimmed";
    basis.stilllegen->click();
    EXPECT_FALSE(personen->abrechnungsarten()[0].stillgelegt);
    EXPECT_EQ(basis.widget->graphicsEffect(), nullptr);

    const auto platte = poolAufPlatte().abrechnungsarten;
    ASSERT_EQ(platte.size(), 4u);
    EXPECT_EQ(platte[0], (Abrechnungsart{Abrechnungsart::idFakturierbar, QString(), false, false}));
}

TEST_F(AbrechnungsartenTest, AProjectChoosesInClickOrderAndNeverEndsUpOfferingNoType)
{
    const Project p = projekte->create(u"P"_s);
    std::vector<Abrechnungsart> arten = Abrechnungsart::basisSet();
    arten.push_back({QUuid::createUuid(), u"Support"_s, true, false});
    arten.push_back({QUuid::createUuid(), u"Alt"_s, true, true});
    personen->setAbrechnungsarten(arten);
    personen->save();
    const QUuid fakt = arten[0].id, intern = arten[1].id, support = arten[2].id, alt = arten[3].id;

    AbrechnungsartenAuswahl karte(*personen, *projekte, p.id);
    ASSERT_EQ(karte.zeilen().size(), 3u) << "retired types are not shown";
    EXPECT_TRUE(karte.leerHinweis()->isHidden());
    for (const auto& z : karte.zeilen())
        EXPECT_FALSE(z.gewaehlt);

    const auto klick = [&](const QUuid& id) {
        for (const auto& z : karte.zeilen())
            if (z.id == id)
                z.knopf->click();
    };
    qint64 zaehler = projekte->changeCounter();
    klick(support);
    EXPECT_EQ(auswahl(p.id), std::vector<QUuid>{support});
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    klick(support); // the last one stays
    EXPECT_EQ(auswahl(p.id), std::vector<QUuid>{support});
    EXPECT_EQ(projekte->changeCounter(), zaehler + 1);
    klick(intern);
    klick(fakt);
    EXPECT_EQ(auswahl(p.id), (std::vector<QUuid>{support, intern, fakt}));
    klick(support);
    klick(support); // off and on again: to the end
    EXPECT_EQ(auswahl(p.id), (std::vector<QUuid>{intern, fakt, support}));
    EXPECT_EQ(projekte->project(p.id)->abrechnungsarten(personen->abrechnungsarten()).size(), 3u);
    EXPECT_EQ(projekteAufPlatte().front().abrechnungsartIds, (std::vector<QUuid>{intern, fakt, support}));

    // Only active types count for the last-entry rule: retired and deleted ids offer nothing.
    struct Fall {
        const char* was;
        std::vector<QUuid> vorher, nachher;
    };
    const QUuid geloescht = QUuid::createUuid();
    for (const Fall& f : {Fall{"retired", {alt, support}, {alt, support}},
                          Fall{"deleted", {geloescht, support}, {geloescht, support}},
                          Fall{"retired and deleted", {alt, support, geloescht}, {alt, support, geloescht}},
                          Fall{"another active one", {alt, support, intern}, {alt, intern}}}) {
        projekte->aendern(p.id, [&](Project& q) { q.abrechnungsartIds = f.vorher; });
        klick(support);
        EXPECT_EQ(auswahl(p.id), f.nachher) << f.was;
        EXPECT_FALSE(projekte->project(p.id)->abrechnungsarten(personen->abrechnungsarten()).empty()) << f.was;
    }
}

TEST_F(AbrechnungsartenTest, WithoutActiveTypesOnlyTheHintShowsAndAnUnknownProjectTakesNoClicks)
{
    std::vector<Abrechnungsart> arten = Abrechnungsart::basisSet();
    for (auto& a : arten)
        a.stillgelegt = true;
    personen->setAbrechnungsarten(arten);
    AbrechnungsartenAuswahl leer(*personen, *projekte, u"fehlt"_s);
    EXPECT_TRUE(leer.zeilen().empty());
    EXPECT_FALSE(leer.leerHinweis()->isHidden());
    EXPECT_EQ(leer.leerHinweis()->text(), u"Kein globales Set gepflegt — im Mitarbeiter-Bereich anlegen."_s);

    personen->setAbrechnungsarten(Abrechnungsart::basisSet());
    ASSERT_EQ(leer.zeilen().size(), 2u);
    EXPECT_TRUE(leer.leerHinweis()->isHidden());
    const qint64 zaehler = projekte->changeCounter();
    leer.zeilen()[0].knopf->click();
    EXPECT_EQ(projekte->changeCounter(), zaehler);
    EXPECT_TRUE(projekte->projects().empty());
}

} // namespace
} // namespace kx::test
