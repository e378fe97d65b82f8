#include "PoolFixture.h"
#include "support/Kind.h"
#include "support/UrlSammler.h"

#include "ui/people/PersonLinkKontext.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTest>
#include <QTextDocument>

#include <set>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// A participant linked to a pool person, an external participant and a pool person of the firm.
class PersonLinksTest : public PoolFixture {
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        const Skill statik{QUuid::createUuid(), u"Statik"_s};
        personen->setSkills({statik});
        lindner = person(u"Eva Lindner"_s);
        lindner.email = u"eva@firma.example"_s;
        lindner.telefon = u"+49 30 1234 567"_s;
        lindner.kapazitaetPT = 3.5;
        lindner.skills = {{statik.id, 4}};
        jan = person(u"Jan Meyer"_s);
        jan.email = u"jan@firma.example"_s;
        personen->setPersonen({lindner, jan});
        personen->save();

        // The participant and the pool person share a name but have different mail addresses, so a
        // card reveals which of the two it took. personId joins them; timo has none and counts as
        // external.
        eva = {.id = QUuid::createUuid(), .name = u"Eva Lindner"_s, .funktion = u"Statikerin"_s,
               .organisation = u"Büro Nord"_s, .email = u"privat@example.org"_s, .notizen = u"eins\nzwei"_s,
               .personId = lindner.id};
        timo = {.id = QUuid::createUuid(), .name = u"Timo Roth"_s, .email = u"timo@extern.example"_s,
                .telefon = u"0171 555"_s};
        kontext = std::make_unique<PersonLinkKontext>(*personen);
        kontext->setBeteiligte({eva, timo});
    }
    void TearDown() override
    {
        // The context was built on the fixture's person store, so it goes before the base class
        // tears down.
        kontext.reset();
        PoolFixture::TearDown();
    }
    // Activates the link over the first occurrence of `wort` in the shown text.
    PersonQuickView* klick(VerlinkterText& text, const QString& wort)
    {
        // A link counts only if it starts exactly where the word first occurs. Its nummer, not its
        // place in the list, goes into the URL. Without a match the test is marked failed and
        // nullptr comes back, so callers assert on the result before using it.
        const qsizetype stelle = text.text().indexOf(wort);
        for (const auto& v : text.verweise())
            if (v.start == stelle) {
                EXPECT_TRUE(text.linkAktivieren(u"person://match/%1"_s.arg(v.nummer)));
                return text.karte();
            }
        ADD_FAILURE() << "no link over " << wort.toStdString();
        return nullptr;
    }

    Person lindner;
    Person jan;
    Beteiligter eva;
    Beteiligter timo;
    std::unique_ptr<PersonLinkKontext> kontext;
};

TEST_F(PersonLinksTest, AMentionOpensTheCardOfWhomItNames)
{
    QWidget fenster;
    VerlinkterText text(*kontext, &fenster);
    text.setText(u"Eva Lindner klärt mit Timo Roth und Jan Meyer die Statik."_s);
    // Eva is both a participant and a pool person and still gives one link, hence three and not
    // four.
    ASSERT_EQ(text.verweise().size(), 3u);

    PersonQuickView* karte = klick(text, u"Eva Lindner"_s);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(kind<QLabel>(karte, "nameLabel")->text(), u"Eva Lindner"_s);
    EXPECT_EQ(kind<QLabel>(karte, "art")->text(), u"Mitarbeiter"_s);
    ASSERT_NE(kind<QLabel>(karte, "funktion"), nullptr);
    // The card mixes two sources: function, organisation and notes come from the participant,
    // while mail, phone, skills and capacity come from the linked pool person.
    EXPECT_EQ(kind<QLabel>(karte, "funktion")->text(), u"Statikerin · Büro Nord"_s);
    ASSERT_NE(kind<QLabel>(karte, "mail"), nullptr);
    EXPECT_TRUE(kind<QLabel>(karte, "mail")->text().contains(u"mailto:eva@firma.example"_s)) << "the pool person's mail";
    ASSERT_NE(kind<QLabel>(karte, "telefon"), nullptr);
    EXPECT_TRUE(kind<QLabel>(karte, "telefon")->text().contains(u"tel:+49301234567"_s));
    EXPECT_EQ(karte->skillChips().size(), 1);
    ASSERT_NE(kind<QLabel>(karte, "kapazitaet"), nullptr);
    ASSERT_NE(kind<QLabel>(karte, "notizen"), nullptr);
    EXPECT_EQ(kind<QLabel>(karte, "notizen")->text(), u"eins\nzwei"_s);

    karte = klick(text, u"Timo Roth"_s);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(kind<QLabel>(karte, "art")->text(), u"extern"_s);
    ASSERT_NE(kind<QLabel>(karte, "mail"), nullptr);
    EXPECT_TRUE(kind<QLabel>(karte, "mail")->text().contains(u"mailto:timo@extern.example"_s));
    EXPECT_TRUE(karte->skillChips().isEmpty());
    // An external participant has no capacity, and the label is left out altogether instead of
    // being shown empty.
    EXPECT_EQ(kindWennDa<QLabel>(karte, "kapazitaet"), nullptr);

    karte = klick(text, u"Jan Meyer"_s);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(kind<QLabel>(karte, "art")->text(), u"Mitarbeiter"_s);
    EXPECT_EQ(kindWennDa<QLabel>(karte, "funktion"), nullptr);
    EXPECT_EQ(kindWennDa<QLabel>(karte, "notizen"), nullptr);

    // Return closes the card.
    QPointer<PersonQuickView> offen = karte;
    QTest::keyClick(karte, Qt::Key_Return);
    EXPECT_TRUE(!offen || !offen->isVisible());
}

TEST_F(PersonLinksTest, TheCardsLinksPassTheAddressCheck)
{
    // Both values begin like a usable address or number. They are not cut back to that beginning:
    // the card leaves out the whole label.
    EXPECT_TRUE(personen->aendern(lindner.id, [](Person& p) {
        p.email = u"eva@firma.example?attach=/home/eva/.ssh/id_rsa"_s;
        p.telefon = u"+49 30 12; rm -rf"_s;
    }));
    QWidget fenster;
    VerlinkterText text(*kontext, &fenster);
    text.setText(u"Frag Eva Lindner"_s);
    PersonQuickView* karte = klick(text, u"Eva Lindner"_s);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(kindWennDa<QLabel>(karte, "mail"), nullptr);
    EXPECT_EQ(kindWennDa<QLabel>(karte, "telefon"), nullptr);

    // An empty pool mail wins over the participant's: no mail link.
    EXPECT_TRUE(personen->aendern(lindner.id, [](Person& p) { p.email.clear(); }));
    karte = klick(text, u"Eva Lindner"_s);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(kindWennDa<QLabel>(karte, "mail"), nullptr);

    // Nobody behind the target: "?" and "extern", nothing else.
    PersonQuickView leer(PersonQuickTarget{}, *personen);
    EXPECT_EQ(kind<QLabel>(leer, "nameLabel")->text(), u"?"_s);
    EXPECT_EQ(kind<QLabel>(leer, "art")->text(), u"extern"_s);
    EXPECT_EQ(kindWennDa<QLabel>(leer, "funktion"), nullptr);
    EXPECT_EQ(kindWennDa<QLabel>(leer, "mail"), nullptr);
}

// A name that turns the text after it (an override left open) turns no
// part of the card's window title the window manager adds after it.
TEST_F(PersonLinksTest, TheCardsTitleIsolatesTheName)
{
    Beteiligter boese = timo;
    boese.name = u"Timo \u202ERoth"_s;
    PersonQuickView karte(PersonQuickTarget{.beteiligter = boese}, *personen);
    // U+2068 opens an isolate and U+2069 closes it, which also ends the override left open inside.
    // The name itself goes into the title unchanged.
    EXPECT_EQ(karte.windowTitle(), u"\u2068Timo \u202ERoth\u2069"_s);
}

TEST_F(PersonLinksTest, TextIsNeverMarkupAndOnlyWebAndMailLinksLeaveTheProgram)
{
    // Mixes tags, a bare '&', an entity written out by hand, a line break and two names, so that
    // escaping and linking have to work on the same text.
    const QString roh = u"<b>x</b> & <a href=\"file:///etc/passwd\">y</a>\nEva Lindner &amp; <i>Timo Roth</i>"_s;
    QWidget fenster;
    VerlinkterText text(*kontext, &fenster);
    text.setText(roh);
    QTextDocument shown;
    // QLabel::text() is named explicitly because it holds the generated HTML, while text() of
    // VerlinkterText returns the text as given. Rendering the HTML back must give the input: the
    // written "&amp;" has to come out as those five characters, which needs its '&' escaped once
    // more.
    shown.setHtml(text.QLabel::text());
    EXPECT_EQ(shown.toPlainText(), roh) << "every character shown as written";
    // The only anchors are the two person links.
    EXPECT_EQ(text.QLabel::text().count(u"<a "_s), 2);
    EXPECT_FALSE(text.QLabel::text().contains(u"href=\"file:"_s));

    UrlSammler sammler;
    // "file" is caught along with the two permitted schemes, so such a link, if let through, would
    // show up in sammler instead of reaching a program on the desktop.
    QDesktopServices::setUrlHandler(u"https"_s, &sammler, "oeffnen");
    QDesktopServices::setUrlHandler(u"file"_s, &sammler, "oeffnen");
    QDesktopServices::setUrlHandler(u"mailto"_s, &sammler, "oeffnen");
    // Each of these is refused for its scheme, for a query in a mail address, or for a match
    // number that is out of range (99, -1) or no plain number ("1x", nothing at all).
    for (const QString& link : {u"file:///etc/passwd"_s, u"javascript:alert(1)"_s, u"ms-settings:x"_s,
                                u"person://match/99"_s, u"person://match/-1"_s, u"person://match/1x"_s,
                                u"person://match/"_s, u"mailto:a@b.example?attach=/etc/passwd"_s}) {
        EXPECT_FALSE(text.linkAktivieren(link)) << link.toStdString();
        EXPECT_EQ(text.karte(), nullptr) << link.toStdString();
    }
    EXPECT_TRUE(sammler.urls.isEmpty());
    // A web link may carry a query such as ?b=1, which a mail link may not.
    EXPECT_TRUE(text.linkAktivieren(u"https://example.org/a?b=1"_s));
    EXPECT_TRUE(text.linkAktivieren(u"mailto:a@b.example"_s));
    QDesktopServices::unsetUrlHandler(u"https"_s);
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
    EXPECT_EQ(sammler.urls, (QList<QUrl>{QUrl(u"https://example.org/a?b=1"_s), QUrl(u"mailto:a@b.example"_s)}));
}

TEST_F(PersonLinksTest, TextsOfAScreenShareOnePatternSetUntilThePoolOrParticipantsChange)
{
    QWidget fenster;
    VerlinkterText a(*kontext, &fenster), b(*kontext, &fenster);
    a.setText(u"Eva Lindner"_s);
    b.setText(u"Neu: Olaf Kühn"_s);
    // Compares what two calls return: the second must hand out the same set, not an equal one
    // compiled again.
    EXPECT_EQ(kontext->muster(), kontext->muster());
    // Olaf is neither in the pool nor a participant yet. This text gains its link below through
    // the pool change alone, without another setText.
    EXPECT_TRUE(b.verweise().empty());

    Person olaf = person(u"Olaf Kühn"_s);
    personen->update(olaf); // the pool changed: texts link themselves again
    ASSERT_EQ(b.verweise().size(), 1u);
    EXPECT_EQ(b.text().mid(b.verweise()[0].start, b.verweise()[0].laenge), u"Olaf Kühn"_s);

    kontext->setBeteiligte({});
    // "Eva Lindner" is still a pool person; the participant is gone from the card.
    PersonQuickView* karte = klick(a, u"Eva Lindner"_s);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(kindWennDa<QLabel>(karte, "funktion"), nullptr);
    EXPECT_EQ(kind<QLabel>(karte, "art")->text(), u"Mitarbeiter"_s);
}

TEST_F(PersonLinksTest, ContextsOfTheSamePeopleShareOneCompilationOthersKeepTheirOwn)
{
    PersonLinkKontext zweiter(*personen);
    zweiter.setBeteiligte({eva, timo});
    EXPECT_EQ(zweiter.muster(), kontext->muster()) << "the frames of one screen compile once";

    // Sharing goes by the people and not just by the pool: this context has the same pool but one
    // participant fewer, so it needs its own set, in which Timo's name gives no link.
    PersonLinkKontext ohneTimo(*personen);
    ohneTimo.setBeteiligte({eva});
    EXPECT_NE(ohneTimo.muster(), kontext->muster());
    EXPECT_TRUE(ohneTimo.muster()->verweise(u"Timo Roth kommt"_s).empty()) << "another screen's external participant";
    EXPECT_EQ(kontext->muster()->verweise(u"Timo Roth kommt"_s).size(), 1u);

    Person olaf = person(u"Olaf Kühn"_s);
    personen->update(olaf);
    // Both contexts followed the pool change and end on one common set again, not on one each.
    EXPECT_EQ(zweiter.muster(), kontext->muster());
    EXPECT_EQ(kontext->muster()->verweise(u"Olaf Kühn"_s).size(), 1u) << "a pool change compiles anew";
}

// A linked text that notes every width its layout asks a height for.
class GefragterText : public VerlinkterText {
public:
    using VerlinkterText::VerlinkterText;
    int heightForWidth(int breite) const override
    {
        gefragt.push_back(breite);
        return VerlinkterText::heightForWidth(breite);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        groessen += isVisible() ? 1 : 0;
        VerlinkterText::resizeEvent(e);
    }
    // Mutable because heightForWidth is const. Repeated widths stay in the list, since the test
    // compares the number of questions with the number of distinct widths.
    mutable std::vector<int> gefragt;
    int groessen = 0; // sizes taken while shown: each is laid out for the paint
};

TEST_F(PersonLinksTest, ALinkedTextIsLaidOutOncePerWidthAndFollowsItsTextFontAndMargins)
{
    // Texts in cards in a column in a scroll area, as a screen stacks them.
    QScrollArea rahmen;
    rahmen.setWidgetResizable(true);
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    std::vector<GefragterText*> texte;
    for (int karte = 0; karte < 3; ++karte) {
        auto* rahmenKarte = new QFrame;
        auto* innen = new QVBoxLayout(rahmenKarte);
        for (int i = 0; i < 3; ++i) {
            auto* t = new GefragterText(*kontext);
            // Three, four or five repetitions give the texts of a card different lengths and
            // therefore different heights.
            t->setText(u"Eva Lindner und Timo Roth halten den Termin, solange die Schnittstellen geprüft sind. "_s.repeated(3 + i));
            innen->addWidget(t);
            texte.push_back(t);
        }
        spalte->addWidget(rahmenKarte);
    }
    // The counter is shared by the whole class, so the test works with differences, and layouts of
    // other linked texts in between would count too.
    const qint64 vorher = VerlinkterText::textLayouts();
    rahmen.setWidget(seite);
    rahmen.resize(900, 400);
    rahmen.show();
    QApplication::processEvents();
    rahmen.resize(500, 400);
    QApplication::processEvents();
    std::size_t fragen = 0, breiten = 0, groessen = 0;
    for (GefragterText* t : texte) {
        fragen += t->gefragt.size();
        breiten += std::set(t->gefragt.begin(), t->gefragt.end()).size();
        groessen += std::size_t(t->groessen);
    }
    // The limit per text is one layout for each distinct width asked plus one for each size taken
    // while shown. A text asked for 800, 480 and 800 that was resized twice may cost 2 + 2 = 4
    // layouts. If the questions did not outnumber this limit, a text that remembered nothing could
    // pass as well.
    EXPECT_GT(fragen, breiten + groessen) << "the layout asks some width twice, or this measures nothing";
    EXPECT_LE(VerlinkterText::textLayouts() - vorher, qint64(breiten + groessen))
        << fragen << " questions, " << breiten << " widths, " << groessen << " sizes";

    // Each change of what the height depends on answers as a new text would.
    GefragterText& t = *texte.front();
    // A new label has no remembered height, so its answer for width 300 is the reference. If t
    // kept an old height after the change, the two would differ.
    const auto wieNeu = [&](const char* was) {
        VerlinkterText neu(*kontext);
        neu.setFont(t.font());
        neu.setContentsMargins(t.contentsMargins());
        neu.setText(t.text());
        EXPECT_EQ(t.heightForWidth(300), neu.heightForWidth(300)) << was;
    };
    EXPECT_GT(t.heightForWidth(300), 0);
    t.setText(t.text().repeated(2));
    wieNeu("a longer text");
    QFont gross = t.font();
    gross.setPointSizeF(gross.pointSizeF() * 2);
    t.setFont(gross);
    wieNeu("a larger font");
    t.setContentsMargins(0, 40, 0, 40);
    wieNeu("wider margins");
    // wieNeu has just asked t for width 300, so that height is known. Setting an equal text must
    // not discard it, and the two questions after it must not add a layout.
    const qint64 gleich = VerlinkterText::textLayouts();
    t.setText(t.text());
    EXPECT_EQ(t.heightForWidth(300), t.heightForWidth(300));
    EXPECT_EQ(VerlinkterText::textLayouts(), gleich) << "the same text again keeps its layout";
}

} // namespace
} // namespace kx::test
