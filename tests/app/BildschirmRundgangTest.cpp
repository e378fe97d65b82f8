// Walks every screen of the demo workspace — each area, each project tab,
// the task inspector and the sheets — and checks the texts a user sees:
// in German no figure with a decimal point, in English no German text of
// the interface.
#include "TestOrte.h"
#include "base/JsonCoding.h"
#include "base/JsonValue.h"
#include "base/SprachEinstellung.h"
#include "base/DateText.h"
#include "base/UserDefaults.h"
#include "selftest/DemoSeed.h"
#include "support/AppFixture.h"
#include "support/TextFang.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/AufgabenModell.h"
#include "ui/main/PlanungModell.h"
#include "ui/project/ProjectDetail.h"
#include "ui/settings/SettingsView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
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
    void SetUp() override
    {
        AppFixture::SetUp();
        std::ostringstream bericht;
        ASSERT_EQ(DemoSeed::run(dataDir(), bericht), 0) << bericht.str();
        for (const char* datei : {"personen.json", "projects.json"}) {
            QFile f(QDir(dataDir()).filePath(QString::fromLatin1(datei)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei;
            const std::optional<JsonDocument> doc = JsonDocument::parse(f.readAll());
            ASSERT_TRUE(doc) << datei;
            datenTexte(doc->root(), m_daten);
        }
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) || w->isWindow())
                w->close();
        schliessen();
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        DateText::setInterfaceLocale(QStringLiteral("de"));
        AppFixture::TearDown();
    }

    void sprache(AppSprache s)
    {
        SprachEinstellung::setzen(UserDefaults::shared(), s);
        SprachEinstellung::anwenden(*qApp, UserDefaults::shared());
    }

    bool istDaten(const QString& text) const { return m_daten.contains(text.trimmed()); }

    // The text with every data text in it taken out, longest first.
    QString ohneDaten(QString text) const
    {
        for (auto it = m_datenNachLaenge.begin(); it != m_datenNachLaenge.end(); ++it)
            if (text.contains(*it))
                text.replace(*it, QStringLiteral(" "));
        return text;
    }

    static void ruhen()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Shows each screen in turn and hands the texts of every shown window to `pruefen`.
    void rundgang(const std::function<void(const QString& ort, const QStringList& texte)>& pruefen)
    {
        m_datenNachLaenge.assign(m_daten.begin(), m_daten.end());
        std::ranges::sort(m_datenNachLaenge, [](const QString& a, const QString& b) { return a.size() > b.size(); });
        stores();
        ASSERT_FALSE(projects->projects().empty());
        MainWindow& w = fenster();
        w.resize(1600, 1000);
        w.show();
        ruhen();
        const auto ansehen = [&](const QString& ort) {
            ruhen();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    pruefen(ort, sichtbareTexte(*top));
        };

        for (SidebarMode area : {SidebarMode::meetings, SidebarMode::personen, SidebarMode::aufgaben, SidebarMode::planung}) {
            w.showArea(area);
            ansehen(u"Bereich "_s + enumQString(area));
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
        w.showArea(SidebarMode::planung);
        for (PlanungBereich b : {PlanungBereich::auslastung, PlanungBereich::reporting, PlanungBereich::auswertung,
                                 PlanungBereich::zeiten, PlanungBereich::pool, PlanungBereich::notizen, PlanungBereich::teams,
                                 PlanungBereich::prozesse, PlanungBereich::hilfe}) {
            w.setPlanungBereich(b);
            ansehen(u"Planung "_s + rawValue(b));
        }

        w.showArea(SidebarMode::projects);
        for (const Project& p : projects->projects()) {
            const QString id = p.id;
            w.selectProject(id);
            ruhen();
            ProjectDetail* detail = w.projectDetail();
            ASSERT_TRUE(detail) << p.name.toStdString();
            for (ProjectTab tab : sichtbareTabs(&p)) {
                detail->setTab(tab);
                ansehen(p.name + u" · "_s + label(tab));
            }
            detail->setTab(ProjectTab::board);
            for (const ProjektAufgabe& a : p.aufgaben) {
                detail->openTask(a.id);
                ansehen(p.name + u" · Inspektor "_s + a.titel);
                break;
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
            };
            for (const auto& [name, oeffnen] : blaetter) {
                oeffnen();
                ansehen(p.name + u" · Blatt "_s + name);
                blaetterSchliessen(w);
            }
        }
        SettingsView einstellungen({*sessions, *projects, *personen, *sync, *benutzer}, UserDefaults::shared());
        einstellungen.show();
        ansehen(u"Einstellungen"_s);
        einstellungen.close();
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
    sprache(AppSprache::de);
    std::vector<Fund> funde;
    std::set<QString> gemeldet;
    int orte = 0;
    rundgang([&](const QString& ort, const QStringList& texte) {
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

// The German source texts whose English differs ("Status" stays "Status").
std::set<QString> deutscheQuelltexte()
{
    QFile datei(QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_en.ts"));
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    std::set<QString> out;
    QXmlStreamReader xml(&datei);
    QString quelle;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            quelle = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString englisch = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!englisch.isEmpty() && englisch != quelle && !quelle.contains(u'%'))
                out.insert(quelle);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

TEST_F(BildschirmRundgang, EnglishScreensShowNoGermanInterfaceText)
{
    const std::set<QString> deutsch = deutscheQuelltexte();
    ASSERT_GT(deutsch.size(), 1000u);
    // Words that give German away inside a longer text.
    static const QRegularExpression woerter(QStringLiteral(R"(\b(heute|gestern|abgenommen|Wer|KW|PT)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    sprache(AppSprache::en);
    std::vector<Fund> funde;
    std::set<QString> gemeldet;
    int orte = 0;
    rundgang([&](const QString& ort, const QStringList& texte) {
        ++orte;
        for (const QString& text : texte) {
            // The language choice names each language in itself.
            if (istDaten(text) || gemeldet.contains(text) || text == u"Deutsch")
                continue;
            const QString t = text.trimmed();
            if (deutsch.contains(t) || woerter.match(ohneDaten(t)).hasMatch()) {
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
