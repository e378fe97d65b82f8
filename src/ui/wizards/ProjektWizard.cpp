/*
 * Guides the user through setting up an existing project in five steps and gathers the input in
 * one ProjektEinrichtung, m_eingabe, which reaches the store only through anwenden(). vorbelegen()
 * fills it once from the project; after that the controls write to it and call folgen() to bring
 * texts, gate rows and effects up to date. The team list has its own redraw, teamFolgen(), which
 * runs at the start and when a store changes, not after a click. Because vorbelegen() sets widgets
 * from code, the handlers are built so that this does not pass for user input.
 */
#include "ui/wizards/ProjektWizard.h"

#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/wizards/WizardSeite.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Common label width for the field rows on the Stammdaten and Wissen pages, so that their inputs
// start at the same column.
constexpr int projektLabelSpalte = 210;
// The order here is the order of the combo box: index 2 is Kanban both when the box is filled and
// when a choice is read back. Reordering is harmless as long as both go through this array.
constexpr Projektmethode methoden[] = {Projektmethode::wasserfall, Projektmethode::scrum, Projektmethode::kanban,
                                       Projektmethode::hybrid};

QString methodenErklaerung(Projektmethode methode)
{
    switch (methode) {
    case Projektmethode::wasserfall:
        return ProjektWizard::tr("Phasen mit Quality Gates. Der Gate-Schritt gleich als Nächstes ist hier der wichtigste.");
    case Projektmethode::scrum:
        return ProjektWizard::tr("Sprints, Backlog und Velocity. Gates sind optional — Sprints legst du im Board an.");
    case Projektmethode::kanban:
        return ProjektWizard::tr("Kontinuierlicher Fluss mit WIP-Limits. Gates sind hier meist überflüssig.");
    case Projektmethode::hybrid:
        return ProjektWizard::tr("Gates über Sprints — beide Ansichten stehen zur Verfügung.");
    }
    // Reached only by a value outside the four cases; the explanation then stays empty.
    return {};
}

} // namespace

// Both stores are held by reference and must outlive the sheet. The project is known by id only
// and may be absent from the store, now or later.
ProjektWizard::ProjektWizard(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent)
    : WizardChrome({.titel = tr("Projekt einrichten"),
                    .untertitel = {},
                    .icon = QStringLiteral("square.grid.2x2"),
                    .schritte = {tr("Stammdaten"), tr("Gates"), tr("Team"), tr("Wissen"), tr("Aktivieren")},
                    .abschlussTitel = tr("Übernehmen")},
                   [this] { return anwenden(); }, parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_projectId(std::move(projectId))
{
    setWindowModality(Qt::WindowModal);
    // Same order as the step titles given to the base class above.
    addSeite(baueStammdaten());
    addSeite(baueGates());
    addSeite(baueTeam());
    addSeite(baueWissen());
    addSeite(baueAktivieren());
    // The team's boxes are built anew only when a store changes, so a click keeps its box.
    const auto storeFolgen = [this] {
        // folgen() has to come first: it runs vorbelegen(), and teamFolgen() then reads the chosen
        // persons from the filled m_eingabe.
        folgen();
        teamFolgen();
    };
    // Both stores feed the team list: the project decides who is linked and whether changes are
    // allowed, the pool supplies the people and their names.
    connect(&m_projects, &ProjectStore::projectsChanged, this, storeFolgen);
    connect(&m_personen, &PersonStore::poolChanged, this, storeFolgen);
    storeFolgen();
}

ProjektWizard* ProjektWizard::oeffnen(QWidget* parent, ProjectStore& projects, PersonStore& personen, const QString& projectId)
{
    auto* wizard = new ProjektWizard(projects, personen, projectId, parent);
    // Closing deletes the sheet, so the pointer returned here is good only while it is open.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->open();
    return wizard;
}

// May be null. The redraw methods treat that as "no restriction known" and leave the controls
// enabled.
const Project* ProjektWizard::current() const
{
    return m_projects.project(m_projectId);
}

QWidget* ProjektWizard::baueStammdaten()
{
    auto* seite = new WizardSeite(Kit::space::large);
    m_kuerzel = new QLineEdit;
    seite->addFeld(tr("Kürzel (für Kennungen wie „ABC-T3“)"), m_kuerzel, projektLabelSpalte);
    // textEdited is emitted for typing but not for setText(), so the prefill in vorbelegen() does
    // not come back through this handler.
    connect(m_kuerzel, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_eingabe.kuerzel = t;
        folgen();
    });
    m_methode = new QComboBox;
    for (Projektmethode m : methoden)
        m_methode->addItem(uiLabel(m));
    m_methode->setAccessibleName(tr("Methode"));
    // Laid out by hand so that the stretch at the end can take up the spare width and the combo
    // box keeps its natural size.
    auto* methodenZeile = new QHBoxLayout;
    QLabel* methodenLabel = Kit::textLabel(tr("Methode"), Kit::Text::callout, seite->flaeche());
    Kit::setTextRole(methodenLabel, Kit::Role::secondary);
    methodenLabel->setFixedWidth(projektLabelSpalte);
    methodenZeile->addWidget(methodenLabel);
    methodenZeile->addWidget(m_methode);
    methodenZeile->addStretch(1);
    seite->add(methodenZeile);
    // activated reports a choice by the user, not setCurrentIndex(), so the index set by
    // vorbelegen() does not land here.
    connect(m_methode, &QComboBox::activated, this, [this](int i) {
        m_eingabe.methode = methoden[i];
        folgen();
    });
    m_methodenText = seite->addNotiz({}, Kit::Text::caption, Kit::Role::secondary);
    seite->addTrenner();
    seite->addUeberschrift(tr("Governance — Gremien, Entscheidungswege, Regeln"));
    m_governance = new QPlainTextEdit;
    m_governance->setFont(Kit::font(Kit::Text::callout, font()));
    m_governance->setMinimumHeight(90);
    m_governance->setTabChangesFocus(true);
    m_governance->setAccessibleName(tr("Governance"));
    connect(m_governance, &QPlainTextEdit::textChanged, this, [this] {
        // QPlainTextEdit has no signal for typed changes alone; textChanged also follows
        // setPlainText(). vorbelegen() stores the text in m_eingabe before showing it, so the
        // comparison ends that echo here.
        if (m_governance->toPlainText() == m_eingabe.governance)
            return;
        m_eingabe.governance = m_governance->toPlainText();
        folgen();
    });
    seite->add(m_governance);
    seite->ende();
    return seite;
}

QWidget* ProjektWizard::baueGates()
{
    auto* seite = new WizardSeite(Kit::space::medium);
    seite->addNotiz(tr("Entscheidungspunkte in der Reihenfolge, in der sie durchlaufen werden. Bestehende Gates stehen bereits hier "
                       "und behalten Kriterien, Termine und Freigaben."),
                    Kit::Text::caption, Kit::Role::secondary);
    // Filled by gatesFolgen(); the slot below the input row shows a hint while there are no gates.
    m_gateZeilen = new WizardPlatz(Kit::space::small);
    seite->add(m_gateZeilen);
    auto* eingabe = new QHBoxLayout;
    m_neuerGate = new QLineEdit(seite->flaeche());
    m_neuerGate->setPlaceholderText(tr("Neues Gate, z. B. „G1 – Konzeptfreigabe“"));
    m_neuerGate->setAccessibleName(tr("Neues Gate"));
    // Return here adds the gate and must not also step on through the frame's default button.
    m_neuerGate->installEventFilter(this);
    m_hinzufuegen = new QPushButton(tr("Hinzufügen"), seite->flaeche());
    // Push buttons in a dialog are auto-default, so without this the button could take over the
    // Return key from the frame's default button.
    m_hinzufuegen->setAutoDefault(false);
    eingabe->addWidget(m_neuerGate, 1);
    eingabe->addWidget(m_hinzufuegen);
    seite->add(eingabe);
    // The draft name is not part of m_eingabe, so only this page is refreshed. textChanged also
    // follows clear(), which disables the add button again after a gate was added.
    connect(m_neuerGate, &QLineEdit::textChanged, this, [this] { gatesFolgen(); });
    connect(m_hinzufuegen, &QPushButton::clicked, this, &ProjektWizard::gateHinzufuegen);
    m_gateHinweis = new WizardPlatz;
    seite->add(m_gateHinweis);
    seite->ende();
    return seite;
}

QWidget* ProjektWizard::baueTeam()
{
    auto* seite = new WizardSeite(Kit::space::medium);
    seite->addNotiz(tr("Interne und KI-Ressourcen aus dem Pool. Externe nimmst du über den Wizard „Ressource aufnehmen“ auf — sie "
                       "gehören nicht in den Pool."),
                    Kit::Text::caption, Kit::Role::secondary);
    // Stays empty until teamFolgen() runs at the end of the constructor.
    m_team = new WizardPlatz(Kit::space::small);
    seite->add(m_team);
    seite->ende();
    return seite;
}

QWidget* ProjektWizard::baueWissen()
{
    auto* seite = new WizardSeite(Kit::space::medium);
    seite->addNotiz(tr("Ein erstes System und eine erste Ablage — beides optional, beides später erweiterbar."), Kit::Text::caption,
                    Kit::Role::secondary);
    // Creates a line edit, stores it in the member passed as ziel and ties it to one string of
    // m_eingabe through a member pointer. The inner handler takes only this and wert, by value,
    // because ziel and the other references end with this method.
    const auto feld = [&](QLineEdit*& ziel, const QString& label, const QString& name, QString ProjektEinrichtung::*wert) {
        ziel = new QLineEdit;
        seite->addFeld(label, ziel, projektLabelSpalte);
        // The page shows "Name" and "URL" twice, once for the system and once for the storage
        // place, so the spoken names say which one is meant.
        ziel->setAccessibleName(name);
        connect(ziel, &QLineEdit::textEdited, this, [this, wert](const QString& t) {
            m_eingabe.*wert = t;
            folgen();
        });
    };
    seite->addUeberschrift(tr("System"));
    feld(m_systemName, tr("Name"), tr("Name des Systems"), &ProjektEinrichtung::systemName);
    feld(m_systemURL, tr("URL"), tr("URL des Systems"), &ProjektEinrichtung::systemURL);
    feld(m_systemZugang, tr("Zugangshinweis"), tr("Zugangshinweis"), &ProjektEinrichtung::systemZugang);
    seite->add(new WizardHinweis(tr("Nur der Weg zum Zugang — „SSO“, „siehe Passwortmanager“. Klartext-Zugangsdaten gehören nirgends "
                                    "in diese App."),
                                 QStringLiteral("lock.shield"), Kit::Role::orange));
    seite->addTrenner();
    seite->addUeberschrift(tr("Ablage"));
    feld(m_ablageName, tr("Name"), tr("Name der Ablage"), &ProjektEinrichtung::ablageName);
    feld(m_ablageURL, tr("URL"), tr("URL der Ablage"), &ProjektEinrichtung::ablageURL);
    seite->ende();
    return seite;
}

QWidget* ProjektWizard::baueAktivieren()
{
    auto* seite = new WizardSeite(Kit::space::large);
    m_planung = new QCheckBox(tr("Planungs-Modul aktivieren (Arbeitspool, Gate-Ampel, Auslastung)"));
    m_planung->setAccessibleName(m_planung->text());
    // toggled also fires for setChecked() from code, which is why vorbelegen() blocks the signals
    // of this box.
    connect(m_planung, &QCheckBox::toggled, this, [this](bool an) {
        m_eingabe.planungAktivieren = an;
        folgen();
    });
    seite->add(m_planung);
    m_planungHinweis = new WizardPlatz;
    seite->add(m_planungHinweis);
    seite->addTrenner();
    m_wirkung = new WizardPlatz;
    seite->add(m_wirkung);
    seite->ende();
    return seite;
}

bool ProjektWizard::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the new-gate field are taken; anything else goes to the base class.
    // Return and the keypad's Enter are different key codes, so both are tested.
    if (watched == m_neuerGate && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            gateHinzufuegen();
            // Consumed even if no gate was added, so Return in an empty field does not move to the
            // next step.
            return true;
        }
    }
    return WizardChrome::eventFilter(watched, event);
}

void ProjektWizard::vorbelegen()
{
    // Once per sheet: later changes of the project never overwrite what was typed.
    const Project* p = current();
    // Without a project the flag stays false, and the next folgen() tries again, for instance once
    // the store reports a change.
    if (m_geladen || !p)
        return;
    // Set before the widgets are filled: should one of their signals lead back to folgen(), the
    // nested call returns above instead of loading again.
    m_geladen = true;
    m_eingabe = ProjektEinrichtung::aus(*p);
    m_kuerzel->setText(m_eingabe.kuerzel);
    // Turns the method into its position in the array, which is also the combo index; Scrum,
    // second in the list, gives 1.
    m_methode->setCurrentIndex(int(std::ranges::find(methoden, m_eingabe.methode) - std::begin(methoden)));
    m_governance->setPlainText(m_eingabe.governance);
    // Keeps setChecked() from calling the toggled handler, which would start another folgen()
    // inside the running one.
    const QSignalBlocker still(m_planung);
    m_planung->setChecked(m_eingabe.planungAktivieren);
}

void ProjektWizard::gateHinzufuegen()
{
    const Project* p = current();
    // The rights are tested first, so without them m_eingabe is left alone. If it refuses the
    // name, the text remains in the field and can be corrected.
    if ((p && !p->darfStrukturAendern()) || !m_eingabe.gateHinzufuegen(m_neuerGate->text()))
        return;
    // By now the gate is in m_eingabe, so the redraw set off by clearing the field already shows
    // the new row; folgen() then updates the rest, such as the effects.
    m_neuerGate->clear();
    folgen();
}

void ProjektWizard::gatesFolgen()
{
    const Project* p = current();
    const bool darf = !p || p->darfStrukturAendern();
    // The project's own gates are expected at the front of gateNamen; this count marks where the
    // names added in the sheet begin.
    const qsizetype bestehend = p ? qsizetype(p->gates.size()) : 0;
    // A row is kept while its place, name and button stay: typing a new name keeps them all.
    std::vector<WizardPlatz::Eintrag> zeilen;
    for (qsizetype i = 0; i < m_eingabe.gateNamen.size(); ++i) {
        const QString name = m_eingabe.gateNamen[i];
        // With two gates in the project and three names in the list, rows 0 and 1 are fixed and
        // row 2 can be removed.
        const bool entfernbar = i >= bestehend;
        // A removable third row named "G3" that may be edited gets the key "2\n1\n1\nG3". The
        // index belongs in it because the row shows its number and its button remembers the index:
        // when an earlier row goes, the later ones must be rebuilt. The name is appended after
        // arg(), so a "%1" typed in it stays plain text.
        zeilen.push_back({u"%1\n%2\n%3\n"_s.arg(i).arg(int(entfernbar)).arg(int(darf)) + name,
                          [=, this] { return gateZeile(i, name, entfernbar, darf); }});
    }
    m_gateZeilen->zeigen(std::move(zeilen));
    m_neuerGate->setEnabled(darf);
    // A name of blanks only counts as empty and leaves the button disabled.
    m_hinzufuegen->setEnabled(darf && !TextMatch::horizontalGetrimmt(m_neuerGate->text()).isEmpty());
    std::vector<WizardPlatz::Eintrag> hinweis;
    if (m_eingabe.gateNamen.isEmpty())
        hinweis.push_back(WizardPlatz::hinweis(tr("Ohne Gates lässt sich das Projekt trotzdem führen — die Gate-Ampel, die "
                                                  "Puffer-Rechnung und der Gate-Abschluss-Wizard bleiben dann aber leer."),
                                               QStringLiteral("info.circle"), Kit::Role::secondary));
    m_gateHinweis->zeigen(std::move(hinweis));
}

QWidget* ProjektWizard::gateZeile(qsizetype i, const QString& name, bool entfernbar, bool darf)
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);
    QLabel* nummer = Kit::textLabel(QString::number(i + 1) + u'.', Kit::Text::caption, zeile);
    nummer->setFont(Kit::monospaced(nummer->font()));
    Kit::setTextRole(nummer, Kit::Role::secondary);
    // Fixed width and right alignment keep the names in line when the numbers go from "9." to
    // "10.".
    nummer->setFixedWidth(24);
    nummer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reihe->addWidget(nummer);
    reihe->addWidget(Kit::textLabel(name, Kit::Text::callout, zeile), 1);
    if (entfernbar) {
        auto* weg = new QToolButton(zeile);
        weg->setIcon(symbolIcon(QStringLiteral("minus.circle")));
        weg->setAutoRaise(true);
        weg->setAccessibleName(tr("Gate entfernen"));
        weg->setToolTip(tr("Gate entfernen"));
        weg->setEnabled(darf);
        connect(weg, &QToolButton::clicked, this, [this, i] {
            // The button acts on the index it was built with; the bound check guards removeAt(),
            // which requires a valid position.
            if (i < m_eingabe.gateNamen.size())
                m_eingabe.gateNamen.removeAt(i);
            folgen();
        });
        reihe->addWidget(weg);
    }
    return zeile;
}

void ProjektWizard::teamFolgen()
{
    const Project* p = current();
    const bool darf = !p || p->darfStrukturAendern();
    const QSet<QUuid> verknuepft = ProjektEinrichtung::bereitsVerknuepft(p);
    std::vector<WizardPlatz::Eintrag> eintraege;
    if (m_personen.personen().empty())
        eintraege.push_back({u"leer"_s, [] { return Kit::textLabel(tr("Noch niemand im Pool."), Kit::Text::callout, nullptr); }});
    // One box per person, kept by id: a click keeps its box and its focus.
    for (const Person& person : m_personen.personen()) {
        const QUuid id = person.id;
        // Both parts go into a single arg() call, so a "%2" inside a person's name is not replaced
        // by the suffix.
        const QString name = person.typ == Person::Typ::kiAgent ? QStringLiteral("%1 · %2").arg(person.name, tr("KI-Agent")) : person.name;
        // A person already linked to the project cannot be unticked here, and without the right to
        // change the structure none of the boxes can be used.
        const bool frei = darf && !verknuepft.contains(id);
        // Used for new and for kept boxes alike. The key is the id alone, so a changed name or
        // right does not produce a new box and has to be written into the old one.
        const auto zeigen = [=, this](QWidget* w) {
            auto* haken = static_cast<QCheckBox*>(w);
            // The state is copied from m_eingabe; without the blocker the change would be handled
            // as a click and start folgen().
            const QSignalBlocker still(haken);
            haken->setText(Kit::woertlich(name));
            haken->setAccessibleName(name);
            haken->setChecked(m_eingabe.gewaehltePersonen.contains(id));
            haken->setEnabled(frei);
        };
        // With the id as key, renaming a person in the pool updates the text of the box and leaves
        // the widget in place.
        eintraege.push_back({id.toString(QUuid::WithoutBraces),
                             [=, this] {
                                 QCheckBox* haken = personHaken(id);
                                 zeigen(haken);
                                 return haken;
                             },
                             zeigen});
    }
    if (!verknuepft.isEmpty())
        eintraege.push_back(WizardPlatz::hinweis(tr("Bereits zugeordnete Personen sind fest gehakt. Entfernen geht im Projekt unter "
                                                    "„Beteiligte“ — dort siehst du, was daran hängt."),
                                                 QStringLiteral("lock"), Kit::Role::secondary));
    m_team->zeigen(std::move(eintraege));
}

// Returns a box without text or state; zeigen in teamFolgen() supplies both. The handler is
// already connected by then, hence the blocker there.
QCheckBox* ProjektWizard::personHaken(const QUuid& id)
{
    auto* haken = new QCheckBox;
    haken->setFont(Kit::font(Kit::Text::callout, font()));
    connect(haken, &QCheckBox::toggled, this, [this, id](bool an) {
        if (an)
            m_eingabe.gewaehltePersonen.insert(id);
        else
            m_eingabe.gewaehltePersonen.remove(id);
        // Refreshes the effects without calling teamFolgen(), so the team boxes are left alone
        // during their own signal.
        folgen();
    });
    return haken;
}

void ProjektWizard::folgen()
{
    // Must come first, since everything below reads m_eingabe. After the first successful load it
    // returns at once.
    vorbelegen();
    const Project* p = current();
    setUntertitel(p ? p->name : QString());
    // A missing project does not lock the finish button; aendern() and melden() in anwenden() then
    // settle the outcome.
    setAbschlussMoeglich(!p || p->darfStrukturAendern());
    m_methodenText->setText(methodenErklaerung(m_eingabe.methode));
    gatesFolgen();
    m_planungHinweis->zeigen(
        {m_eingabe.planungAktivieren
             ? WizardPlatz::hinweis(tr("Aufwände, Kapazitäten und Zieldaten werden ab jetzt ausgewertet. Ohne gepflegte "
                                       "Aufwände bleibt die Ampel grau — das ist gewollt, sie erfindet nichts."),
                                    QStringLiteral("gauge.with.needle"), Kit::Role::secondary)
             : WizardPlatz::hinweis(tr("Ohne Planungs-Modul bleibt das Projekt eine reine Aufgaben- und Meeting-Ablage."),
                                    QStringLiteral("info.circle"), Kit::Role::secondary)});
    m_wirkung->zeigen({WizardPlatz::wirkung(m_eingabe.wirkung(p))});
}

// Applies the input to the project handed over by the store, together with the pool as it is at
// this moment, not as it was when the boxes were drawn. If the store reports no change, melden()
// is asked and its answer inverted, so true from it makes this method return false.
bool ProjektWizard::anwenden()
{
    const Date jetzt = Date::now();
    return m_projects.aendern(m_projectId, [&](Project& p) { return m_eingabe.anwenden(p, m_personen.personen(), jetzt); })
        || !NichtUebernommen::melden(this, m_projects, m_projectId);
}

} // namespace kx
