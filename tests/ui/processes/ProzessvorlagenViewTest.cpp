#include "ProzessFixture.h"

#include "support/Warten.h"
#include "ui/processes/ProzessSchrittZeile.h"
#include "ui/processes/ProzessvorlageKarte.h"
#include "ui/processes/ProzessvorlagenView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ProzessvorlagenViewTest : public ProzessFixture {
protected:
    ProzessvorlagenView& view()
    {
        m_view = std::make_unique<ProzessvorlagenView>(*personen, true);
        m_view->resize(900, 800);
        return *m_view;
    }
    QStringList namen() const
    {
        QStringList out;
        for (const Prozessvorlage& v : personen->prozessvorlagen())
            out << v.name;
        return out;
    }
    std::vector<qint64> nummern() const
    {
        std::vector<qint64> out;
        for (const Prozessvorlage& v : personen->prozessvorlagen())
            out.push_back(v.nummer);
        return out;
    }
    void anlegen(const QString& name)
    {
        m_view->neuName()->setText(name);
        m_view->anlegenKnopf()->click();
    }

    // The view on screen with the keyboard in the field, as when the user clicked into it.
    void fokus(QWidget* feld)
    {
        m_view->show();
        QApplication::setActiveWindow(m_view.get());
        feld->setFocus();
        ASSERT_TRUE(test::warteBis([&] { return feld->hasFocus(); }));
    }
    // Types text key by key, characters outside ASCII too.
    static void tippen(QWidget* feld, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    std::unique_ptr<ProzessvorlagenView> m_view;
};

TEST_F(ProzessvorlagenViewTest, StandardTemplatesAreAddedOnceNumberedAndComparedWithoutCase)
{
    ProzessvorlagenView& v = view();
    EXPECT_FALSE(v.leer()->isHidden());
    const QStringList texte = [&] {
        QStringList t;
        for (QLabel* l : v.leer()->findChildren<QLabel*>())
            t << l->text();
        return t;
    }();
    EXPECT_EQ(texte, (QStringList{u"Noch keine Vorlagen."_s,
                                  u"Oben „Standardvorlagen laden“ bringt Onboarding, Kickoff-Vorbereitung und Gate-Review mit."_s}));

    v.standardKnopf()->click();
    const QStringList standard{u"Projekt-Onboarding"_s, u"Kickoff-Vorbereitung"_s, u"Gate-/Phasen-Review"_s,
                               u"Projektabschluss"_s};
    EXPECT_EQ(namen(), standard);
    ASSERT_EQ(v.karten().size(), 4u);
    EXPECT_EQ(v.karten()[3]->nummer()->text(), u"PV-4"_s);
    EXPECT_EQ(v.karten()[0]->anzahl()->text(), u"8 Schritte"_s);
    EXPECT_FALSE(v.karten()[0]->aufgeklappt());
    EXPECT_TRUE(v.leer()->isHidden());
    std::vector<qint64> eins_bis_vier{1, 2, 3, 4};
    std::vector<qint64> gespeichert;
    for (const Prozessvorlage& x : poolAufPlatte().prozessvorlagen)
        gespeichert.push_back(x.nummer);
    EXPECT_EQ(gespeichert, eins_bis_vier);

    const qint64 zaehler = personen->changeCounter();
    personen->flush();
    const qint64 schreiben = personen->writer().finishedCount();
    v.standardKnopf()->click();
    personen->flush();
    EXPECT_EQ(personen->changeCounter(), zaehler);
    EXPECT_EQ(personen->writer().finishedCount(), schreiben);
    EXPECT_EQ(namen(), standard);

    // A renamed built-in counts as missing; a name in other letters does not.
    v.karten()[0]->name()->setText(u"PROJEKT-onboarding"_s);
    Q_EMIT v.karten()[0]->name()->textEdited(u"PROJEKT-onboarding"_s);
    v.karten()[1]->name()->setText(u"Kickoff neu"_s);
    Q_EMIT v.karten()[1]->name()->textEdited(u"Kickoff neu"_s);
    v.standardKnopf()->click();
    EXPECT_EQ(namen(), (QStringList{u"PROJEKT-onboarding"_s, u"Kickoff neu"_s, u"Gate-/Phasen-Review"_s,
                                    u"Projektabschluss"_s, u"Kickoff-Vorbereitung"_s}));
    EXPECT_EQ(poolAufPlatte().prozessvorlagen.back().nummer, 5);
}

TEST_F(ProzessvorlagenViewTest, NewTemplatesAreTrimmedAndNumberedAfterTheHighestNumber)
{
    ProzessvorlagenView& v = view();
    anlegen(u"  Audit\t"_s);
    ASSERT_EQ(personen->prozessvorlagen().size(), 1u);
    const Prozessvorlage neu = poolAufPlatte().prozessvorlagen[0];
    EXPECT_EQ(neu.name, u"Audit"_s);
    EXPECT_EQ(neu.kategorie, ProzessKategorie::sonstiges);
    EXPECT_EQ(neu.nummer, 1);
    EXPECT_TRUE(neu.schritte.empty());
    EXPECT_EQ(v.neuName()->text(), QString());

    v.neuName()->setText(u" \t "_s);
    EXPECT_FALSE(v.anlegenKnopf()->isEnabled());
    QTest::keyClick(v.neuName(), Qt::Key_Return);
    EXPECT_EQ(personen->prozessvorlagen().size(), 1u);

    struct Fall {
        qint64 geloescht;
        std::vector<qint64> danach;
    };
    for (const Fall& f : {Fall{3, {1, 2, 3}}, Fall{1, {2, 3, 4}}}) {
        personen->setProzessvorlagen({});
        anlegen(u"Eins"_s);
        anlegen(u"Zwei"_s);
        anlegen(u"Drei"_s);
        ASSERT_EQ(nummern(), (std::vector<qint64>{1, 2, 3}));
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
        v.karten()[std::size_t(f.geloescht - 1)]->loeschen()->click();
        anlegen(u"Neu"_s);
        EXPECT_EQ(nummern(), f.danach) << "deleted " << f.geloescht;
    }
}

TEST_F(ProzessvorlagenViewTest, DeletingAsksAndLeavesStartedProcessesAlone)
{
    const Prozessvorlage vorlageA = vorlage(u"Audit"_s, ProzessKategorie::review, {schritt(u"Prüfen"_s)});
    personen->setProzessvorlagen({vorlageA});
    personen->save();
    ProzessInstanz run = ProzessInstanz::aus(vorlageA, Date::now());
    const QString id = projektMit({run});
    ProzessvorlagenView& v = view();

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    v.karten()[0]->loeschen()->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion().has_value());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Vorlage löschen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„Audit“ wird tenant-weit gelöscht. Bereits gestartete Prozesse bleiben unberührt."_s);
    EXPECT_EQ(poolAufPlatte().prozessvorlagen.size(), 1u);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    v.karten()[0]->loeschen()->click();
    EXPECT_TRUE(poolAufPlatte().prozessvorlagen.empty());
    EXPECT_TRUE(v.karten().empty());
    EXPECT_EQ(aufPlatte(id).prozesse, std::vector<ProzessInstanz>{run});
}

TEST_F(ProzessvorlagenViewTest, StepsAreAddedEditedAndRemovedAtOnce)
{
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges)});
    ProzessvorlagenView& v = view();
    ProzessvorlageKarte* k = v.karten()[0];
    k->setAufgeklappt(true);
    k->schrittHinzufuegen()->click();
    ASSERT_EQ(k->schrittZeilen().size(), 1u);
    EXPECT_EQ(k->anzahl()->text(), u"1 Schritte"_s);
    ProzessSchrittZeile* z = k->schrittZeilen()[0];
    EXPECT_EQ(z->titel()->text(), u"Neuer Schritt"_s);

    QTest::keyClicks(z->rolle(), u"PL"_s);
    z->optional()->click();
    k->kategorie()->setCurrentIndex(2);
    Q_EMIT k->kategorie()->activated(2);
    ProzessSchritt s = poolAufPlatte().prozessvorlagen[0].schritte[0];
    EXPECT_EQ(s.titel, u"Neuer Schritt"_s);
    EXPECT_EQ(s.rolle, u"PL"_s);
    EXPECT_TRUE(s.optional);
    EXPECT_FALSE(s.fristTage.has_value());
    EXPECT_EQ(poolAufPlatte().prozessvorlagen[0].kategorie, ProzessKategorie::review);

    const qint64 zaehler = personen->changeCounter();
    z->entfernen()->click();
    EXPECT_EQ(personen->changeCounter(), zaehler + 1);
    EXPECT_TRUE(poolAufPlatte().prozessvorlagen[0].schritte.empty());
    EXPECT_EQ(k->anzahl()->text(), u"0 Schritte"_s);
}

TEST_F(ProzessvorlagenViewTest, TheDeadlineFieldTakesOnlyAWholeSignedNumber)
{
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges, {schritt(u"Prüfen"_s, 7)})});
    ProzessvorlagenView& v = view();
    v.karten()[0]->setAufgeklappt(true);
    QLineEdit* frist = v.karten()[0]->schrittZeilen()[0]->frist();
    EXPECT_EQ(frist->text(), u"7"_s);
    fokus(frist);
    const std::pair<QString, std::optional<qint64>> faelle[] = {
        {u"5"_s, 5},
        {u"+5"_s, 5},
        {u"-2"_s, -2},
        {u"0"_s, 0},
        {u" 5"_s, std::nullopt},
        {u"5 "_s, std::nullopt},
        {u"5a"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"9223372036854775807"_s, std::numeric_limits<qint64>::max()},
        {u"9223372036854775808"_s, std::nullopt},
        {u"٥"_s, std::nullopt}, // an Arabic-Indic digit
    };
    for (const auto& [text, erwartet] : faelle) {
        QTest::keyClick(frist, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(frist, Qt::Key_Backspace);
        tippen(frist, text);
        EXPECT_EQ(frist->text(), text);
        EXPECT_EQ(poolAufPlatte().prozessvorlagen[0].schritte[0].fristTage, erwartet) << text.toStdString();
    }
}

TEST_F(ProzessvorlagenViewTest, AFieldBeingTypedInKeepsItsTextWhenThePoolChangesElsewhere)
{
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges)});
    ProzessvorlagenView& v = view();
    QLineEdit* name = v.karten()[0]->name();
    fokus(name);
    name->setCursorPosition(2);
    QTest::keyClicks(name, u"X"_s);
    EXPECT_EQ(personen->prozessvorlagen()[0].name, u"AuXdit"_s);

    // Another window changes the same template: the name field stays as typed, the rest follows.
    Prozessvorlage anders = personen->prozessvorlagen()[0];
    anders.name = u"Fremd"_s;
    anders.beschreibung = u"Von woanders"_s;
    personen->updateProzessvorlage(anders);
    EXPECT_EQ(name->text(), u"AuXdit"_s);
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(v.karten()[0]->beschreibung()->toPlainText(), u"Von woanders"_s);
}

TEST_F(ProzessvorlagenViewTest, OnlyTheSheetHasFertigAMinimumSizeAndAListLimit)
{
    ProzessvorlagenView& eingebettet = view();
    EXPECT_EQ(eingebettet.fertigKnopf(), nullptr);
    EXPECT_EQ(eingebettet.liste()->maximumHeight(), QWIDGETSIZE_MAX);

    std::unique_ptr<QDialog> blatt(ProzessvorlagenView::alsBlatt(*personen, nullptr));
    blatt->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* v = blatt->findChild<ProzessvorlagenView*>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(blatt->minimumSize(), QSize(620, 460));
    EXPECT_EQ(v->liste()->maximumHeight(), 420);
    blatt->show();
    QApplication::setActiveWindow(blatt.get());
    v->neuName()->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return v->neuName()->hasFocus(); }));
    QTest::keyClicks(v->neuName(), u"Audit"_s);
    QTest::keyClick(v->neuName(), Qt::Key_Return);
    EXPECT_EQ(namen(), QStringList{u"Audit"_s});
    EXPECT_TRUE(blatt->isVisible()) << "Return creates the template and leaves the sheet open";
    ASSERT_NE(v->fertigKnopf(), nullptr);
    v->fertigKnopf()->click();
    EXPECT_FALSE(blatt->isVisible());
}

TEST_F(ProzessvorlagenViewTest, AChangedTemplateRedrawsItsCardInPlaceAndLeavesTheOthersAlone)
{
    std::vector<Prozessvorlage> vorlagen{
        vorlage(u"A"_s, ProzessKategorie::onboarding, {schritt(u"A1"_s), schritt(u"A2"_s)}),
        vorlage(u"B"_s, ProzessKategorie::vorbereitung, {schritt(u"B1"_s)}),
        vorlage(u"C"_s, ProzessKategorie::sonstiges, {schritt(u"C1"_s)}),
    };
    personen->setProzessvorlagen(vorlagen);
    ProzessvorlagenView& v = view();
    v.show();
    ASSERT_EQ(v.karten().size(), 3u);
    std::vector<QPointer<ProzessvorlageKarte>> karten;
    std::vector<QPointer<ProzessSchrittZeile>> zeilen;
    for (ProzessvorlageKarte* k : v.karten()) {
        karten.emplace_back(k);
        for (ProzessSchrittZeile* z : k->schrittZeilen())
            zeilen.emplace_back(z);
    }
    ASSERT_EQ(zeilen.size(), 4u);

    Prozessvorlage b = vorlagen[1];
    b.schritte[0].titel = u"B1 neu"_s;
    personen->updateProzessvorlage(b);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(v.karten().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(v.karten()[i], karten[i].data()) << i;
    std::size_t n = 0;
    for (ProzessvorlageKarte* k : v.karten())
        for (ProzessSchrittZeile* z : k->schrittZeilen())
            EXPECT_EQ(z, zeilen[n++].data()) << n;
    EXPECT_EQ(v.karten()[1]->schrittZeilen()[0]->titel()->text(), u"B1 neu"_s);

    vorlagen.erase(vorlagen.begin());
    personen->setProzessvorlagen(vorlagen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(karten[0].isNull());
    ASSERT_EQ(v.karten().size(), 2u);
    EXPECT_EQ(v.karten()[0], karten[1].data());
    EXPECT_EQ(v.karten()[1], karten[2].data());
}

} // namespace
} // namespace kx::test
