/*
 * Checks the pool of ready tasks across the projects: which tasks it lists and in what order, whom
 * each row names, and how a row gives up room when the pool gets narrow. Tasks go into the real
 * stores, the view's result feeds the list's model, and the delegate lays out and paints the rows.
 * The layout is read in two ways: anordnen() returns positions and shortened texts for a given
 * rectangle, and a TextFang used as paint device records the texts and pictures drawn. A few
 * checks call the ordering, warning and text functions directly, without a view.
 */
#include "SteuerungFixture.h"

#include "support/Sprache.h"
#include "support/TextFang.h"
#include "support/Warten.h"
#include "ui/kit/PersonChip.h"
#include "ui/steering/ExterneModell.h"
#include "ui/steering/ProjektBadge.h"
#include "ui/steering/SteuerungsRechner.h"
#include "ui/steering/TenantPoolDelegate.h"
#include "ui/steering/TenantPoolModell.h"
#include "ui/steering/TenantPoolSektion.h"

#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Puts tasks and participants into projects and measures rows of the pool. A task refers to a
// participant of its project, and the participant may refer to a person of the store; the load
// warning needs both links.
class TenantPoolTest : public SteuerungFixture {
protected:
    // A ready task in the project, on the participant when one is given.
    QUuid bereit(const QString& projectId, const QString& titel, std::optional<QUuid> zugewiesen = std::nullopt,
                 std::optional<QUuid> verantwortlich = std::nullopt)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.status = ProjektAufgabeStatus::imPool;
        // Set on each task: a row that took this text for the person would show someone where a
        // test expects nobody.
        a.verantwortlich = u"Freitext"_s;
        a.zugewiesenId = zugewiesen;
        a.verantwortlichId = verantwortlich;
        a.restaufwandPT = 2.5;
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) { p.aufgaben.push_back(a); }));
        return a.id;
    }
    // Adds a participant and returns its own id, which is what a task refers to, not the person's.
    // Without personId it stands for someone outside the pool of persons.
    QUuid teilnehmer(const QString& projectId, const QString& name, std::optional<QUuid> personId)
    {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = name;
        b.personId = personId;
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) { p.beteiligte.push_back(b); }));
        return b.id;
    }
    // Jonas Brenner's overloaded, dated pool task "Monitoring-Schwellen
    // justieren" in a project of that name, the pool shown; its row's index.
    QModelIndex monitoringZeile(const QString& projektName)
    {
        const Person jonas = person(u"Jonas Brenner"_s, 4);
        const QString id = projekt(projektName);
        const QUuid jonasB = teilnehmer(id, u"Jonas Brenner"_s, jonas.id);
        // Finds the participant made above by the person's id and adds no second one. 8 of 4 PT is
        // 200 % before the pool task adds its share.
        plane(id, jonas, 8); // overloaded: the chip carries a warning too
        const QString titel = u"Monitoring-Schwellen justieren"_s;
        const QUuid aufgabe = bereit(id, titel, jonasB);
        EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
            p.aufgabeMitId(aufgabe)->faellig = Date::fromDateTime(QDateTime(QDate(2026, 12, 28), QTime(12, 0)));
        }));
        zeige(SteuerungsBereich::pool);
        // plane()'s task is in the pool too, so the row is looked up by its title; an invalid
        // index goes back when it is missing.
        QAbstractItemModel* modell = teil<TenantPoolSektion>(*view, "tenantPool")->liste()->model();
        for (int i = 0; i < modell->rowCount(); ++i)
            if (modell->index(i, 0).data(Qt::DisplayRole) == titel)
                return modell->index(i, 0);
        return {};
    }

    // How the row at `index` is laid out with the view that wide.
    TenantPoolDelegate::Anordnung anordnungBei(const QModelIndex& index, int viewBreite)
    {
        QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
        view->resize(viewBreite, 900);
        // The first round handles the resize, the second what that may have posted in turn, so
        // that the row's rectangle is final when it is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(liste);
        // The row's real rectangle in the list, which is narrower than the view.
        option.rect = liste->visualRect(index);
        return TenantPoolDelegate::anordnen(option, *index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>());
    }
};

TEST_F(TenantPoolTest, OverloadWarningsCutThePercentage)
{
    // Planned PT, capacity and the warning. 5.5 of 4 is 137.5 and shows 137; 4.02 of 4 is 100.5,
    // shows 100 and still warns because the plan is above capacity, while exactly 4 of 4 does not.
    // Without capacity there is no percentage, and 1e12 over 1e-9 ends at the cap.
    const std::vector<std::tuple<double, double, std::optional<QString>>> faelle{
        {5.5, 4, u"⚠137 %"_s}, {4, 4, std::nullopt}, {4.02, 4, u"⚠100 %"_s}, {9, 0.5, u"⚠1800 %"_s},
        {3, 0, std::nullopt},  {1e12, 1e-9, u"⚠>999999 %"_s},
    };
    for (const auto& [geplant, kapazitaet, warnung] : faelle)
        EXPECT_EQ(SteuerungsStand::ueberlastWarnung(geplant, kapazitaet), warnung) << geplant << " / " << kapazitaet;
}

TEST_F(TenantPoolTest, EqualPrioritiesKeepTheStoreOrderAndHigherOnesLead)
{
    auto eintrag = [](double prio, const QString& titel) {
        SteuerungsStand::PoolAufgabe z;
        z.eintrag.prioritaet = prio;
        z.eintrag.aufgabe.titel = titel;
        return z;
    };
    // 79.5 and 80 would tie if they were rounded, and the first project would then lead as the
    // earlier entry; the two 50s have to keep a before b.
    std::vector<SteuerungsStand::PoolAufgabe> liste{eintrag(79.5, u"erstes Projekt"_s), eintrag(50, u"a"_s),
                                                     eintrag(80, u"zweites Projekt"_s), eintrag(50, u"b"_s)};
    SteuerungsStand::poolOrdnen(liste);
    QStringList titel;
    for (const auto& z : liste)
        titel << z.eintrag.aufgabe.titel;
    EXPECT_EQ(titel, (QStringList{u"zweites Projekt"_s, u"erstes Projekt"_s, u"a"_s, u"b"_s}));
}

TEST_F(TenantPoolTest, RowsNameTheResponsibleWithoutASecondAttemptAndWarnOnOverload)
{
    const Person anna = person(u"Anna"_s, 4);
    const QString id = projekt(u"Nordwerk"_s);
    const QUuid annaB = teilnehmer(id, u"Anna"_s, anna.id);
    const QUuid jo = teilnehmer(id, u"Jo Extern"_s, std::nullopt);
    // This week: 4.5 overdue plus 0.5 each of the two 2.5-PT tasks on Anna (spread
    // over ten working days from tomorrow) makes 5.5 of 4 PT.
    plane(id, anna, 4.5);
    // Today is Wednesday, so Thursday and Friday are the two days of this week that count: 2 ×
    // 0.25 PT = 0.5 PT.
    bereit(id, u"Zugewiesen"_s, annaB);
    // The assignee's id belongs to no participant. Anna still carries the task's 0.5 PT as the
    // responsible, without which 5.0 of 4 PT would read 125 %, but the row names nobody.
    bereit(id, u"Verschwunden"_s, QUuid::createUuid(), annaB);
    // No assignee at all, so here the responsible participant is shown.
    bereit(id, u"Extern"_s, std::nullopt, jo);
    zeige(SteuerungsBereich::pool);
    const auto& zeilen = teil<TenantPoolSektion>(*view, "tenantPool")->modell()->zeilen();
    ASSERT_EQ(zeilen.size(), 4u);
    // Pointers into the model's rows, by title; they hold as long as the model keeps its rows, and
    // nothing below lets the event loop run.
    std::map<QString, const SteuerungsStand::PoolAufgabe*> nach;
    for (const auto& z : zeilen)
        nach[z.eintrag.aufgabe.titel] = &z;
    ASSERT_TRUE(nach[u"Zugewiesen"_s]->zustaendig);
    EXPECT_EQ(nach[u"Zugewiesen"_s]->zustaendig->name, u"Anna"_s);
    EXPECT_EQ(nach[u"Zugewiesen"_s]->warnung, u"⚠137 %"_s);
    EXPECT_FALSE(nach[u"Verschwunden"_s]->zustaendig) << "a missing assignee is not replaced by the responsible id";
    EXPECT_FALSE(nach[u"Verschwunden"_s]->warnung);
    ASSERT_TRUE(nach[u"Extern"_s]->zustaendig);
    // Without a link to a person there is no capacity to measure against, hence no warning.
    EXPECT_FALSE(nach[u"Extern"_s]->zustaendig->personId);
    EXPECT_FALSE(nach[u"Extern"_s]->warnung);
    EXPECT_EQ(TenantPoolDelegate::aufwandText(nach[u"Extern"_s]->eintrag.aufgabe, *nach[u"Extern"_s]->projekt), u"2,5 PT"_s);
    EXPECT_EQ(teil<TenantPoolSektion>(*view, "tenantPool")->untertitel(), u"4 Aufgaben bereit — tenant-weit nach Dringlichkeit. Klick öffnet das Projekt."_s);

    // The shared one-week figures equal a fresh one-week computation.
    const auto e = view->rechner().eingabe();
    // One week instead of the view's horizon; Anna is the only person, so row 0 and week 0 hold
    // the figures behind her chip.
    const auto frisch = Arbeitspool::auslastung(e.projekte.toVector(), e.personen, e.region, 1, e.heute);
    EXPECT_EQ(SteuerungsStand::ueberlastWarnung(frisch.zeilen[0].geplantPT[0], frisch.zeilen[0].kapazitaetProWoche[0]),
              nach[u"Zugewiesen"_s]->warnung);
}

// English counts tasks as one or many in the pool's subtitle and in an
// external participant's booked tasks.
TEST_F(TenantPoolTest, CountsReadAsOneOrManyInEnglish)
{
    // Made before the view so that its texts are built in English; it lives to the end of the
    // test.
    const Englisch englisch;
    const QString id = projekt(u"Nordwerk"_s);
    bereit(id, u"Angebot"_s);
    zeige(SteuerungsBereich::pool);
    EXPECT_EQ(teil<TenantPoolSektion>(*view, "tenantPool")->untertitel(),
              u"1 task ready — across the tenant by urgency. Click to open its project."_s);
    bereit(id, u"Statik"_s);
    bereit(id, u"Dach"_s);
    // A new view computes its result on showing, so the count of 3 can be read without a wait.
    zeige(SteuerungsBereich::pool);
    EXPECT_EQ(teil<TenantPoolSektion>(*view, "tenantPool")->untertitel(),
              u"3 tasks ready — across the tenant by urgency. Click one to open its project."_s);

    // The count alone decides the text, so empty entries do.
    SteuerungsStand::Extern e;
    e.status.gebuchteTasks.resize(1);
    EXPECT_EQ(ExterneModell::aufgabenText(e), u"1 task"_s);
    e.status.gebuchteTasks.resize(3);
    EXPECT_EQ(ExterneModell::aufgabenText(e), u"3 tasks"_s);
}

TEST_F(TenantPoolTest, AClickAnywhereInARowOrReturnOrSpaceOnItOpensItsProject)
{
    const QString id = projekt(u"Nordwerk"_s);
    bereit(id, u"Angebot"_s);
    QStringList geoeffnet;
    // Collects the project id that the view hands over for each opening.
    zeige(SteuerungsBereich::pool, {.onOpenProjekt = [&](const QString& p) { geoeffnet << p; }});
    QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
    ASSERT_EQ(liste->model()->rowCount(), 1);
    const QRect r = liste->visualRect(liste->model()->index(0, 0));
    // One click just inside the left edge and one in the middle: both open the project, wherever
    // the text lies.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 2, r.center().y()));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.center().y()));
    EXPECT_EQ(geoeffnet, (QStringList{id, id}));
    // The keyboard opens the current row alike.
    liste->setFocus(Qt::TabFocusReason);
    liste->setCurrentIndex(liste->model()->index(0, 0));
    QTest::keyClick(liste, Qt::Key_Return);
    QTest::keyClick(liste, Qt::Key_Space);
    EXPECT_EQ(geoeffnet, (QStringList{id, id, id, id}));
    // The isolate marks around the name keep its writing direction from disturbing the quotes and
    // the text around it.
    EXPECT_EQ(liste->model()->index(0, 0).data(Qt::ToolTipRole).toString(), u"Öffnet das Projekt „\u2068Nordwerk\u2069“"_s);
}

// A change of one task repaints its row; the list is not laid out anew for
// every change anywhere in the tenant.
TEST_F(TenantPoolTest, AChangeOfOneTaskRepaintsItsRowOnly)
{
    const QString nord = projekt(u"Nordwerk"_s);
    const QString sued = projekt(u"Südhafen"_s);
    bereit(nord, u"Angebot"_s);
    const QUuid kabel = bereit(sued, u"Kabel"_s);
    bereit(sued, u"Statik"_s);
    zeige(SteuerungsBereich::pool);
    QAbstractItemModel* modell = teil<TenantPoolSektion>(*view, "tenantPool")->liste()->model();
    ASSERT_TRUE(warteBis([&] { return modell->rowCount() == 3; }));
    // Watched from here on, after the rows are in, so that filling the list does not count.
    QSignalSpy resets(modell, &QAbstractItemModel::modelReset);
    QSignalSpy geaendert(modell, &QAbstractItemModel::dataChanged);
    int staende = 0;
    QObject::connect(&view->rechner(), &SteuerungsRechner::neuerStand, [&] { ++staende; });

    EXPECT_TRUE(projects->aendern(sued, [&](Project& p) { p.aufgabeMitId(kabel)->titel = u"Kabeltrasse"_s; }));
    ASSERT_TRUE(warteBis([&] { return staende > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(geaendert.count(), 1);
    // dataChanged carries the first and the last changed index; both being the same means a single
    // row was repainted.
    const auto zeile = geaendert[0][0].value<QModelIndex>();
    EXPECT_EQ(geaendert[0][1].value<QModelIndex>(), zeile);
    EXPECT_EQ(zeile.data().toString(), u"Kabeltrasse"_s);
}

TEST_F(TenantPoolTest, NoReadyTaskGivesTheEmptyTextAndACountOfZero)
{
    // The project plans but has no task: the page is up, and the pool's list gives way to its
    // empty text.
    projekt(u"Nordwerk"_s);
    zeige(SteuerungsBereich::pool);
    EXPECT_TRUE(teil<TenantPoolSektion>(*view, "tenantPool")->leerText()->isVisible());
    EXPECT_EQ(teil<TenantPoolSektion>(*view, "tenantPool")->leerText()->text(), u"Der Pool ist leer."_s);
    EXPECT_TRUE(teil<TenantPoolSektion>(*view, "tenantPool")->untertitel()->startsWith(u"0 Aufgaben bereit"_s));
    EXPECT_FALSE(teil<TenantPoolSektion>(*view, "tenantPool")->liste()->isVisible());
}

// A narrow row keeps a readable start of the title and a badge of the
// project, beside the title or on the line under it: the project never
// takes the title's room.
TEST_F(TenantPoolTest, ANarrowRowShowsTheStartOfTitleAndProject)
{
    const QString id = projekt(u"Migration Meilenstein Abnahme Lieferant"_s);
    bereit(id, u"Dokumentation Schnittstelle Lastenheft Freigabe"_s);
    zeige(SteuerungsBereich::pool);
    QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
    ASSERT_EQ(liste->model()->rowCount(), 1);
    // Painted straight through the delegate into a rectangle of that width, so neither window nor
    // list has to be resized.
    for (const int breite : {420, 520, 700, 1400}) {
        SCOPED_TRACE(breite);
        QStyleOptionViewItem option;
        option.initFrom(liste);
        option.rect = QRect(0, 0, breite, TenantPoolDelegate::zeilenHoehe);
        // Keeps the drawn texts with position and font, and the pictures with their rectangles,
        // for the checks below.
        TextFang fang;
        QPainter maler(&fang);
        liste->itemDelegate()->paint(&maler, option, liste->model()->index(0, 0));
        maler.end();
        // Finds a drawn text that is the start of the whole one. The ellipsis is taken off first,
        // so "Doku…" counts as "Doku"; under four letters nothing counts, as a lone letter could
        // match by chance.
        auto gezeigt = [&](const QString& ganz) -> const TextFang::Text* {
            for (const TextFang::Text& t : fang.texte) {
                QString anfang = t.text;
                anfang.remove(QChar(0x2026));
                if (anfang.size() >= 4 && ganz.startsWith(anfang))
                    return &t;
            }
            return nullptr;
        };
        const TextFang::Text* titel = gezeigt(u"Dokumentation Schnittstelle Lastenheft Freigabe"_s);
        ASSERT_TRUE(titel) << "the title shows at least its first letters";
        // The project badge is stamped as a picture right after the title, or under it.
        const qreal titelEnde = titel->punkt.x() + QFontMetricsF(titel->font).horizontalAdvance(titel->text);
        // A picture counts as the badge when it starts at or after the end of the title, or lies
        // below the title's point, and is at least 40 px wide.
        const bool badge = std::ranges::any_of(fang.bilder, [&](const QRectF& b) {
            return (b.left() >= titelEnde || b.top() >= titel->punkt.y()) && b.width() >= 40;
        });
        EXPECT_TRUE(badge) << "the project keeps a badge of its own";
    }
}

// A row short of room shortens the responsible person's name ("J. Brenner",
// "JB") before the title, which keeps more room than the name; a wide row
// shows both whole, and a shortened name shows whole as a tool tip.
TEST_F(TenantPoolTest, ANarrowRowShortensTheNameBeforeTheTitle)
{
    const QString titel = u"Monitoring-Schwellen justieren"_s;
    const QModelIndex index = monitoringZeile(u"Support & Wartung"_s);
    ASSERT_TRUE(index.isValid());
    QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
    const auto* zeile = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
    // The warning makes the chip wider; without it the narrow row would have less to give up.
    ASSERT_TRUE(zeile->warnung);

    for (const int breite : {610, 1400}) {
        SCOPED_TRACE(breite);
        QStyleOptionViewItem option;
        option.initFrom(liste);
        option.rect = QRect(0, 0, breite, TenantPoolDelegate::zeilenHoehe);
        TextFang fang;
        QPainter maler(&fang);
        liste->itemDelegate()->paint(&maler, option, index);
        maler.end();
        const auto gezeigt = std::ranges::find_if(fang.texte, [](const TextFang::Text& t) { return t.text.startsWith(u"Monit"_s); });
        ASSERT_NE(gezeigt, fang.texte.end()) << "the title shows at least its first letters";
        const int titelBreite = QFontMetrics(gezeigt->font).horizontalAdvance(gezeigt->text);
        const TenantPoolDelegate::Anordnung o = TenantPoolDelegate::anordnen(option, *zeile);
        if (breite == 1400) {
            EXPECT_EQ(gezeigt->text, titel);
            EXPECT_EQ(o.person, u"Jonas Brenner"_s);
            continue;
        }
        EXPECT_NE(o.person, u"Jonas Brenner"_s) << "the name gives way first";
        EXPECT_GT(titelBreite, o.personBreite) << "the title keeps more room than the name: \"" << gezeigt->text.toStdString()
                                               << "\" beside \"" << o.person.toStdString() << "\"";
        EXPECT_GE(o.fristX, o.personX + o.personBreite) << "the name ends before the due date";
    }

    // The shortened name, whole, over its chip.
    QStyleOptionViewItem option;
    option.initFrom(liste);
    option.rect = QRect(0, 0, 610, TenantPoolDelegate::zeilenHoehe);
    const TenantPoolDelegate::Anordnung o = TenantPoolDelegate::anordnen(option, *zeile);
    ASSERT_NE(o.person, u"Jonas Brenner"_s);
    const QPoint ueber(o.personX + o.personBreite / 2, option.rect.center().y());
    // The event is passed to the delegate directly, at the middle of the chip, with the position
    // both in the viewport and on the screen, where the tip appears.
    QHelpEvent hilfe(QEvent::ToolTip, ueber, liste->viewport()->mapToGlobal(ueber));
    EXPECT_TRUE(liste->itemDelegate()->helpEvent(&hilfe, liste, option, index));
    EXPECT_EQ(QToolTip::text(), u"Jonas Brenner"_s);
}

// In a narrow pool a row's title keeps two fifths of the row: where the
// shortened name is not enough, project, person, due date and effort go
// onto a line of their own under it, and the list grows to hold that line.
TEST_F(TenantPoolTest, ANarrowRowPutsTheRestUnderATitleItWouldCut)
{
    const QString titel = u"Betriebsanforderungen aufnehmen und abstimmen"_s;
    const Person henrik = person(u"Henrik Möllering"_s, 5);
    const QString id = projekt(u"Migration Rechenzentrum"_s);
    const QUuid henrikB = teilnehmer(id, u"Henrik Möllering"_s, henrik.id);
    const QUuid lang = bereit(id, titel, henrikB);
    bereit(id, u"Zugänge"_s, henrikB);
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // The long title comes with a due date and 12.5 PT, so the row has each part to place;
        // "Zugänge" beside it is short and lacks the date.
        p.aufgabeMitId(lang)->faellig = Date::fromDateTime(QDateTime(QDate(2026, 12, 28), QTime(12, 0)));
        p.aufgabeMitId(lang)->restaufwandPT = 12.5;
    }));
    zeige(SteuerungsBereich::pool);
    auto* sektion = teil<TenantPoolSektion>(*view, "tenantPool");
    QListView* liste = sektion->liste();
    ASSERT_EQ(liste->model()->rowCount(), 2);
    const QFontMetrics schrift(Kit::font(Kit::Text::callout, liste->font()));
    for (const int breite : {420, 560, 1400}) {
        SCOPED_TRACE(breite);
        view->resize(breite, 900);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        TextFang fang;
        // Paints the list as it stands, with its real row heights, unlike painting one row through
        // the delegate.
        liste->viewport()->render(&fang);
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            const QRect zeile = liste->visualRect(index);
            EXPECT_LE(zeile.bottom(), liste->viewport()->height()) << "the list holds every row whole";
            const QString ganz = index.data(Qt::DisplayRole).toString();
            // Both rows are in one recording, so a text counts for a row only when it lies in that
            // row's rectangle; the first three letters then pick the title.
            const auto gezeigt = std::ranges::find_if(fang.texte, [&](const TextFang::Text& t) {
                return zeile.contains(t.punkt.toPoint()) && t.text.size() >= 3 && ganz.startsWith(t.text.left(3));
            });
            ASSERT_NE(gezeigt, fang.texte.end()) << ganz.toStdString();
            // What the title may claim: two fifths of the row and at least 100 px, but no more
            // than its full width. A row of 330 px gives 132 px, one of 200 px the 100 px.
            const int wunsch = std::min(schrift.horizontalAdvance(ganz), std::max(zeile.width() * 2 / 5, 100));
            // Elision cuts at whole letters and adds the ellipsis, so the measured text may fall
            // short by the ellipsis and one average letter.
            EXPECT_GE(schrift.horizontalAdvance(gezeigt->text), wunsch - schrift.horizontalAdvance(u"…"_s) - schrift.averageCharWidth())
                << "\"" << gezeigt->text.toStdString() << "\"";
            QStyleOptionViewItem option;
            option.initFrom(liste);
            option.rect = zeile;
            const auto* aufgabe = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
            const TenantPoolDelegate::Anordnung o = TenantPoolDelegate::anordnen(option, *aufgabe);
            // The list has to give the row the height that the layout yields, one line or two;
            // otherwise the second line would be cut.
            EXPECT_EQ(zeile.height(), o.hoehe);
            EXPECT_TRUE(o.badgeX >= 0 && o.badge.startsWith(u"Mi"_s)) << "the project keeps a badge: " << o.badge.toStdString();
        }
        // Every part lies inside the list.
        for (const TextFang::Text& t : fang.texte)
            EXPECT_LE(t.punkt.y(), liste->viewport()->height()) << "\"" << t.text.toStdString() << "\" below the list";
        // One pixel of leeway, since the rectangles of the pictures are fractional.
        for (const QRectF& b : fang.bilder)
            EXPECT_LE(b.bottom(), liste->viewport()->height() + 1) << "a part below the list";
    }
}

// On the line under the title the name gives way before the project is cut
// to nothing: beside Jonas Brenner's whole name and warning, due date and
// effort, "Support & Wartung" would keep no badge in a narrow pool.
TEST_F(TenantPoolTest, UnderTheTitleTheNameGivesWayBeforeTheProject)
{
    const QModelIndex index = monitoringZeile(u"Support & Wartung"_s);
    ASSERT_TRUE(index.isValid());
    const TenantPoolDelegate::Anordnung o = anordnungBei(index, 400); // rows about 330 px wide
    // The two line positions differ when person, project, date and effort stand under the title.
    ASSERT_NE(o.rechteLinie, o.linie) << "the row has a line under its title";
    EXPECT_EQ(o.titel, u"Monitoring-Schwellen justieren"_s);
    EXPECT_TRUE(o.badgeX >= 0 && o.badge.startsWith(u"Supp"_s)) << "the project keeps its first letters: " << o.badge.toStdString();
    EXPECT_NE(o.person, u"Jonas Brenner"_s);
}

// A row cuts its title only where nothing else can give way: the project is
// cut too, and on one line the name is at its shortest. In the pool of a 1024 px window
// (rows about 610 px wide) the title reads whole.
TEST_F(TenantPoolTest, ARowCutsItsTitleOnlyWhereNameAndProjectHaveGivenWay)
{
    const QString projektName = u"Support & Wartung"_s;
    const QString titel = u"Monitoring-Schwellen justieren"_s;
    const QModelIndex index = monitoringZeile(projektName);
    ASSERT_TRUE(index.isValid());
    QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
    const auto* zeile = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
    ASSERT_TRUE(zeile);
    const QString kuerzeste = PersonChip::kurzformen(u"Jonas Brenner"_s).last();

    // Counts the widths at which the title was cut; zero would mean that the checks at the end of
    // the loop never ran.
    int geschnitten = 0;
    // From 200 to 900 px in steps of 5, 141 widths, so that the switches from one form to the next
    // are passed at fine steps.
    for (int breite = 200; breite <= 900; breite += 5) {
        SCOPED_TRACE(breite);
        QStyleOptionViewItem option;
        option.initFrom(liste);
        option.rect = QRect(0, 0, breite, TenantPoolDelegate::zeilenHoehe);
        const TenantPoolDelegate::Anordnung o = TenantPoolDelegate::anordnen(option, *zeile);
        if (breite >= 610)
            EXPECT_EQ(o.titel, titel);
        if (o.titel == titel)
            continue;
        ++geschnitten;
        // With the rest on a second line the name no longer takes room from the title, so it may
        // stay longer there.
        if (o.rechteLinie == o.linie)
            EXPECT_EQ(o.person, kuerzeste) << "the name gives way before the title";
        EXPECT_NE(o.badge, projektName) << "the project gives way before the title";
    }
    EXPECT_GT(geschnitten, 0) << "the narrowest rows cut the title";
}

// Names with "&" read as typed in one-line and two-line rows: never as a
// shortcut mark taken away, never doubled.
TEST_F(TenantPoolTest, AmpersandsInTitleProjectAndNameReadAsTyped)
{
    const QString titel = u"Prüfstand für R&D && Labor aufbauen"_s;
    const Person ab = person(u"A && B"_s, 5);
    const QString id = projekt(u"R&D"_s);
    bereit(id, titel, teilnehmer(id, ab.name, ab.id));
    zeige(SteuerungsBereich::pool);
    QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
    ASSERT_EQ(liste->model()->rowCount(), 1);
    const QModelIndex index = liste->model()->index(0, 0);
    for (const int breite : {1400, 420}) {
        SCOPED_TRACE(breite);
        const TenantPoolDelegate::Anordnung o = anordnungBei(index, breite);
        EXPECT_EQ(breite < 500, o.rechteLinie != o.linie) << "one line wide, two lines narrow";
        EXPECT_EQ(o.titel, titel);
        EXPECT_EQ(o.badge, u"R&D"_s);
        EXPECT_EQ(o.person, u"A && B"_s);
        // The title painted in the row, the project and the name as their blocks paint them.
        TextFang fang;
        liste->viewport()->render(&fang);
        // In the row, badge and chip are stamped as pictures and leave no text in the recording,
        // so each is drawn once more as a widget of its own size.
        ProjektBadge badge(o.badge);
        badge.resize(badge.sizeHint());
        badge.render(&fang);
        PersonChip chip(o.person, false);
        chip.resize(chip.sizeHint());
        chip.render(&fang);
        QStringList gezeigt;
        for (const TextFang::Text& t : fang.texte)
            gezeigt << t.text;
        for (const QString& typed : {titel, u"R&D"_s, u"A && B"_s})
            EXPECT_TRUE(gezeigt.contains(typed)) << typed.toStdString() << " in " << gezeigt.join(u" | "_s).toStdString();
    }
    // What a screen reader gets: the parts joined by commas, again with the ampersands as typed.
    const QString vorgelesen = index.data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(vorgelesen.contains(u", R&D, A && B"_s)) << vorgelesen.toStdString();
}

// In a wide pool the names line up: a row without due date or effort keeps
// those columns' room. A narrow row gives it back.
TEST_F(TenantPoolTest, TheNamesOfAWidePoolLineUp)
{
    const Person anna = person(u"Anna Berg"_s, 5);
    const QString id = projekt(u"Nordwerk"_s);
    const QUuid annaB = teilnehmer(id, u"Anna Berg"_s, anna.id);
    const QUuid mitFrist = bereit(id, u"Schnittstelle prüfen"_s, annaB);
    const QUuid ohneAlles = bereit(id, u"Zugänge anlegen"_s, annaB);
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        p.aufgabeMitId(mitFrist)->faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
        p.aufgabeMitId(mitFrist)->restaufwandPT = 12.5;
        // Zero effort and no due date leave both columns of this row empty; bereit() had set 2.5
        // PT.
        p.aufgabeMitId(ohneAlles)->restaufwandPT = 0;
    }));
    zeige(SteuerungsBereich::pool);
    QListView* liste = teil<TenantPoolSektion>(*view, "tenantPool")->liste();
    const auto zeile = [&](const QString& titel) -> const SteuerungsStand::PoolAufgabe* {
        for (int i = 0; i < liste->model()->rowCount(); ++i)
            if (liste->model()->index(i, 0).data(Qt::DisplayRole) == titel)
                return liste->model()->index(i, 0).data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
        return nullptr;
    };
    ASSERT_TRUE(zeile(u"Schnittstelle prüfen"_s) && zeile(u"Zugänge anlegen"_s));
    QStyleOptionViewItem option;
    option.initFrom(liste);
    // Wide enough for the columns to be kept; both rows are laid out in the same rectangle so that
    // their positions compare.
    option.rect = QRect(0, 0, 1200, TenantPoolDelegate::zeilenHoehe);
    const TenantPoolDelegate::Anordnung voll = TenantPoolDelegate::anordnen(option, *zeile(u"Schnittstelle prüfen"_s));
    const TenantPoolDelegate::Anordnung leer = TenantPoolDelegate::anordnen(option, *zeile(u"Zugänge anlegen"_s));
    // A negative fristX stands for no date. Both conditions are asserted because the comparison
    // means nothing unless one row has the parts and the other lacks them.
    ASSERT_TRUE(voll.fristX >= 0 && voll.aufwand);
    ASSERT_TRUE(leer.fristX < 0 && !leer.aufwand);
    EXPECT_EQ(voll.personX + voll.personBreite, leer.personX + leer.personBreite);

    // Narrow: the empty row's name moves right rather than the title being cut.
    option.rect.setWidth(330);
    const TenantPoolDelegate::Anordnung schmal = TenantPoolDelegate::anordnen(option, *zeile(u"Zugänge anlegen"_s));
    EXPECT_EQ(schmal.titel, u"Zugänge anlegen"_s);
    // In the narrow row the name ends one medium space before the chevron, where date and effort
    // would have stood.
    EXPECT_EQ(schmal.personX + schmal.personBreite, schmal.chevronX - Kit::space::medium) << "the name takes the columns' room";
}

} // namespace
} // namespace kx::test
