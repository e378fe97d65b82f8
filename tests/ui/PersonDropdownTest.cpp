/*
 * Checks what the person menu offers for a given set of fields, what its entries report back, and
 * how the closed control looks. Each test fills one Felder value, builds a dropdown from it, then
 * alters single fields and builds the next, so neighbouring blocks differ only in the lines
 * between them. Later blocks therefore depend on what earlier ones left in f. Menu contents are
 * compared as text lines, and choices are made by text and land in an Aufrufe record through the
 * callbacks.
 */
#include "support/Datensaetze.h"
#include "ui/kit/PersonDropdown.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace kx;
using kx::test::beteiligter;

namespace {

// Each call draws a fresh id, so two persons of the same name remain different people unless a
// test links them by id.
Person person(const QString& name, Person::Typ typ = Person::Typ::intern)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.typ = typ;
    return p;
}

// The menu as "symbol text" lines; "—" for a divider, "> " for sub-menu entries.
QStringList zeilen(PersonDropdown& d)
{
    QStringList liste;
    const auto menu = d.menu();
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            liste.append(QStringLiteral("—"));
            continue;
        }
        // An entry without a symbol gives a line that begins with the blank, as the hint " Kein
        // Team …" does below.
        liste.append(a->property("symbol").toString() + u' ' + a->text());
        if (a->menu()) {
            for (QAction* u : a->menu()->actions())
                liste.append(QStringLiteral("> ") + u->property("symbol").toString() + u' ' + u->text());
        }
    }
    return liste;
}

// Records the callbacks in the order they fire. In select, nullopt stands for a choice of
// "Niemand", which is different from no call at all.
struct Aufrufe {
    std::vector<std::optional<QUuid>> select;
    std::vector<QUuid> ausPool;
    QStringList adopt;
};

// Sets only onSelect; tests add the other callbacks where they need them, since a missing callback
// changes which entries appear. The lambda holds a by reference, so the record must outlive every
// dropdown built from these fields.
PersonDropdown::Felder felder(Aufrufe& a)
{
    PersonDropdown::Felder f;
    f.onSelect = [&a](std::optional<Beteiligter> b) { a.select.push_back(b ? std::optional(b->id) : std::nullopt); };
    return f;
}

// Triggers the first entry with exactly this text, going through each sub-menu right after its
// parent entry. It returns at once after the trigger, so nothing in the menu is touched once a
// callback has run. A missing text fails the test but does not abort it.
void waehle(PersonDropdown& d, const QString& text)
{
    const auto menu = d.menu();
    for (QAction* a : menu->actions()) {
        if (a->text() == text) {
            a->trigger();
            return;
        }
        if (a->menu()) {
            for (QAction* u : a->menu()->actions()) {
                if (u->text() == text) {
                    u->trigger();
                    return;
                }
            }
        }
    }
    ADD_FAILURE() << "kein Eintrag " << text.toStdString();
}

} // namespace

TEST(PersonDropdown, AssignToMeDependsOnTheLink)
{
    Aufrufe a;
    const Person ich = person(QStringLiteral("Ines"));
    // The participant is called "Ines B." and the person "Ines", so only the person id can connect
    // the two.
    const Beteiligter ines = beteiligter(QStringLiteral("Ines B."), ich.id);

    auto f = felder(a);
    f.personen = {beteiligter(QStringLiteral("Olaf")), ines};
    f.ichSelbst = ich;
    f.onAusPool = [&a](Person p) { a.ausPool.push_back(p.id); };
    PersonDropdown verknuepft(f);
    EXPECT_EQ(zeilen(verknuepft).value(0), "person.crop.circle.badge.checkmark Mir zuweisen");
    waehle(verknuepft, QStringLiteral("Mir zuweisen"));
    ASSERT_EQ(a.select.size(), 1u);
    EXPECT_EQ(a.select[0], ines.id);
    EXPECT_TRUE(a.ausPool.empty());

    // Now no participant carries the own person's id, so the same entry passes the person to
    // onAusPool instead of selecting, and its symbol changes from checkmark to plus.
    f.personen = {beteiligter(QStringLiteral("Olaf"))};
    PersonDropdown offen(f);
    EXPECT_EQ(zeilen(offen).value(0), "person.crop.circle.badge.plus Mir zuweisen");
    waehle(offen, QStringLiteral("Mir zuweisen"));
    EXPECT_EQ(a.ausPool, std::vector<QUuid>{ich.id});

    f.onAusPool = nullptr;
    PersonDropdown ohnePool(f);
    EXPECT_EQ(zeilen(ohnePool).mid(0, 2), QStringList({"—", "checkmark Niemand"})) << "the divider stays";

    // Without an own person the divider disappears as well, and "Niemand" moves up to the first
    // line.
    f.ichSelbst.reset();
    PersonDropdown ohneIch(f);
    EXPECT_EQ(zeilen(ohneIch).value(0), "checkmark Niemand");
}

TEST(PersonDropdown, CheckmarksFollowIdAndName)
{
    Aufrufe a;
    const Beteiligter mara = beteiligter(QStringLiteral("Mara"));
    const Beteiligter leer = beteiligter(QString());
    auto f = felder(a);
    f.personen = {mara, leer};

    PersonDropdown niemand(f);
    EXPECT_EQ(zeilen(niemand), QStringList({"checkmark Niemand", "—", "person Mara", "person (ohne Name)"}));

    f.name = QStringLiteral("Mara"); // a free name without an id marks nobody
    PersonDropdown frei(f);
    EXPECT_EQ(zeilen(frei), QStringList({"person.slash Niemand", "—", "person Mara", "person (ohne Name)"}));

    // The name is still "Mara" from the block above; it is the id that brings the checkmark.
    f.selectedId = mara.id;
    PersonDropdown gewaehlt(f);
    EXPECT_EQ(zeilen(gewaehlt).value(2), "checkmark Mara");
    waehle(gewaehlt, QStringLiteral("(ohne Name)"));
    waehle(gewaehlt, QStringLiteral("Niemand"));
    // The participant without a name is still reported by id; "Niemand" follows as nullopt.
    EXPECT_EQ(a.select, (std::vector<std::optional<QUuid>>{leer.id, std::nullopt}));
}

TEST(PersonDropdown, PoolOffersOnlyUnlinkedPersonsAndTheHintOnlyWithoutAnyone)
{
    Aufrufe a;
    const Person linked = person(QStringLiteral("Lea"));
    const Person agent = person(QStringLiteral("Planer"), Person::Typ::kiAgent);
    auto f = felder(a);
    f.personen = {beteiligter(QStringLiteral("Lea"), linked.id)};
    // Lea is in the pool and already a participant through her person id, so only the agent is
    // left for the sub-menu.
    f.pool = {linked, agent};
    f.onAusPool = [&a](Person p) { a.ausPool.push_back(p.id); };
    PersonDropdown d(f);
    EXPECT_EQ(zeilen(d), QStringList({"checkmark Niemand", "—", "person Lea", "—", "person.badge.plus Aus dem Mitarbeiter-Pool",
                                      "> cpu Planer"}));
    waehle(d, QStringLiteral("Planer"));
    EXPECT_EQ(a.ausPool, std::vector<QUuid>{agent.id});

    f.pool = {linked}; // everyone linked: no sub-menu, no divider, no hint
    PersonDropdown alle(f);
    EXPECT_EQ(zeilen(alle), QStringList({"checkmark Niemand", "—", "person Lea"}));

    f.personen.clear();
    f.pool.clear();
    f.onAusPool = nullptr;
    PersonDropdown leer(f);
    EXPECT_EQ(zeilen(leer), QStringList({"checkmark Niemand", "—", " Kein Team und kein Mitarbeiter-Pool — erst Personen anlegen."}));
}

TEST(PersonDropdown, AdoptionOnlyForAnUnmatchedFreeName)
{
    Aufrufe a;
    auto f = felder(a);
    f.personen = {beteiligter(QStringLiteral("Jörg Müller-Lüdenscheidt"))};
    f.onAdopt = [&a](QString name) { a.adopt.append(name); };
    // The name sits between the isolate characters U+2068 and U+2069. They are part of the entry's
    // text, so a comparison without them finds nothing.
    const QString adoptiere = QStringLiteral("person.badge.plus „\u2068%1\u2069“ ins Team übernehmen");

    struct Case {
        QString name;
        bool angeboten;
    };
    const std::vector<Case> cases{
        {QStringLiteral("jorg muller ludenscheidt"), false}, // case, umlauts and hyphen do not matter
        {QStringLiteral("JÖRG MÜLLER-LÜDENSCHEIDT"), false},
        {QStringLiteral("  Frau Adler "), true},
        {QStringLiteral("   "), true}, // blanks count as a name and match nobody
        {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        f.name = c.name;
        PersonDropdown d(f);
        // The whole line is compared with the name exactly as given, outer blanks included. A
        // trimmed name in the menu would fail the "  Frau Adler " case.
        EXPECT_EQ(zeilen(d).contains(adoptiere.arg(c.name)), c.angeboten);
    }

    f.name = QStringLiteral("  Frau Adler ");
    PersonDropdown d(f);
    waehle(d, QStringLiteral("„\u2068  Frau Adler \u2069“ ins Team übernehmen"));
    EXPECT_EQ(a.adopt, QStringList{"  Frau Adler "}) << "handed over unchanged";

    // The free name still matches nobody, so the id alone suppresses the entry. The search uses
    // only "ins Team", which catches the entry whatever name it carries.
    f.selectedId = f.personen[0].id; // a chosen id: never an adoption entry
    PersonDropdown mitId(f);
    EXPECT_FALSE(zeilen(mitId).join(u'\n').contains(QStringLiteral("ins Team")));
}

TEST(PersonDropdown, ClosedLookShowsNameOrWho)
{
    Aufrufe a;
    auto f = felder(a);
    // The id belongs to nobody in the list and there is no name, so the text falls back to "Wer?"
    // while the accent colour still follows the id.
    f.selectedId = QUuid::createUuid();
    PersonDropdown gewaehlt(f);
    EXPECT_EQ(gewaehlt.teile()[0].symbol, "person.crop.circle.fill");
    EXPECT_EQ(gewaehlt.teile()[0].role, Kit::Role::accent);
    EXPECT_EQ(gewaehlt.teile()[1].text, "Wer?");
    EXPECT_EQ(gewaehlt.toolTip(), "Verantwortliche Person zuordnen");

    f.darstellung = PersonDropdown::Darstellung::symbol;
    f.name = QStringLiteral("Mara");
    PersonDropdown symbol(f);
    ASSERT_EQ(symbol.teile().size(), 1u);
    EXPECT_EQ(symbol.teile()[0].role, Kit::Role::accent);
    // Only the id is taken away and the same widget is given new fields: the colour drops to
    // secondary although the name "Mara" is still set.
    f.selectedId.reset();
    symbol.setFelder(f);
    EXPECT_EQ(symbol.teile()[0].role, Kit::Role::secondary);
    EXPECT_EQ(symbol.sichtbarerText(), QString()) << "the name is never shown";
}
