/*
 * Builds and runs the four-page sheet through which an internal person, an external party or an AI
 * agent is taken in. Input handlers write into m_eingabe, and many then call folgen(), which
 * derives visibility, notes and button states from it. Changes in the stores come back through
 * poolFolgen() and projekteFolgen(), which lay out teams, skills and projects again by id, so that
 * choices outlive a refresh. The pages must be built before folgen() first runs, since it touches
 * widgets on several of them. anwenden() reads m_eingabe, not the widgets, and writes the pool
 * before the projects.
 */
#include "ui/wizards/RessourcenWizard.h"

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/wizards/WizardSeite.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

using Typ = RessourcenAufnahme::Typ;
// One label width for the rows made by addFeld() and for those laid out by hand here, so that
// their inputs start in the same column.
constexpr int ressourcenLabelSpalte = 190;

// One selectable card of a kind of resource: symbol, title, description and a radio mark.
class RessourcenTypKarte : public QAbstractButton {
public:
    RessourcenTypKarte(const QString& titel, const QString& symbol, const QString& text, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_symbol(symbol)
        , m_icon(new QLabel(this))
        , m_marke(new QLabel(this))
    {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(titel);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* reihe = new QHBoxLayout(this);
        reihe->setContentsMargins(Kit::margins(Kit::space::large));
        reihe->setSpacing(Kit::space::large);
        m_icon->setFixedWidth(22);
        reihe->addWidget(m_icon, 0, Qt::AlignTop);
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(Kit::space::tiny);
        QLabel* kopf = Kit::textLabel(titel, Kit::Text::callout, this);
        kopf->setFont(Kit::bold(kopf->font()));
        QLabel* beschreibung = Kit::textLabel(text, Kit::Text::caption, this);
        Kit::setTextRole(beschreibung, Kit::Role::secondary);
        spalte->addWidget(kopf);
        spalte->addWidget(beschreibung);
        reihe->addLayout(spalte, 1);
        reihe->addWidget(m_marke, 0, Qt::AlignTop);
        // Makes the whole card one click target: the mouse goes to the button even when it is over
        // a label.
        for (QLabel* l : {m_icon, m_marke, kopf, beschreibung})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // In an exclusive group the card that loses its mark emits toggled as well, so the old and
        // the new choice are both redrawn.
        connect(this, &QAbstractButton::toggled, this, [this] { zeichnen(); });
        // A new card has not been toggled yet; without this first call both picture labels would
        // stay empty.
        zeichnen();
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    // The height depends on the width, so that a card made narrower can grow for text that wraps.
    int heightForWidth(int w) const override { return layout()->heightForWidth(w); }

protected:
    // The helper sees the key first, and the base class gets it in any case, which keeps the usual
    // button keys such as Space working.
    void keyPressEvent(QKeyEvent* event) override
    {
        KlickFlaeche::eingabeWaehlt(*this, event);
        QAbstractButton::keyPressEvent(event);
    }

    // QAbstractButton leaves painting to its subclasses. Only the background and the focus frame
    // are drawn here; symbol, texts and mark are child labels that paint themselves on top.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath flaeche;
        flaeche.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
        painter.fillPath(flaeche, isChecked() ? Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.08)
                                              : Kit::withAlpha(Kit::colour(Kit::Role::secondary, palette()), 0.05));
        if (hasFocus()) {
            QStyleOptionFocusRect fokus;
            fokus.initFrom(this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
        }
    }

private:
    // The pixmaps are fixed pictures in the colour of the current state, so they have to be made
    // again whenever the state changes. update() then brings the background along, which
    // paintEvent() picks by the same state.
    void zeichnen()
    {
        const QColor farbe = Kit::colour(isChecked() ? Kit::Role::accent : Kit::Role::secondary, palette());
        m_icon->setPixmap(symbolPixmap(m_symbol, Kit::symbolPixels(17), farbe, devicePixelRatioF()));
        m_marke->setPixmap(symbolPixmap(isChecked() ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
                                        Kit::symbolPixels(13), farbe, devicePixelRatioF()));
        update();
    }

    QString m_symbol;
    QLabel* m_icon;
    QLabel* m_marke;
};

// A container without a parent; it gets one when it is added to a page. Its layout must stay a
// QVBoxLayout, because callers cast it to that type without a check.
QWidget* teil()
{
    auto* w = new QWidget;
    auto* spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::large);
    return w;
}

} // namespace

RessourcenWizard::RessourcenWizard(ProjectStore& projects, PersonStore& personen, std::optional<QString> projektId, QWidget* parent)
    : WizardChrome({.titel = tr("Ressource aufnehmen"),
                    .untertitel = {},
                    .icon = QStringLiteral("person.badge.plus"),
                    .schritte = {tr("Typ"), tr("Details"), tr("Projekte"), tr("Onboarding")},
                    .abschlussTitel = tr("Anlegen")},
                   [this] { return anwenden(); }, parent)
    , m_projects(projects)
    , m_personen(personen)
{
    setWindowModality(Qt::WindowModal);
    // Set before the project list is first filled: projekteFolgen() ticks the boxes from this set,
    // so the opening project comes up ticked.
    if (projektId)
        m_eingabe.zielProjekte = {*projektId};
    // The order must match the step titles given to WizardChrome above. folgen() also hands the
    // page's index to weiterMoeglich(), so moving a page changes which rule applies to it.
    addSeite(baueTyp());
    addSeite(baueDetails());
    addSeite(baueProjekte());
    addSeite(baueOnboarding());
    connect(this, &WizardChrome::indexChanged, this, &RessourcenWizard::folgen);
    // The effect text in folgen() is worked out from the store's projects, so a change there needs
    // both the list and the derived parts refreshed.
    connect(&m_projects, &ProjectStore::projectsChanged, this, [this] {
        projekteFolgen();
        folgen();
    });
    connect(&m_personen, &PersonStore::poolChanged, this, [this] {
        poolFolgen();
        folgen();
    });
    // The builders leave the places for teams, skills and projects empty; they are filled here for
    // the first time, once all four pages exist.
    poolFolgen();
    projekteFolgen();
    folgen();
}

RessourcenWizard* RessourcenWizard::oeffnen(QWidget* parent, ProjectStore& projects, PersonStore& personen,
                                            const std::optional<QString>& projektId)
{
    // open() returns at once instead of waiting for an answer. The sheet deletes itself on
    // closing, so a caller must not use the returned pointer after that.
    auto* wizard = new RessourcenWizard(projects, personen, projektId, parent);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->open();
    return wizard;
}

// Pointers into the store's list, not copies. They hold only until that list changes, so use the
// result at once and do not keep it.
std::vector<const Project*> RessourcenWizard::projekte() const
{
    std::vector<const Project*> out;
    for (const Project& p : m_projects.projects())
        out.push_back(&p);
    return out;
}

QWidget* RessourcenWizard::baueTyp()
{
    auto* seite = new WizardSeite(Kit::space::large);
    seite->addNotiz(tr("Der Typ entscheidet, wie die Ressource geplant wird — er lässt sich später nicht beiläufig ändern."),
                    Kit::Text::caption, Kit::Role::secondary);
    m_typen = new QButtonGroup(this);
    const struct {
        Typ typ;
        QString titel;
        QString symbol;
        QString text;
    } karten[] = {
        {Typ::intern, tr("Intern"), QStringLiteral("person.fill"),
         tr("Eigene Mitarbeiterin oder Mitarbeiter — mit Kapazität in PT/Woche, zählt in Auslastung und Planung.")},
        {Typ::extern_, tr("Extern"), QStringLiteral("building.2"),
         tr("Dienstleister oder Kunde — wird je Projekt gebucht und über Status, Frist und „still seit“ verfolgt. Bewusst ohne "
            "Kapazitätsplanung.")},
        {Typ::kiAgent, tr("KI-Agent"), QStringLiteral("cpu"),
         tr("Automatisierte Ressource — geplant über Budget je Woche statt über Stunden. Ergebnisse werden wie bei Menschen "
            "abgenommen.")},
    };
    for (const auto& k : karten) {
        auto* karte = new RessourcenTypKarte(k.titel, k.symbol, k.text, seite->flaeche());
        // The button id is the Typ value itself, which lets the click handler cast the id straight
        // back.
        m_typen->addButton(karte, int(k.typ));
        seite->add(karte);
    }
    // Ticks the card of the preset kind. button() gives null for an id without a card, so each
    // kind m_eingabe can start with needs a row in the table above. idClicked reports clicks, not
    // setChecked(), so this does not run the handler below.
    m_typen->button(int(m_eingabe.typ))->setChecked(true);
    connect(m_typen, &QButtonGroup::idClicked, this, [this](int id) {
        m_eingabe.typ = Typ(id);
        folgen();
    });
    seite->ende();
    return seite;
}

// The member pointer says which text of m_eingabe the field fills, so one handler serves name,
// e-mail and telephone alike.
QLineEdit* RessourcenWizard::feld(WizardSeite* seite, const QString& label, QString RessourcenAufnahme::*wert)
{
    auto* edit = new QLineEdit;
    seite->addFeld(label, edit, ressourcenLabelSpalte);
    // textEdited reports typing only, not a setText() from code, so m_eingabe changes here by the
    // user's hand alone.
    connect(edit, &QLineEdit::textEdited, this, [this, wert](const QString& t) {
        m_eingabe.*wert = t;
        folgen();
    });
    return edit;
}

QWidget* RessourcenWizard::baueDetails()
{
    auto* seite = new WizardSeite(Kit::space::large);
    feld(seite, tr("Name"), &RessourcenAufnahme::name);
    feld(seite, tr("E-Mail"), &RessourcenAufnahme::email);
    feld(seite, tr("Telefon"), &RessourcenAufnahme::telefon);
    seite->addTrenner();

    // The parts of each kind; the inputs of the others stay as typed.
    m_intern = teil();
    m_extern = teil();
    m_ki = teil();
    // All three parts are put on the page one below the other; folgen() shows the one that belongs
    // to the chosen kind.
    for (QWidget* w : {m_intern, m_extern, m_ki})
        seite->add(w);

    // A number field (nachkomma >= 0) reads as every number field does and
    // names text that is no number before the page can be left.
    const auto teilFeld = [&](QWidget* ziel, const QString& label, QString RessourcenAufnahme::*wert, int nachkomma = -1,
                              const QString& einheit = {}) {
        // Lays out label and input by hand, since the row goes into one part rather than directly
        // onto the page as with feld().
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(Kit::space::medium);
        QLabel* titel = Kit::textLabel(label, Kit::Text::callout, ziel);
        Kit::setTextRole(titel, Kit::Role::secondary);
        titel->setFixedWidth(ressourcenLabelSpalte);
        // The default of -1 gives a plain text field. Zero or more makes a ZahlFeld and is handed
        // on to it: 1 for the capacity, 2 for the daily rate and the budget.
        ZahlFeld* zahl = nachkomma >= 0 ? new ZahlFeld(nachkomma, {}, ziel) : nullptr;
        // Both kinds go on as a QLineEdit, so the row and the handler are written once; zahl stays
        // null for plain text and serves the handler as the mark of a number.
        QLineEdit* edit = zahl ? zahl : new QLineEdit(ziel);
        if (zahl)
            zahl->setEinheiten({einheit});
        edit->setAccessibleName(label);
        titel->setBuddy(edit);
        reihe->addWidget(titel);
        reihe->addWidget(edit, 1);
        // Relies on teil() having given the part a QVBoxLayout.
        static_cast<QVBoxLayout*>(ziel->layout())->addLayout(reihe);
        // Capturing zahl is sound because it is the very object that sends the signal, so the
        // handler cannot run after it is gone.
        connect(edit, &QLineEdit::textEdited, this, [this, wert, zahl](const QString& t) {
            // A number is kept without the unit typed after it, as the intake reads it.
            m_eingabe.*wert = zahl ? zahl->ohneEinheit(t) : t;
            folgen();
        });
    };
    teilFeld(m_intern, tr("Kapazität (PT/Woche)"), &RessourcenAufnahme::kapazitaetPT, 1, tr("PT"));
    teilFeld(m_intern, tr("Tagessatz (€/PT, optional)"), &RessourcenAufnahme::tagessatz, 2, tr("€/PT"));
    // Teams and skills belong to the pool, which can change while the sheet is open. Only empty
    // places are set here, and poolFolgen() fills them.
    m_teamPlatz = new WizardPlatz;
    m_intern->layout()->addWidget(m_teamPlatz);
    m_skills = new WizardPlatz(Kit::space::tiny);
    m_intern->layout()->addWidget(m_skills);

    teilFeld(m_extern, tr("Organisation"), &RessourcenAufnahme::organisation);
    teilFeld(m_extern, tr("Funktion / Rolle"), &RessourcenAufnahme::funktion);
    m_extern->layout()->addWidget(new WizardHinweis(
        tr("Externe werden je Projekt gebucht, nicht im Mitarbeiter-Pool geführt — deshalb keine Kapazität. Verfolgt werden Status, "
           "Frist und „still seit“."),
        QStringLiteral("building.2"), Kit::Role::secondary));

    teilFeld(m_ki, tr("Budget je Woche"), &RessourcenAufnahme::budgetProWoche, 2, QStringLiteral("je Woche"));
    m_ki->layout()->addWidget(new WizardHinweis(tr("KI-Agenten werden über Budget geplant, nicht über Stunden. Ihre Ergebnisse "
                                                   "durchlaufen dieselbe Abnahme wie menschliche Arbeit."),
                                                QStringLiteral("cpu"), Kit::Role::secondary));
    seite->ende();
    return seite;
}

QWidget* RessourcenWizard::baueProjekte()
{
    auto* seite = new WizardSeite(Kit::space::medium);
    // The note depends on the chosen kind and is set by folgen(); the list below depends on the
    // store and is set by projekteFolgen().
    m_projektHinweis = new WizardPlatz;
    seite->add(m_projektHinweis);
    m_projektListe = new WizardPlatz(Kit::space::small);
    seite->add(m_projektListe);
    seite->ende();
    return seite;
}

QWidget* RessourcenWizard::baueOnboarding()
{
    auto* seite = new WizardSeite(Kit::space::large);
    m_tasks = new QCheckBox(tr("Onboarding-Aufgaben in den gewählten Projekten anlegen"));
    m_tasks->setAccessibleName(m_tasks->text());
    // Must come before the connect: a toggle reaching the handler now would run folgen(), which
    // uses m_zugang, m_titel and m_wirkung, and these are not built yet.
    m_tasks->setChecked(m_eingabe.tasksErzeugen);
    connect(m_tasks, &QCheckBox::toggled, this, [this](bool an) {
        m_eingabe.tasksErzeugen = an;
        folgen();
    });
    seite->add(m_tasks);
    // Access note and task titles share one container, so that folgen() can hide or show them
    // together.
    m_zugang = teil();
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::medium);
    QLabel* titel = Kit::textLabel(tr("Zugangs-Hinweis (kein Passwort!)"), Kit::Text::callout, m_zugang);
    Kit::setTextRole(titel, Kit::Role::secondary);
    titel->setFixedWidth(ressourcenLabelSpalte);
    auto* hinweis = new QLineEdit(m_zugang);
    hinweis->setAccessibleName(tr("Zugangs-Hinweis"));
    titel->setBuddy(hinweis);
    reihe->addWidget(titel);
    reihe->addWidget(hinweis, 1);
    static_cast<QVBoxLayout*>(m_zugang->layout())->addLayout(reihe);
    connect(hinweis, &QLineEdit::textEdited, this, [this](const QString& t) { m_eingabe.zugangHinweis = t; });
    m_zugang->layout()->addWidget(new WizardHinweis(
        tr("Nur der WEG zum Zugang gehört hierher — „SSO“, „über den Passwortmanager“, „Ticket bei IT“. Klartext-Zugangsdaten werden "
           "in dieser App nirgends gespeichert."),
        QStringLiteral("lock.shield"), Kit::Role::orange));
    m_titel = new WizardPlatz(3);
    m_zugang->layout()->addWidget(m_titel);
    seite->add(m_zugang);
    seite->addTrenner();
    m_wirkung = new WizardPlatz(Kit::space::large);
    seite->add(m_wirkung);
    seite->ende();
    return seite;
}

// Describes what the two places should hold and leaves the widgets to WizardPlatz. An entry is a
// key, a function that makes the widget and, where its content can change, one that brings an
// existing widget up to date.
void RessourcenWizard::poolFolgen()
{
    std::vector<WizardPlatz::Eintrag> team;
    // Without teams the row is dropped, and its combo box with it, so the pointer must not be
    // kept. teamZeile() sets it again once there is a team.
    if (m_personen.teams().empty())
        m_team = nullptr;
    else
        team.push_back({u"team"_s, [this] { return teamZeile(); }, [this](QWidget*) { teamsFuellen(); }});
    m_teamPlatz->zeigen(std::move(team));

    std::vector<WizardPlatz::Eintrag> skills;
    if (!m_personen.skills().empty())
        skills.push_back(WizardPlatz::ueberschrift(tr("Skills")));
    // One box per skill, kept by id: a rename elsewhere keeps what is ticked here.
    for (const Skill& skill : m_personen.skills()) {
        // The functions below keep an id and a name of their own instead of the store's whole
        // skill.
        const QUuid id = skill.id;
        const QString name = skill.name;
        skills.push_back({id.toString(QUuid::WithoutBraces),
                          [=, this] {
                              // The tick comes from m_eingabe, so a box made anew shows the
                              // earlier choice. It is set before the connect and so does not count
                              // as a click.
                              auto* haken = haekchen(name, m_eingabe.gewaehlteSkills.contains(id));
                              connect(haken, &QCheckBox::toggled, this, [this, id](bool an) {
                                  if (an)
                                      m_eingabe.gewaehlteSkills.insert(id);
                                  else
                                      m_eingabe.gewaehlteSkills.remove(id);
                              });
                              return haken;
                          },
                          [=, this](QWidget* w) { hakenZeigen(w, name, m_eingabe.gewaehlteSkills.contains(id)); }});
    }
    m_skills->zeigen(std::move(skills));
}

QWidget* RessourcenWizard::teamZeile()
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);
    QLabel* titel = Kit::textLabel(tr("Team"), Kit::Text::callout, zeile);
    Kit::setTextRole(titel, Kit::Role::secondary);
    titel->setFixedWidth(ressourcenLabelSpalte);
    m_team = new QComboBox(zeile);
    m_team->setAccessibleName(tr("Team"));
    teamsFuellen();
    // activated reports only a choice by the user. Clearing and refilling the list in
    // teamsFuellen() therefore cannot overwrite teamId.
    connect(m_team, &QComboBox::activated, this, [this](int i) {
        // The first row carries no data, so its id is invalid and teamId becomes empty; row 1
        // gives the id of the first team.
        const QVariant id = m_team->itemData(i);
        m_eingabe.teamId = id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
        // Kept by id: a list refresh held meanwhile keeps the choice.
        Eingabeschutz::gespeichert(m_team);
    });
    reihe->addWidget(titel);
    reihe->addWidget(m_team);
    reihe->addStretch(1);
    return zeile;
}

// An open list is not replaced under the pointer: the rebuild waits until the user is out of it.
void RessourcenWizard::teamsFuellen()
{
    // The function reads the teams and teamId when it runs, not when it is handed over, so a
    // rebuild that had to wait shows the state of that later moment.
    Eingabeschutz::auffrischen(m_team, [this] {
        m_team->clear();
        // The first item added to an empty combo box becomes the current one, so this row stands
        // unless the loop finds the chosen team. The row just added is count() - 1: for the second
        // team count() is 3 and the index 2.
        m_team->addItem(tr("— kein Team —"));
        for (const Team& t : m_personen.teams()) {
            m_team->addItem(t.name, t.id);
            if (m_eingabe.teamId == t.id)
                m_team->setCurrentIndex(m_team->count() - 1);
        }
    });
}

QCheckBox* RessourcenWizard::haekchen(const QString& name, bool an)
{
    auto* haken = new QCheckBox;
    haken->setFont(Kit::font(Kit::Text::callout, font()));
    hakenZeigen(haken, name, an);
    return haken;
}

// Used for new and for kept boxes; w must be a QCheckBox, as haekchen() makes them, because the
// cast is not checked.
void RessourcenWizard::hakenZeigen(QWidget* w, const QString& name, bool an)
{
    auto* haken = static_cast<QCheckBox*>(w);
    // Without the blocker setChecked() would emit toggled during a refresh, and the handler of a
    // project box would write to m_eingabe and call folgen() in the middle of it.
    const QSignalBlocker still(haken);
    haken->setText(Kit::woertlich(name));
    haken->setAccessibleName(name);
    haken->setChecked(an);
}

// Runs at the start and on each change of the store. Existing boxes are refreshed through the
// second function, so a renamed project shows its new name and keeps its tick.
void RessourcenWizard::projekteFolgen()
{
    std::vector<WizardPlatz::Eintrag> eintraege;
    if (m_projects.projects().empty())
        eintraege.push_back(WizardPlatz::text(tr("Noch keine Projekte vorhanden."), Kit::Text::callout, Kit::Role::secondary));
    // One box per project, kept by id.
    for (const Project& p : m_projects.projects()) {
        const QString id = p.id;
        const QString name = p.name;
        eintraege.push_back({id,
                             [=, this] {
                                 auto* haken = haekchen(name, m_eingabe.zielProjekte.contains(id));
                                 connect(haken, &QCheckBox::toggled, this, [this, id](bool an) {
                                     if (an)
                                         m_eingabe.zielProjekte.insert(id);
                                     else
                                         m_eingabe.zielProjekte.remove(id);
                                     // The chosen projects decide the colour of the note, whether
                                     // the onboarding box can be used and whether the access part
                                     // shows, so those parts have to follow.
                                     folgen();
                                 });
                                 return haken;
                             },
                             [=, this](QWidget* w) { hakenZeigen(w, name, m_eingabe.zielProjekte.contains(id)); }});
    }
    m_projektListe->zeigen(std::move(eintraege));
}

// Derives the dependent display from m_eingabe without changing it, so it can be called after any
// change and as often as needed.
void RessourcenWizard::folgen()
{
    setUntertitel(m_eingabe.getrimmterName());
    // Only the visibility changes. Text typed for another kind stays in its field and in
    // m_eingabe, and is back when the user returns to that kind.
    m_intern->setVisible(m_eingabe.typ == Typ::intern);
    m_extern->setVisible(m_eingabe.typ == Typ::extern_);
    m_ki->setVisible(m_eingabe.typ == Typ::kiAgent);
    // Two separate rules: going on is judged for the current page, finishing for the input as a
    // whole.
    setWeiterMoeglich(m_eingabe.weiterMoeglich(index()));
    setAbschlussMoeglich(m_eingabe.abschlussMoeglich());

    // For an external party a project is required, so the note is red until one is chosen; for the
    // other two kinds it is an option.
    m_projektHinweis->zeigen(
        {m_eingabe.typ == Typ::extern_
             ? WizardPlatz::hinweis(tr("Externe brauchen mindestens ein Projekt — außerhalb eines Projekts gibt es sie im "
                                       "Modell nicht."),
                                    QStringLiteral("info.circle"),
                                    m_eingabe.zielProjekte.isEmpty() ? Kit::Role::red : Kit::Role::secondary)
             : WizardPlatz::text(tr("Optional: Die Ressource wird den gewählten Projekten als Beteiligte hinzugefügt."),
                                 Kit::Text::caption, Kit::Role::secondary)});

    // Without a project the box is greyed but keeps its tick. With tasksErzeugen on, choosing the
    // first project enables it and shows the access part at once.
    m_tasks->setEnabled(!m_eingabe.zielProjekte.isEmpty());
    m_zugang->setVisible(m_eingabe.tasksErzeugen && !m_eingabe.zielProjekte.isEmpty());
    std::vector<WizardPlatz::Eintrag> titel;
    // The title is its own key and needs no function for updating: a title that reads differently
    // is a different entry.
    for (const QString& t : m_eingabe.aufgabenTitel())
        titel.push_back({t, [this, t] { return titelZeile(t); }});
    m_titel->zeigen(std::move(titel));
    std::vector<WizardPlatz::Eintrag> wirkung{WizardPlatz::wirkung(m_eingabe.wirkung(projekte()))};
    // Names what is missing next to the effect, so the last page explains why finishing is not
    // possible.
    if (!m_eingabe.abschlussMoeglich())
        wirkung.push_back(WizardPlatz::hinweis(m_eingabe.fehlendText(), QStringLiteral("exclamationmark.triangle"), Kit::Role::red));
    m_wirkung->zeigen(std::move(wirkung));
}

QWidget* RessourcenWizard::titelZeile(const QString& titel)
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::row);
    auto* icon = new QLabel(zeile);
    icon->setPixmap(symbolPixmap(QStringLiteral("checklist"), Kit::symbolPixels(9), Kit::colour(Kit::Role::secondary, palette()),
                                 devicePixelRatioF()));
    reihe->addWidget(icon);
    reihe->addWidget(Kit::textLabel(titel, Kit::Text::callout, zeile), 1);
    return zeile;
}

bool RessourcenWizard::anwenden()
{
    // The name is trimmed first, so one made of blanks counts as empty. Nothing is written then,
    // neither to the pool nor to a project.
    if (m_eingabe.getrimmterName().isEmpty())
        return true;
    // Worked out before the first write, so the history lines rest on the projects as they stood
    // before this change.
    const QStringList zeilen = m_eingabe.wirkung(projekte(), Fassung::verlauf);
    std::optional<QUuid> poolLink;
    // The pool comes first because the projects are given the person's id as their link.
    // poolPerson() is called once, so the person saved and the id linked belong together. Without
    // a pool person the link stays empty.
    if (const std::optional<Person> person = m_eingabe.poolPerson()) {
        m_personen.update(*person);
        poolLink = person->id;
    }
    // The ids are gathered before anything is written, so the loop over the store's list is over
    // when aendern() starts to change it. An id no longer in the store drops out here.
    QStringList ziele;
    for (const Project& p : m_projects.projects())
        if (m_eingabe.zielProjekte.contains(p.id))
            ziele.append(p.id);
    // Each project on its own: a project gone meanwhile is skipped by the
    // store, and a refusal is named by its banner.
    const Date jetzt = Date::now();
    // The result is not looked at, so a refusal does not stop the rest: with three projects and
    // the second refused, the first and the third are still tried. They share one set of lines and
    // one time.
    for (const QString& id : ziele)
        (void)m_projects.aendern(id, [&](Project& p) { m_eingabe.inProjekt(p, poolLink, zeilen, jetzt); });
    return true;
}

} // namespace kx
