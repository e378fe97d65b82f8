/*
 * Walks the user through closing one gate on three pages and collects the choices in m_eingabe;
 * the stored project is changed only by anwenden() at the end. Apart from the protocol field, the
 * input handlers write their value to m_eingabe and then call folgen(). That method looks up the
 * project and gate again, reruns the check and brings slots, hints and button states in line.
 * Store changes, a new day and a step change lead to the same method. The pages must exist before
 * folgen() first runs, because it uses their widgets without null checks.
 */
#include "ui/wizards/GateWizard.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "model/TextMatch.h"
#include "rules/GateCheck.h"
#include "stores/ProjectStore.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/wizards/WizardSeite.h"
#include "ui/kit/NichtUebernommen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

using Entscheidung = GateAbschluss::Entscheidung;

// One finding: its symbol (named for screen readers) and its text.
QWidget* befundZeile(const GateCheck::Befund& befund)
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::medium);
    QString symbol;
    // Secondary is the starting role, and the Hinweis case below keeps it; the other two cases
    // replace it.
    Kit::Role rolle = Kit::Role::secondary;
    QString name;
    switch (befund.art) {
    case GateCheck::Art::erfuellt:
        symbol = QStringLiteral("checkmark.circle.fill");
        rolle = Kit::Role::green;
        name = GateWizard::tr("Erfüllt");
        break;
    case GateCheck::Art::hinweis:
        symbol = QStringLiteral("info.circle");
        name = GateWizard::tr("Hinweis");
        break;
    case GateCheck::Art::blocker:
        symbol = QStringLiteral("exclamationmark.triangle.fill");
        rolle = Kit::Role::red;
        name = GateWizard::tr("Blocker");
        break;
    }
    auto* icon = new QLabel(zeile);
    icon->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(13), Kit::colour(rolle, zeile->palette()), zeile->devicePixelRatioF()));
    icon->setAccessibleName(name);
    icon->setObjectName(QStringLiteral("befundArt"));
    reihe->addWidget(icon, 0, Qt::AlignTop);
    reihe->addWidget(Kit::textLabel(befund.text, Kit::Text::callout, zeile), 1);
    return zeile;
}

} // namespace

GateWizard::GateWizard(ProjectStore& projects, QString projectId, QUuid gateId, QWidget* parent)
    : WizardChrome({.titel = tr("Gate abschließen"),
                    .untertitel = {},
                    .icon = QStringLiteral("checkmark.seal"),
                    .schritte = {tr("Prüfen"), tr("Entscheiden"), tr("Dokumentieren")},
                    .abschlussTitel = tr("Abschließen")},
                   [this] { return anwenden(); }, parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_gateId(gateId)
{
    setWindowModality(Qt::WindowModal);
    // Today is the fallback when the project, the gate or its target date is missing. This has to
    // be settled before the pages are built, because baueEntscheiden() copies the value into the
    // date field.
    m_eingabe.neuesZieldatum = Date::now();
    if (const ProjektGate* g = GateAbschluss::gate(current(), m_gateId); g && g->zieldatum)
        m_eingabe.neuesZieldatum = *g->zieldatum;
    // The order must match the step titles passed to the base class, and folgen() counts on
    // Entscheiden having index 1.
    addSeite(bauePruefen());
    addSeite(baueEntscheiden());
    addSeite(baueDokumentieren());
    connect(&m_projects, &ProjectStore::projectsChanged, this, &GateWizard::folgen);
    // The check weighs the target date against today.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &GateWizard::folgen);
    // Whether "Weiter" is held back depends on the current page, so a mere step change needs a
    // redraw too.
    connect(this, &WizardChrome::indexChanged, this, &GateWizard::folgen);
    folgen();
}

// Requires a non-null parent, since its direct children are searched for an open sheet. Only the
// gate id is compared. The visibility test passes over a sheet that has been closed but still
// exists as a child until its deferred deletion runs.
GateWizard* GateWizard::oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId, const QUuid& gateId)
{
    for (GateWizard* offen : parent->findChildren<GateWizard*>(Qt::FindDirectChildrenOnly)) {
        if (offen->isVisible() && offen->m_gateId == gateId) {
            offen->raise();
            return offen;
        }
    }
    auto* wizard = new GateWizard(projects, projectId, gateId, parent);
    // The sheet deletes itself on closing, so the returned pointer must not be used after that.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->open();
    return wizard;
}

// Null when the store has no such project. The pointer is fetched anew for each redraw and not
// kept in a member, because the store may change between two redraws.
const Project* GateWizard::current() const
{
    return m_projects.project(m_projectId);
}

QWidget* GateWizard::bauePruefen()
{
    auto* seite = new WizardSeite(Kit::space::medium);
    seite->addNotiz(tr("Blocker schließen eine glatte Freigabe aus — eine bedingte Freigabe oder eine Verschiebung bleiben möglich."),
                    Kit::Text::caption, Kit::Role::secondary);
    // Findings and criteria get a slot each: ticking a box can change the findings, while the box
    // that was clicked has to stay in place.
    m_befunde = new WizardPlatz;
    seite->add(m_befunde);
    m_kriterien = new WizardPlatz(Kit::space::small);
    seite->add(m_kriterien);
    seite->ende();
    return seite;
}

// The blocks for the condition and the new date are built once and later only shown or hidden by
// folgen(). A condition already typed therefore survives a switch to "Verschieben" and back.
QWidget* GateWizard::baueEntscheiden()
{
    auto* seite = new WizardSeite(Kit::space::card);
    m_entscheidung = new QButtonGroup(this);
    seite->addSegmente(m_entscheidung,
                       {{tr("Freigeben"), int(Entscheidung::freigeben)},
                        {tr("Bedingt freigeben"), int(Entscheidung::bedingt)},
                        {tr("Verschieben"), int(Entscheidung::verschieben)}},
                       int(Entscheidung::freigeben));
    // The button ids are the enum values, so the id converts straight back. idClicked reports
    // clicks only; the preselected button does not pass through here, so the initial
    // m_eingabe.entscheidung has to agree with it.
    connect(m_entscheidung, &QButtonGroup::idClicked, this, [this](int id) {
        m_eingabe.entscheidung = Entscheidung(id);
        folgen();
    });

    m_bedingt = new QWidget;
    auto* bedingt = new QVBoxLayout(m_bedingt);
    bedingt->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = Kit::textLabel(tr("Auflage — wird als Aufgabe angelegt und dem Gate zugeordnet:"), Kit::Text::callout, m_bedingt);
    Kit::setTextRole(caption, Kit::Role::secondary);
    m_auflage = new QLineEdit(m_bedingt);
    m_auflage->setPlaceholderText(tr("z. B. Restpunkte aus Review nachziehen"));
    m_auflage->setAccessibleName(tr("Auflage"));
    bedingt->addWidget(caption);
    bedingt->addWidget(m_auflage);
    connect(m_auflage, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_eingabe.auflage = text;
        folgen();
    });
    seite->add(m_bedingt);

    m_verschieben = new QWidget;
    auto* verschieben = new QHBoxLayout(m_verschieben);
    verschieben->setContentsMargins(0, 0, 0, 0);
    verschieben->setSpacing(Kit::space::medium);
    QLabel* datumLabel = Kit::textLabel(tr("Neues Zieldatum"), Kit::Text::callout, m_verschieben);
    datumLabel->setWordWrap(false);
    Kit::setTextRole(datumLabel, Kit::Role::secondary);
    m_zieldatum = new DatumFeld(Uebernahme::ganz, m_verschieben);
    // Set before dateChanged is connected. Otherwise the prefill could call folgen() while
    // m_entscheidHinweis and the widgets of the last page are still null.
    m_zieldatum->setDate(m_eingabe.neuesZieldatum.toDateTime().date());
    m_zieldatum->setCalendarPopup(true);
    m_zieldatum->setAccessibleName(tr("Neues Zieldatum"));
    verschieben->addWidget(datumLabel);
    verschieben->addWidget(m_zieldatum);
    verschieben->addStretch(1);
    connect(m_zieldatum, &QDateEdit::dateChanged, this, [this](QDate tag) {
        // The picker chooses the day; the time of day stays.
        const QDateTime bisher = m_eingabe.neuesZieldatum.toDateTime();
        // A target of 3 May, 14:30, moved to 10 May in the picker becomes 10 May, 14:30.
        m_eingabe.neuesZieldatum = Date::fromDateTime(QDateTime(tag, bisher.time()));
        folgen();
    });
    seite->add(m_verschieben);

    m_entscheidHinweis = new WizardPlatz;
    seite->add(m_entscheidHinweis);
    seite->ende();
    return seite;
}

QWidget* GateWizard::baueDokumentieren()
{
    auto* seite = new WizardSeite(Kit::space::large);
    seite->addNotiz(tr("Gate-Protokoll (optional)"), Kit::Text::callout, Kit::Role::secondary);
    m_protokoll = new QPlainTextEdit;
    m_protokoll->setFont(Kit::font(Kit::Text::callout, font()));
    m_protokoll->setMinimumHeight(100);
    // Tab moves on to the next control instead of inserting a tab character, so the keyboard can
    // leave the field.
    m_protokoll->setTabChangesFocus(true);
    m_protokoll->setAccessibleName(tr("Gate-Protokoll"));
    // Only stores the text. Without a call to folgen(), typing a protocol does not rerun the gate
    // check on every keystroke.
    connect(m_protokoll, &QPlainTextEdit::textChanged, this, [this] { m_eingabe.protokoll = m_protokoll->toPlainText(); });
    seite->add(m_protokoll);
    seite->addTrenner();
    m_wirkung = new WizardPlatz(Kit::space::large);
    seite->add(m_wirkung);
    seite->ende();
    return seite;
}

void GateWizard::kriterienFolgen(const ProjektGate* gate)
{
    // Kept by criterion, so a click keeps its box.
    const std::vector<QString> kriterien = gate ? gate->kriterien : std::vector<QString>{};
    std::vector<WizardPlatz::Eintrag> eintraege;
    // A gate without criteria gets neither rule nor heading, so the slot stays empty.
    if (!kriterien.empty()) {
        eintraege.push_back(WizardPlatz::linie(Kit::space::small));
        eintraege.push_back(WizardPlatz::ueberschrift(tr("Freigabe-Kriterien — abhaken, was vorliegt")));
    }
    // The entry carries a key, a function that builds the box and one that refreshes a kept box.
    // Both lambdas hold their own copy of the text, because the local list is gone by the time
    // they may be called again.
    for (const QString& kriterium : kriterien)
        eintraege.push_back({u"kriterium\n"_s + kriterium, [this, kriterium] { return kriteriumHaken(kriterium); },
                             [this, kriterium](QWidget* haken) {
                                 // Without the blocker, setChecked() would emit toggled, whose
                                 // handler calls folgen() and so comes back here.
                                 const QSignalBlocker still(haken);
                                 static_cast<QCheckBox*>(haken)->setChecked(m_eingabe.abgehakt.contains(kriterium));
                             }});
    m_kriterien->zeigen(std::move(eintraege));
}

QCheckBox* GateWizard::kriteriumHaken(const QString& kriterium)
{
    auto* haken = new QCheckBox(Kit::woertlich(kriterium));
    haken->setFont(Kit::font(Kit::Text::callout, font()));
    // Holds the unaltered criterion and doubles as the box's identity when the handler below looks
    // for equal ones; the visible text has gone through Kit::woertlich().
    haken->setAccessibleName(kriterium);
    // The state is set before toggled is connected, so building a box triggers no redraw.
    haken->setChecked(m_eingabe.abgehakt.contains(kriterium));
    // Ticks are stored by text, not by position. Two criteria with the same wording share one
    // entry in m_eingabe.abgehakt, which is why their boxes have to move together.
    connect(haken, &QCheckBox::toggled, this, [this, kriterium](bool an) {
        if (an)
            m_eingabe.abgehakt.insert(kriterium);
        else
            m_eingabe.abgehakt.remove(kriterium);
        // Equal criteria are ticked together.
        for (QCheckBox* andere : m_kriterien->findChildren<QCheckBox*>())
            if (andere->accessibleName() == kriterium && andere->isChecked() != an) {
                // Keeps the twin box from running this handler again; the single folgen() below
                // covers them both.
                const QSignalBlocker still(andere);
                andere->setChecked(an);
            }
        folgen();
    });
    return haken;
}

void GateWizard::folgen()
{
    const Project* projekt = current();
    const ProjektGate* gate = GateAbschluss::gate(projekt, m_gateId);
    // One moment serves both the check and abschlussMoeglich(), so the findings and the finish
    // button cannot be judged on different days within one redraw.
    const Date jetzt = Date::now();
    setUntertitel(gate ? gate->name : QString());

    std::vector<GateCheck::Befund> befunde;
    // The gate is looked up in projekt, so a gate found here also means projekt can be
    // dereferenced. Without a gate the list of findings stays empty.
    if (gate)
        befunde = GateCheck::pruefen(*gate, *projekt, m_eingabe.abgehakt, jetzt);
    std::vector<WizardPlatz::Eintrag> befundZeilen;
    // The key joins kind and text: a finding that turns from Blocker to Erfüllt with the same
    // wording counts as a different entry and gets a new symbol.
    for (const GateCheck::Befund& b : befunde)
        befundZeilen.push_back({u"%1\n"_s.arg(int(b.art)) + b.text, [b] { return befundZeile(b); }});
    m_befunde->zeigen(std::move(befundZeilen));
    kriterienFolgen(gate);

    const bool blocker = GateCheck::hatBlocker(befunde);
    m_bedingt->setVisible(m_eingabe.entscheidung == Entscheidung::bedingt);
    m_verschieben->setVisible(m_eingabe.entscheidung == Entscheidung::verschieben);
    // A conditional release needs its condition before the last step, so
    // "Weiter" waits here instead of the finish refusing later.
    const bool auflageFehlt =
        m_eingabe.entscheidung == Entscheidung::bedingt && TextMatch::horizontalGetrimmt(m_eingabe.auflage).isEmpty();
    // Holds only on the Entscheiden page. With "Bedingt freigeben" chosen and a condition of three
    // blanks, the trimmed text is empty and "Weiter" is off at index 1, while index 0 can still
    // step on.
    setWeiterMoeglich(!(auflageFehlt && index() == 1));
    m_entscheidHinweis->zeigen({entscheidHinweis(blocker, auflageFehlt)});

    const bool moeglich = m_eingabe.abschlussMoeglich(projekt, m_gateId, jetzt);
    setAbschlussMoeglich(moeglich);
    // The effects come first in the slot; a reason is appended below them only when finishing is
    // not possible.
    std::vector<WizardPlatz::Eintrag> wirkung{WizardPlatz::wirkung(m_eingabe.wirkung(gate))};
    if (!moeglich) {
        // Missing rights are tested before the input, so someone who may not decide is told that
        // first, even if the condition is empty as well.
        if (projekt && !projekt->darfStrukturAendern())
            wirkung.push_back(WizardPlatz::hinweis(tr("Die Freigabe entscheidet ein Projekt-Admin. Die Prüfung oben kannst du ansehen und "
                                                      "die Kriterien abhaken — festgeschrieben wird nichts."),
                                                   QStringLiteral("lock"), Kit::Role::secondary));
        else if (m_eingabe.entscheidung == Entscheidung::bedingt)
            wirkung.push_back(ohneAuflageHinweis());
        else
            wirkung.push_back(WizardPlatz::hinweis(tr("Ein Blocker aus Schritt 1 steht der Freigabe entgegen."),
                                                   QStringLiteral("exclamationmark.triangle"), Kit::Role::red));
    }
    m_wirkung->zeigen(std::move(wirkung));
}

// A blocker matters only for the plain release and a missing condition only for the conditional
// one; each case ignores the flag that does not concern it.
WizardPlatz::Eintrag GateWizard::entscheidHinweis(bool blocker, bool auflageFehlt) const
{
    switch (m_eingabe.entscheidung) {
    case Entscheidung::freigeben:
        return blocker ? WizardPlatz::hinweis(tr("Nicht möglich, solange oben ein Blocker steht. „Bedingt freigeben“ hält die "
                                                 "Restarbeit als Auflage fest, „Verschieben“ lässt das Gate offen."),
                                              QStringLiteral("exclamationmark.triangle"), Kit::Role::red)
                       : WizardPlatz::hinweis(tr("Alle Prüfpunkte erfüllt. Das Gate wird freigegeben."),
                                              QStringLiteral("checkmark.seal"), Kit::Role::green);
    case Entscheidung::bedingt:
        return auflageFehlt ? ohneAuflageHinweis()
                            : WizardPlatz::hinweis(tr("Das Gate gilt als freigegeben, die Auflage bleibt sichtbar offen."),
                                                   QStringLiteral("checkmark.seal.fill"), Kit::Role::orange);
    // Leaves the switch for the return below it, which also gives the function a result on the
    // path after the switch.
    case Entscheidung::verschieben:
        break;
    }
    return WizardPlatz::hinweis(tr("Das Gate bleibt offen. Puffer und Ratio rechnen sich mit dem neuen Datum neu."),
                                QStringLiteral("calendar.badge.clock"), Kit::Role::orange);
}

// Shared by the Entscheiden page and the last page, so both give the same reason in the same
// words.
WizardPlatz::Eintrag GateWizard::ohneAuflageHinweis()
{
    return WizardPlatz::hinweis(tr("Ohne Auflage lässt sich nicht bedingt freigeben — sonst bliebe die Restarbeit nirgends stehen."),
                                QStringLiteral("exclamationmark.triangle"), Kit::Role::red);
}

bool GateWizard::anwenden()
{
    // Works on the project as stored now; a gone project or gate changes nothing.
    const Date jetzt = Date::now();
    // melden() runs only if aendern() returned false, and its answer is inverted: true from it
    // makes this method return false, false makes it return true. The time is taken afresh at the
    // click, not carried over from the last redraw.
    return m_projects.aendern(m_projectId, [&](Project& p) { return m_eingabe.anwenden(p, m_gateId, jetzt); })
        || !NichtUebernommen::melden(this, m_projects, m_projectId);
}

} // namespace kx
