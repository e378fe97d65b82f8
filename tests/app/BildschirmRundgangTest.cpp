// Walks every screen of the demo workspace — each area, each project tab,
// the task inspector and the sheets — and checks the texts a user sees:
// in German no figure with a decimal point, in English no German text of
// the interface.
#include "TestOrte.h"
#include "app/HilfeView.h"
#include "app/PaletteView.h"
#include "app/SearchView.h"
#include "base/JsonCoding.h"
#include "base/JsonValue.h"
#include "base/SprachEinstellung.h"
#include "base/DateText.h"
#include "planning/Kalendertag.h"
#include "base/UserDefaults.h"
#include "selftest/DemoSeed.h"
#include "support/AppFixture.h"
#include "support/Fotoalbum.h"
#include "support/Sprache.h"
#include "support/TextFang.h"
#include "support/UnterX.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/AufgabenModell.h"
#include "ui/main/PlanungModell.h"
#include "planning/SkillEngpass.h"
#include "rules/Flows.h"
#include "ui/project/ProjectDetail.h"
#include "ui/rules/RegelnSection.h"
#include "ui/settings/SettingsView.h"
#include "ui/admin/BenutzerVerwaltungView.h"
#include "ui/planning/MeldenView.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/time/ZeitStartView.h"
#include "ui/workspace/DailyTodoView.h"
#include "ui/admin/ProjektVerlaufView.h"
#include "ui/admin/SyncKonfliktView.h"
#include "ui/kit/WizardChrome.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/NameFixView.h"
#include "ui/people/SkillManagerView.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/planning/RueckmeldungsLogView.h"
#include "ui/processes/ProzessStartenSheet.h"
#include "ui/processes/ProzessvorlagenView.h"
#include "ui/review/PLDialogView.h"
#include "ui/rules/FlowVerlaufView.h"
#include "ui/wizards/GateWizard.h"
#include "ui/wizards/ProjektWizard.h"
#include "ui/wizards/RessourcenWizard.h"
#include "ui/wizards/StatusberichtWizard.h"
#include "time/ZeitTracker.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// A capture device large enough for a whole window.
class FensterFang : public test::TextFang {
protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmWidth || m == PdmHeight)
            return 4000;
        return TextFang::metric(m);
    }
};

void itemTexte(const QAbstractItemModel& modell, const QModelIndex& eltern, QStringList& out, int& rest)
{
    for (int zeile = 0; zeile < modell.rowCount(eltern) && rest > 0; ++zeile) {
        for (int spalte = 0; spalte < modell.columnCount(eltern); ++spalte) {
            const QModelIndex i = modell.index(zeile, spalte, eltern);
            for (int rolle : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                out << i.data(rolle).toString();
            --rest;
        }
        itemTexte(modell, modell.index(zeile, 0, eltern), out, rest);
    }
    for (int spalte = 0; spalte < modell.columnCount(eltern); ++spalte)
        out << modell.headerData(spalte, Qt::Horizontal).toString();
}

QString ohneAuszeichnung(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// What a shown window offers to read: its widgets' texts, fields'
// placeholders, tool tips, the data of its item models and what it paints.
QStringList sichtbareTexte(QWidget& fenster)
{
    QStringList out{fenster.windowTitle()};
    QList<QWidget*> alle = fenster.findChildren<QWidget*>();
    alle.prepend(&fenster);
    for (QWidget* w : alle) {
        if (!w->isVisible())
            continue;
        out << w->toolTip() << w->accessibleName();
        if (auto* l = qobject_cast<QLabel*>(w))
            out << ohneAuszeichnung(l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            out << e->placeholderText();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            out << t->placeholderText();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            out << p->placeholderText();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i) << tabs->tabToolTip(i);
        if (auto* k = qobject_cast<Kapsel*>(w))
            for (const Kapsel::Teil& teil : k->teile())
                out << teil.text;
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            int rest = 2000;
            itemTexte(*v->model(), v->rootIndex(), out, rest);
        }
    }
    FensterFang fang;
    fenster.render(&fang);
    for (const test::TextFang::Text& t : fang.texte)
        out << t.text;
    out.removeAll(QString());
    return out;
}

// Every text of the stored demo workspace that reads as a text (names,
// titles, notes); raw values of enumerations ("abgenommen") are no data,
// but a name is, however it is written ("intern").
void datenTexte(const JsonValue& wert, std::set<QString>& out, bool istName = false)
{
    if (wert.isString()) {
        const QString text = wert.toString().value_or(QString()).trimmed();
        if (text.size() > 1 && (istName || text.contains(u' ') || !text.front().isLower()))
            out.insert(text);
    } else if (wert.isArray()) {
        for (const JsonValue& e : wert.elements())
            datenTexte(e, out, istName);
    } else if (wert.isObject()) {
        for (const auto& [name, e] : wert.members())
            datenTexte(e, out, name == "name" || name == "titel" || name == "title");
    }
}

struct Fund {
    QString ort;
    QString text;
};

class BildschirmRundgang : public test::AppFixture {
protected:
    static inline const QString langerName = u"Cloud-Migration Rechenzentrum Nord mit Netzumbau und Speicherumzug"_s;

    // With KX_RUNDGANG_FOTOS set, the walk runs once more under an X server
    // of each size the program is looked at in, and photographs every step
    // there; true when it ran there and this run has nothing left to do.
    static bool fotosUnterX()
    {
        if (qEnvironmentVariableIsEmpty("KX_RUNDGANG_FOTOS") || test::aufX())
            return false;
        for (const QSize bildschirm : {QSize(760, 520), QSize(1024, 700), QSize(1600, 1000)})
            test::unterX(bildschirm, 1800);
        return true;
    }

    void SetUp() override
    {
        AppFixture::SetUp();
        std::ostringstream bericht;
        ASSERT_EQ(DemoSeed::run(dataDir(), bericht), 0) << bericht.str();
        ergaenzen();
        for (const char* datei : {"personen.json", "projects.json", "sessions.json"}) {
            QFile f(QDir(dataDir()).filePath(QString::fromLatin1(datei)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei;
            const std::optional<JsonDocument> doc = JsonDocument::parse(f.readAll());
            ASSERT_TRUE(doc) << datei;
            datenTexte(doc->root(), m_daten);
        }
    }

    // Texts that come only with certain records, which the demo leaves out:
    // a meeting of today, a task nobody has taken (the standard rules the
    // walk adds hit it), a skill nobody in the team has, and a
    // project name as long as users write them, which rows have to cut.
    void ergaenzen()
    {
        stores();
        const QDate heute = Kalendertag::von(Date::now());
        const auto skill = std::ranges::find(personen->skills(), u"Anforderungsanalyse"_s, &Skill::name);
        ASSERT_NE(skill, personen->skills().end());
        ASSERT_TRUE(projects->aendern(u"demo-kpr"_s, [&](Project& p) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = u"Cookie-Hinweis abstimmen"_s;
            a.faellig = Kalendertag::beginn(heute.addDays(18));
            a.aufwandPT = 1;
            a.restaufwandPT = 1;
            a.gateId = p.gates.at(1).id;
            p.aufgaben.push_back(std::move(a));
            return true;
        }));
        ASSERT_TRUE(projects->aendern(u"demo-clm"_s, [&](Project& p) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = u"Betriebsanforderungen aufnehmen"_s;
            a.verantwortlich = p.beteiligte.front().name;
            a.verantwortlichId = p.beteiligte.front().id;
            a.aufwandPT = 2;
            a.restaufwandPT = 2;
            a.skillIds = {skill->id};
            p.aufgaben.push_back(std::move(a));
            p.name = langerName;
            return true;
        }));
        // An "&" in data must read as written wherever a control shows it.
        ASSERT_TRUE(projects->aendern(u"demo-kpr"_s, [&](Project& p) {
            p.aufgaben.front().titel = u"Login-Flow R&D & Co"_s;
            p.gates.front().name = u"Gate R&D & Co"_s;
            p.firmen.front().name = u"Stadtwerke R&D & Co"_s;
            p.beteiligte.back().name = u"Nora R&D & Co"_s;
            const QUuid ordner = QUuid::createUuid();
            p.aktenplan.push_back({.id = ordner, .name = u"Verträge R&D & Co"_s});
            p.aktenplan.push_back({.id = QUuid::createUuid(), .name = u"Protokolle"_s});
            p.dokumente.push_back({.id = QUuid::createUuid(), .name = u"Angebot R&D & Co.pdf"_s,
                                   .text = u"Angebot über den Relaunch"_s, .addedAt = Date::now(), .ordnerId = ordner});
            p.dokumente.push_back({.id = QUuid::createUuid(), .name = u"Notiz R&D & Co.txt"_s, .text = u"lose"_s, .addedAt = Date::now()});
            return true;
        }));
        Session s;
        s.id = u"demo-meeting-heute"_s;
        s.title = u"Abstimmung Startseite"_s;
        s.createdAt = Date::fromDateTime(QDateTime(heute, QTime(0, 5)));
        s.status = SessionStatus::transcribed;
        s.duration = 1800;
        s.projectId = u"demo-kpr"_s;
        sessions->add(s);
        sessions->add(ausgewertet(heute));
        schliessen();
    }

    // A meeting the AI has evaluated: its page shows the minutes, the topics
    // and the action items with their dates.
    static Session ausgewertet(const QDate& heute)
    {
        Session s;
        s.id = u"demo-meeting-ausgewertet"_s;
        s.title = u"Jour fixe Kundenportal"_s;
        s.createdAt = Date::fromDateTime(QDateTime(heute.addDays(-2), QTime(10, 0)));
        s.status = SessionStatus::analyzed;
        s.duration = 2400;
        s.projectId = u"demo-kpr"_s;
        s.segments = {{.start = 4, .end = 9, .text = u"Lena: Der Login-Flow ist fertig."_s},
                      {.start = 12, .end = 18, .text = u"Jonas: Die Migration braucht noch eine Woche."_s}};
        Analysis a;
        a.titel = s.title;
        a.summary = u"Login-Flow abgeschlossen, Altdaten-Migration verschiebt sich um eine Woche."_s;
        a.teilnehmer = {u"Lena Hartwig"_s, u"Jonas Brenner"_s};
        a.themen = {{.id = QUuid::createUuid(), .titel = u"Altdaten-Migration"_s, .punkte = {u"Testlauf mit Echtdaten"_s},
                     .ergebnis = u"Neuer Termin in einer Woche"_s, .zeitmarke = u"00:12"_s}};
        a.entscheidungen = {u"Go-live bleibt im Januar"_s};
        Todo datiert;
        datiert.id = QUuid::createUuid();
        datiert.aufgabe = u"Testlauf Migration aufsetzen"_s;
        datiert.owner = u"Jonas Brenner"_s;
        datiert.fristDatum = Kalendertag::beginn(heute.addDays(7));
        Todo gesagt;
        gesagt.id = QUuid::createUuid();
        gesagt.aufgabe = u"Kunden informieren"_s;
        gesagt.owner = u"Lena Hartwig"_s;
        gesagt.frist = u"bis Freitag"_s;
        a.todos = {datiert, gesagt};
        a.offeneFragen = {u"Wer nimmt die Migration ab?"_s};
        s.analysis = a;
        return s;
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) || w->isWindow())
                w->close();
        schliessen();
        test::spracheZuruecksetzen();
        AppFixture::TearDown();
    }

    void sprache(AppSprache s)
    {
        SprachEinstellung::setzen(UserDefaults::shared(), s);
        SprachEinstellung::anwenden(*qApp, UserDefaults::shared());
    }

    bool istDaten(const QString& text) const { return m_daten.contains(text.trimmed()); }

    // A painted line of a data text that wraps in a narrow window
    // ("Produktivmigration" / "abgeschlossen"), made of its whole words.
    bool zeileVonDaten(const QString& zeile) const
    {
        const QRegularExpression woerter(u"(?:^|\\s)"_s + QRegularExpression::escape(zeile) + u"(?:$|\\s)"_s);
        return std::ranges::any_of(m_daten, [&](const QString& d) { return d.size() > zeile.size() && woerter.match(d).hasMatch(); });
    }

    // The text with every data text in it taken out, longest first.
    // A single word is left in when asked: data like "Team" would take
    // a word out of the German around it.
    QString ohneDaten(QString text, bool einzelneWoerterLassen = false) const
    {
        for (auto it = m_datenNachLaenge.begin(); it != m_datenNachLaenge.end(); ++it)
            if ((!einzelneWoerterLassen || it->contains(u' ')) && text.contains(*it))
                text.replace(*it, QStringLiteral(" "));
        return text;
    }

    static void ruhen()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Shows each screen in turn and hands the texts of every shown window to `pruefen`.
    // `reihe` names the photos' folder when there are photos.
    void rundgang(const QString& reihe, const std::function<void(const QString& ort, const QStringList& texte)>& pruefen)
    {
        QSize groesse(1600, 1000);
        std::optional<test::Fotoalbum> album;
        if (test::aufX()) {
            groesse = QGuiApplication::primaryScreen()->size();
            album = test::Fotoalbum::ausUmgebung(u"%1-%2x%3"_s.arg(reihe).arg(groesse.width()).arg(groesse.height()));
        }
        m_datenNachLaenge.assign(m_daten.begin(), m_daten.end());
        std::ranges::sort(m_datenNachLaenge, [](const QString& a, const QString& b) { return a.size() > b.size(); });
        stores();
        ASSERT_FALSE(projects->projects().empty());
        // The standard rules as a user takes them over: stored German, shown in the
        // language of the walk.
        ASSERT_TRUE(projects->aendern(u"demo-kpr"_s, [](Project& p) {
            p.flows = Flows::standardFlows();
            return true;
        }));
        demoZeigtAllesWasDerRundgangSucht();
        // The help area shows the program's help page, as the app gives it.
        MainWindowUmgebung umgebungMitHilfe = umgebung();
        umgebungMitHilfe.hilfeSeite = [this] { return new HilfeView(*sync); };
        window = std::make_unique<MainWindow>(umgebungMitHilfe);
        MainWindow& w = *window;
        w.resize(groesse);
        w.show();
        ruhen();
        const auto ansehen = [&](const QString& ort) {
            ruhen();
            verlaufAlsDaten();
            if (album) {
                // A photo taken while a strip still scrolls shows a chip half out of view.
                bewegungenAbwarten();
                album->aufnehmen(ort);
            }
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible()) {
                    pruefen(ort, sichtbareTexte(*top));
                    datenMitUndZeichen(ort, *top);
                }
            // A long page once more at its end, where the last rows have to arrive.
            if (QScrollBar* seite = album ? seitenLeiste(w) : nullptr) {
                nachUntenRollen(*seite);
                album->aufnehmen(ort + u" · Ende"_s);
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible())
                        pruefen(ort + u" · Ende"_s, sichtbareTexte(*top));
                seite->setValue(0);
            }
        };

        for (SidebarMode area : {SidebarMode::meetings, SidebarMode::personen, SidebarMode::aufgaben, SidebarMode::planung}) {
            w.showArea(area);
            ansehen(u"Bereich "_s + enumQString(area));
        }
        suchen(w, ansehen);
        w.showArea(SidebarMode::meetings);
        for (const Session& s : sessions->sessions()) {
            w.selectMeeting(s.id);
            ansehen(u"Meeting "_s + s.title);
        }
        w.showArea(SidebarMode::personen);
        for (const Person& p : personen->personen()) {
            w.selectPerson(p.id);
            ansehen(u"Person "_s + p.name);
        }
        w.showArea(SidebarMode::aufgaben);
        for (const QString& id : {u"heute"_s, u"woche"_s, u"offen"_s, u"erledigt"_s, u"k-lead"_s, u"k-intern"_s,
                                  u"k-akquise"_s, u"k-admin"_s, u"k-privat"_s, u"k-sonstiges"_s}) {
            w.setAufgabenFilter(AufgabenModell::filterVon(id));
            ansehen(u"Aufgaben "_s + id);
        }
        if (auto* liste = w.findChild<DailyTodoView*>(); liste && liste->isVisible()) {
            liste->mailUebernehmen();
            ansehen(u"Aufgaben · Aus Mail"_s);
            blaetterSchliessen(w);
        } else {
            ADD_FAILURE() << "the walk reaches the daily list";
        }
        w.showArea(SidebarMode::planung);
        for (PlanungBereich b : {PlanungBereich::auslastung, PlanungBereich::reporting, PlanungBereich::auswertung,
                                 PlanungBereich::zeiten, PlanungBereich::pool, PlanungBereich::notizen, PlanungBereich::teams,
                                 PlanungBereich::prozesse, PlanungBereich::hilfe}) {
            w.setPlanungBereich(b);
            if (b == PlanungBereich::hilfe) {
                const auto* hilfe = w.findChild<HilfeView*>();
                EXPECT_TRUE(hilfe && hilfe->isVisible()) << "the walk reaches the help pages";
            }
            ansehen(u"Planung "_s + rawValue(b));
        }

        w.showArea(SidebarMode::projects);
        bool schmalGesehen = false;
        // A copy: the rules write their history into the store while the walk looks.
        const auto alle = projects->projects();
        for (const Project& p : alle) {
            const QString id = p.id;
            w.selectProject(id);
            ruhen();
            ProjectDetail* detail = w.projectDetail();
            ASSERT_TRUE(detail) << p.name.toStdString();
            for (ProjectTab tab : sichtbareTabs(&p)) {
                detail->setTab(tab);
                ansehen(p.name + u" · "_s + label(tab));
                // The rules tab opens on its checklists; its rules and their hits are one switch away.
                if (tab == ProjectTab::regeln) {
                    auto* regeln = detail->findChild<RegelnSection*>();
                    ASSERT_TRUE(regeln) << p.name.toStdString();
                    regeln->setBereich(RegelnSection::Bereich::automatisch);
                    ansehen(p.name + u" · Regeln · Wenn → dann"_s);
                }
            }
            detail->setTab(ProjectTab::board);
            // The first task, and the first one nobody has taken (its person reads as a question).
            std::vector<const ProjektAufgabe*> offen;
            if (!p.aufgaben.empty())
                offen.push_back(&p.aufgaben.front());
            if (const auto ohne = std::ranges::find_if(p.aufgaben, &ProjektAufgabe::ohneVerantwortlichen); ohne != p.aufgaben.end())
                offen.push_back(&*ohne);
            for (const ProjektAufgabe* a : offen) {
                detail->openTask(a->id);
                ansehen(p.name + u" · Inspektor "_s + a->titel);
            }
            // The open task once more at the end of its own column, where its last blocks are.
            if (QScrollBar* unten = offen.empty() ? nullptr : inspektorLeiste(*detail)) {
                nachUntenRollen(*unten);
                ansehen(p.name + u" · Inspektor unten"_s);
                unten->setValue(0);
            }
            if (QWidget* kalender = offen.empty() ? nullptr : kalenderOeffnen(*detail)) {
                ansehen(p.name + u" · Inspektor · Kalender"_s);
                kalender->close();
            }
            // In the smallest window the task takes the page; once is enough.
            if (!offen.empty() && !schmalGesehen) {
                schmalGesehen = true;
                w.resize(w.minimumSize());
                ansehen(p.name + u" · Inspektor im kleinsten Fenster"_s);
                w.resize(groesse);
            }
            detail->closeInspector();
            // The sheets of the project screen, one at a time.
            const std::vector<std::pair<QString, std::function<void()>>> blaetter{
                {u"Vorschläge"_s, [&] { detail->zeigeVorschlaege(); }},
                {u"RACI-Konsolidierung"_s, [&] { detail->zeigeRaciKonsolidierung(); }},
                {u"Orchestrierung"_s, [&] { detail->zeigeOrchestrierung(); }},
                {u"Zeiteingang"_s, [&] { detail->zeigeZeitEingang(); }},
                {u"Gate-Abschluss"_s, [&] {
                     if (!p.gates.empty())
                         detail->gateAbschluss(p.gates.front().id);
                 }},
                {u"Eingang"_s, [&] { w.openInbox(id); }},
                {u"Melden"_s, [&] {
                     if (!p.aufgaben.empty())
                         MeldenView::oeffnen(id, p.aufgaben.front().id, p.aufgaben.front().titel,
                                             MeldenView::StartModus::verzoegerung, *projects, &w);
                 }},
                {u"Flow-Editor"_s, [&] {
                     if (!p.flows.empty())
                         FlowEditorView::oeffnen(&w, *projects, id, p.flows.front().id);
                 }},
            };
            for (const auto& [name, oeffnen] : blaetter) {
                oeffnen();
                ansehen(p.name + u" · Blatt "_s + name);
                blaetterSchliessen(w);
            }
        }
        weitereBlaetter(w, ansehen);
        SettingsView einstellungen({*sessions, *projects, *personen, *sync, *benutzer}, UserDefaults::shared());
        einstellungen.show();
        ansehen(u"Einstellungen"_s);
        einstellungen.close();
        BenutzerVerwaltungView::oeffnen(*sync, *personen, &w);
        ansehen(u"Benutzerverwaltung"_s);
        blaetterSchliessen(w);
        // The start panel of time tracking, as narrow as the menu bar window shows it.
        ZeitTracker zeit(*projects);
        ZeitStartView start({*projects, *personen, *sync, zeit, UserDefaults::shared()});
        start.resize(320, std::min(groesse.height(), 560));
        start.show();
        ansehen(u"Zeiterfassung Start"_s);
        start.close();
    }

    // The search and the command palette, each with a query that finds something.
    void suchen(MainWindow& w, const std::function<void(const QString&)>& ansehen)
    {
        auto* palette = new PaletteView(*projects, *personen, {}, &w);
        palette->setAttribute(Qt::WA_DeleteOnClose);
        palette->open();
        ruhen();
        ansehen(u"Palette"_s);
        if (auto* feld = palette->findChild<QLineEdit*>())
            feld->setText(u"Kunden"_s);
        ansehen(u"Palette · Kunden"_s);
        if (auto* feld = palette->findChild<QLineEdit*>())
            feld->setText(u"Paul"_s);
        ansehen(u"Palette · Paul"_s);
        blaetterSchliessen(w);

        auto* suche = new SearchView(*sessions, *projects, {.initialScope = SearchScope::global()}, &w);
        suche->setAttribute(Qt::WA_DeleteOnClose);
        suche->open();
        ruhen();
        ansehen(u"Suche"_s);
        if (auto* feld = suche->findChild<QLineEdit*>())
            feld->setText(u"Kunden"_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !suche->sucht(); }, 10000));
        ansehen(u"Suche · Kunden"_s);
        blaetterSchliessen(w);
    }

    // The wizards page by page, and the sheets a screen opens from deeper
    // inside it, each once, on the project with the most in it.
    void weitereBlaetter(MainWindow& w, const std::function<void(const QString&)>& ansehen)
    {
        const QString id = u"demo-kpr"_s;
        const Project* p = projects->project(id);
        ASSERT_TRUE(p && !p->gates.empty());
        const QUuid gate = p->gates.front().id;
        w.selectProject(id);
        ruhen();
        const std::vector<std::pair<QString, std::function<QDialog*()>>> assistenten{
            {u"Projekt-Assistent"_s, [&] { return ProjektWizard::oeffnen(&w, *projects, *personen, id); }},
            {u"Gate-Assistent"_s, [&] { return GateWizard::oeffnen(&w, *projects, id, gate); }},
            {u"Ressourcen-Assistent"_s, [&] { return RessourcenWizard::oeffnen(&w, *projects, *personen, id); }},
            {u"Statusbericht-Assistent"_s, [&] { return StatusberichtWizard::oeffnen(&w, *projects, *personen, *sessions, id); }},
        };
        for (const auto& [name, oeffnen] : assistenten) {
            QDialog* blatt = oeffnen();
            auto* rahmen = qobject_cast<WizardChrome*>(blatt);
            ASSERT_TRUE(rahmen) << name.toStdString();
            const int schritte = int(rahmen->schrittMarken().size());
            for (int i = 0; i < std::max(schritte, 1); ++i) {
                rahmen->setIndex(i);
                // The status report is a document, German in either language: its lines are data here.
                if (qobject_cast<StatusberichtWizard*>(blatt))
                    for (const QPlainTextEdit* bericht : blatt->findChildren<QPlainTextEdit*>())
                        if (bericht->isReadOnly())
                            alsDaten(bericht->toPlainText().split(u'\n'));
                ansehen(u"%1 · Schritt %2"_s.arg(name).arg(i + 1));
            }
            blaetterSchliessen(w);
        }
        const auto zeigen = [&](QDialog* blatt) {
            blatt->setAttribute(Qt::WA_DeleteOnClose);
            blatt->show();
        };
        const std::vector<std::pair<QString, std::function<void()>>> blaetter{
            {u"PL-Dialog"_s, [&] { PLDialogView::oeffnen(&w, *projects, id, {}, {}); }},
            {u"Regelverlauf"_s, [&] { FlowVerlaufView::oeffnen(&w, *projects, id); }},
            {u"Projektverlauf"_s, [&] { ProjektVerlaufView::oeffnen(*sync, *projects, id, p->name, &w); }},
            {u"Synchronisationskonflikte"_s, [&] { SyncKonfliktView::oeffnen(*sync, *projects, *personen, &w); }},
            {u"Prozess starten"_s, [&] { zeigen(new ProzessStartenSheet(*projects, *personen, id, &w)); }},
            {u"Rückmeldungen"_s, [&] { zeigen(new RueckmeldungsLogView(id, *projects, *personen, &w)); }},
            {u"Teams verwalten"_s, [&] { zeigen(TeamVerwaltungView::alsBlatt(*personen, &w)); }},
            {u"Skills verwalten"_s, [&] { zeigen(new SkillManagerView(*personen, &w)); }},
            {u"Prozessvorlagen"_s, [&] { zeigen(ProzessvorlagenView::alsBlatt(*personen, &w)); }},
            {u"Meeting übernehmen"_s, [&] { zeigen(new MeetingUebernahmeView(u"demo-meeting-ausgewertet"_s, *sessions, *projects, &w)); }},
            {u"Namen korrigieren"_s, [&] { zeigen(new NameFixView(u"demo-meeting-ausgewertet"_s, *sessions, *projects, &w)); }},
        };
        for (const auto& [name, oeffnen] : blaetter) {
            oeffnen();
            ansehen(u"Blatt "_s + name);
            blaetterSchliessen(w);
        }
    }

    // Opens the calendar of the lowest date field the inspector shows.
    static QWidget* kalenderOeffnen(QWidget& detail)
    {
        QDateEdit* unterstes = nullptr;
        auto* inspektor = detail.findChild<AufgabenInspektor*>();
        if (!inspektor)
            return nullptr;
        for (QDateEdit* feld : inspektor->findChildren<QDateEdit*>())
            if (feld->isVisible() && feld->calendarPopup()
                && (!unterstes || feld->mapToGlobal(QPoint()).y() > unterstes->mapToGlobal(QPoint()).y()))
                unterstes = feld;
        if (!unterstes)
            return nullptr;
        QTest::mouseClick(unterstes, Qt::LeftButton, {}, QPoint(unterstes->width() - 6, unterstes->height() / 2));
        QWidget* kalender = unterstes->calendarWidget() ? unterstes->calendarWidget()->window() : nullptr;
        EXPECT_TRUE(kalender && kalender->isVisible()) << "the inspector's date field opens its calendar";
        return kalender && kalender->isVisible() ? kalender : nullptr;
    }

    // The vertical scroll bar of the open task's column, when it is longer than its room.
    static QScrollBar* inspektorLeiste(QWidget& detail)
    {
        auto* inspektor = detail.findChild<AufgabenInspektor*>();
        if (!inspektor || !inspektor->isVisible())
            return nullptr;
        for (QAbstractScrollArea* s : inspektor->findChildren<QAbstractScrollArea*>())
            if (s->isVisible() && s->height() > inspektor->height() / 2 && s->verticalScrollBar()->maximum() > 0)
                return s->verticalScrollBar();
        return nullptr;
    }

    // Texts that come only with certain records: a date of today, a task
    // nobody has taken, a rule that hits, an escalation. The walk is only as
    // good as the demo that has them.
    void demoZeigtAllesWasDerRundgangSucht()
    {
        const Date jetzt = Date::now();
        bool heute = false, ohneVerantwortlichen = false, regel = false, eskalation = false;
        for (const Session& s : sessions->sessions())
            heute = heute || Kalendertag::von(s.createdAt) == Kalendertag::von(jetzt);
        for (const Project& p : projects->projects()) {
            ohneVerantwortlichen = ohneVerantwortlichen || std::ranges::any_of(p.aufgaben, &ProjektAufgabe::ohneVerantwortlichen);
            regel = regel || std::ranges::any_of(Flows::auswerten(p, personen->personen(), jetzt), [](const Flows::Treffer& t) {
                        return t.flow.modus == Flow::Modus::direkt;
                    });
            eskalation = eskalation || !Arbeitspool::eskalationen(p, personen->personen(), personen->skills(), jetzt).isEmpty();
        }
        EXPECT_TRUE(heute) << "a meeting of today";
        EXPECT_TRUE(ohneVerantwortlichen) << "a task without anyone responsible";
        EXPECT_TRUE(regel) << "a rule that hits directly";
        EXPECT_TRUE(eskalation) << "an escalation";
    }

    // The history the rules write while the walk looks names the rule as the
    // user named it; its trigger and outcome read in the interface language.
    void verlaufAlsDaten()
    {
        QStringList namen;
        for (const Project& p : projects->projects())
            for (const FlowLauf& l : p.flowLaeufe)
                namen << l.flowName;
        alsDaten(namen);
    }

    void alsDaten(const QStringList& texte)
    {
        bool neu = false;
        for (const QString& text : texte)
            neu = (!text.trimmed().isEmpty() && m_daten.insert(text.trimmed()).second) || neu;
        if (!neu)
            return;
        m_datenNachLaenge.assign(m_daten.begin(), m_daten.end());
        std::ranges::sort(m_datenNachLaenge, [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }

    // A button, tab, group or menu entry takes a lone "&" as the mark of
    // its shortcut key and hides it, so data with one in it has to come
    // doubled; the walk's data spelled as written is a fault.
    void datenMitUndZeichen(const QString& ort, const QWidget& fenster)
    {
        QStringList texte;
        QList<QWidget*> alle = fenster.findChildren<QWidget*>();
        alle.prepend(const_cast<QWidget*>(&fenster));
        for (QWidget* w : alle) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                texte << b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                texte << g->title();
            else if (auto* m = qobject_cast<QMenu*>(w)) {
                // Many menus are filled from the records only as they open; once each is enough.
                if (!m->property("rundgangGeoeffnet").toBool()) {
                    m->setProperty("rundgangGeoeffnet", true);
                    Q_EMIT m->aboutToShow();
                }
                texte << m->title();
            }
            if (auto* tabs = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    texte << tabs->tabText(i);
            for (const QAction* a : w->actions())
                texte << a->text();
        }
        for (const QString& text : std::as_const(texte))
            for (const QString& daten : m_daten)
                if (daten.contains(u'&') && text.contains(daten) && m_undGemeldet.insert(text).second)
                    ADD_FAILURE() << ort.toStdString() << ": \"" << text.toStdString() << "\" hides its \"&\"";
    }

    static void bewegungenAbwarten()
    {
        const auto ruhig = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (const QAbstractAnimation* a : top->findChildren<QAbstractAnimation*>())
                    if (a->state() == QAbstractAnimation::Running)
                        return false;
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(ruhig, 2000)) << "an animation of the window never ends";
    }

    // The vertical scroll bar of the tallest page the main window shows, when
    // that page is longer than its room; none without a sheet open over it.
    static QScrollBar* seitenLeiste(MainWindow& w)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &w && top->isVisible() && !(top->windowType() == Qt::ToolTip))
                return nullptr;
        QAbstractScrollArea* groesste = nullptr;
        for (QAbstractScrollArea* s : w.findChildren<QAbstractScrollArea*>())
            if (s->isVisible() && s->height() > w.height() / 2
                && (!groesste || s->width() * s->height() > groesste->width() * groesste->height()))
                groesste = s;
        return groesste && groesste->verticalScrollBar()->maximum() > 0 ? groesste->verticalScrollBar() : nullptr;
    }

    // To the end, also when rows that come on the way make the page longer.
    static void nachUntenRollen(QScrollBar& leiste)
    {
        for (int i = 0; i < 20; ++i) {
            const int ende = leiste.maximum();
            leiste.setValue(ende);
            ruhen();
            if (leiste.maximum() == ende)
                break;
        }
        ruhen();
    }

    static void blaetterSchliessen(MainWindow& w)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &w && top->isVisible())
                top->close();
        ruhen();
    }

    std::set<QString> m_daten;
    std::vector<QString> m_datenNachLaenge;
    std::set<QString> m_undGemeldet;
};

// "1.5", but not a date ("14.12.", "14.12.2026"), a version ("2.1.7",
// "Version 2.1"), an address (web, mail, network) or German digit grouping
// ("22.950 €").
const QRegularExpression& punktZahl()
{
    static const QRegularExpression r(QStringLiteral(R"((?<![\d.])\d+\.(?!\d{3}(?![\d.]))\d+(?![\d.]))"));
    return r;
}

QString ohneAdressen(QString text)
{
    static const QRegularExpression adressen(QStringLiteral(R"(\S+://\S+|\S+@\S+|\b(?:[Vv]ersion|Fassung|v)\s?\d+(?:\.\d+)+)"));
    return text.replace(adressen, QStringLiteral(" "));
}

TEST(PunktZahl, FindsFiguresButNotDatesVersionsOrAddresses)
{
    for (const char* mit : {"· Plan 5.0 PT", "1.5 MB", "Ratio 0.80 < 1,0", "19.5", "0.25", "1.2345"})
        EXPECT_TRUE(punktZahl().match(ohneAdressen(QString::fromUtf8(mit))).hasMatch()) << mit;
    for (const char* ohne : {"14.12.2026", "bis 14.12.", "Kontorix 2.1.7", "Version 2.1", "https://sync.example.org/v1.2",
                             "lea@firma2.de", "127.0.0.1", "5,0 PT", "22.950 €", "1.234,50 €"})
        EXPECT_FALSE(punktZahl().match(ohneAdressen(QString::fromUtf8(ohne))).hasMatch()) << ohne;
}

TEST_F(BildschirmRundgang, GermanScreensWriteDecimalsWithAComma)
{
    if (fotosUnterX())
        return;
    sprache(AppSprache::de);
    std::vector<Fund> funde;
    std::set<QString> gemeldet;
    int orte = 0;
    rundgang(u"de"_s, [&](const QString& ort, const QStringList& texte) {
        ++orte;
        for (const QString& text : texte) {
            if (gemeldet.contains(text))
                continue;
            if (punktZahl().match(ohneAdressen(ohneDaten(text))).hasMatch()) {
                funde.push_back({ort, text});
                gemeldet.insert(text);
            }
        }
    });
    EXPECT_GT(orte, 60) << "the walk reaches every screen";
    for (const Fund& f : funde)
        ADD_FAILURE() << f.ort.toStdString() << ": " << f.text.toStdString();
}

// Tab moves on from every text area a user writes in, on every screen, and
// leaves no tab character in what was written: no field keeps the keyboard.
TEST_F(BildschirmRundgang, TabLeavesEveryTextAreaWithoutTypingIntoIt)
{
    if (fotosUnterX())
        return;
    sprache(AppSprache::de);
    std::vector<Fund> funde;
    std::set<QString> gesehen;
    rundgang(u"de"_s, [&](const QString& ort, const QStringList&) {
        // Nothing here may run the event loop: the walk goes on over the windows it listed.
        if (QApplication::activePopupWidget())
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QPlainTextEdit* feld : top->findChildren<QPlainTextEdit*>()) {
                if (!feld->isVisible() || !feld->isEnabled() || feld->isReadOnly())
                    continue;
                const QString name = feld->accessibleName().isEmpty() ? feld->objectName() : feld->accessibleName();
                if (!gesehen.insert(name).second)
                    continue;
                const QString vorher = feld->toPlainText();
                // The window's focus, active or not: Tab moves it as it would for the user.
                feld->setFocus(Qt::TabFocusReason);
                QTest::keyClick(feld, Qt::Key_Tab);
                if (top->focusWidget() == feld || feld->toPlainText() != vorher)
                    funde.push_back({ort, name});
            }
        }
    });
    EXPECT_GE(gesehen.size(), 5u) << "the walk reaches the notes, knowledge and governance texts";
    for (const Fund& f : funde)
        ADD_FAILURE() << f.ort.toStdString() << ": " << f.text.toStdString();
}

// The German source texts whose English differs ("Status" stays "Status"):
// whole texts, and the texts with placeholders as one pattern that matches
// any of them filled in ("Gate „%1“ ist kritisch …").
struct DeutscheQuelltexte {
    std::set<QString> ganz;
    QRegularExpression muster;
};

// "„%1“ seit %2 Tag(en) überfällig" as an anchored pattern; none when the
// text around its placeholders is too short to tell German from English.
std::optional<QString> alsMuster(const QString& quelle)
{
    static const QRegularExpression platzhalter(QStringLiteral(R"(%L?(?:\d+|n))"));
    const QStringList teile = quelle.split(platzhalter);
    qsizetype buchstaben = 0;
    QStringList escaped;
    for (const QString& teil : teile) {
        buchstaben += std::ranges::count_if(teil, [](QChar c) { return c.isLetter(); });
        escaped << QRegularExpression::escape(teil);
    }
    if (buchstaben < 8)
        return std::nullopt;
    return escaped.join(QStringLiteral(".+"));
}

DeutscheQuelltexte deutscheQuelltexte()
{
    QFile datei(QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_en.ts"));
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    DeutscheQuelltexte out;
    QStringList muster;
    QXmlStreamReader xml(&datei);
    QString quelle;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            quelle = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString englisch = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (englisch.isEmpty() || englisch == quelle)
                continue;
            if (!quelle.contains(u'%'))
                out.ganz.insert(quelle);
            else if (const std::optional<QString> m = alsMuster(quelle))
                muster << *m;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(muster.size(), 100);
    out.muster.setPattern(u"^(?:"_s + muster.join(u'|') + u")$"_s);
    out.muster.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    out.muster.optimize();
    EXPECT_TRUE(out.muster.isValid()) << out.muster.errorString().toStdString();
    return out;
}

TEST(DeutscheMuster, MatchTextsFilledInButNotTheirEnglish)
{
    const DeutscheQuelltexte deutsch = deutscheQuelltexte();
    for (const char* mit : {"Gate „MVP“ ist kritisch (überfällig oder Puffer reicht nicht).",
                            "„Login bauen“ seit 3 Tag(en) überfällig"})
        EXPECT_TRUE(deutsch.muster.match(QString::fromUtf8(mit)).hasMatch()) << mit;
    for (const char* ohne : {"Gate “MVP” is critical (overdue or not enough buffer).", "Kundenportal Relaunch", "3 / 5"})
        EXPECT_FALSE(deutsch.muster.match(QString::fromUtf8(ohne)).hasMatch()) << ohne;
}

TEST_F(BildschirmRundgang, EnglishScreensShowNoGermanInterfaceText)
{
    if (fotosUnterX())
        return;
    const DeutscheQuelltexte deutsch = deutscheQuelltexte();
    ASSERT_GT(deutsch.ganz.size(), 1000u);
    // Words that give German away inside a longer text.
    static const QRegularExpression woerter(QStringLiteral(R"(\b(heute|gestern|abgenommen|Wer|KW|PT)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    sprache(AppSprache::en);
    std::vector<Fund> funde;
    std::set<QString> gemeldet;
    int orte = 0;
    rundgang(u"en"_s, [&](const QString& ort, const QStringList& texte) {
        ++orte;
        for (const QString& text : texte) {
            // The language choice names each language in itself.
            if (istDaten(text) || gemeldet.contains(text) || text == u"Deutsch")
                continue;
            const QString t = text.trimmed();
            // Data inside a text stands for a placeholder, never for the German around it.
            const QString ohne = ohneDaten(t);
            const QString ohneLange = ohneDaten(t, true);
            if ((deutsch.ganz.contains(t) || woerter.match(ohne).hasMatch() || deutsch.muster.match(ohneLange).hasMatch())
                && !zeileVonDaten(t)) {
                funde.push_back({ort, text});
                gemeldet.insert(text);
            }
        }
    });
    EXPECT_GT(orte, 60) << "the walk reaches every screen";
    for (const Fund& f : funde)
        ADD_FAILURE() << f.ort.toStdString() << ": " << f.text.toStdString();
}

} // namespace
} // namespace kx
