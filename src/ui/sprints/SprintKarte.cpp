/*
 * Builds the card of one sprint and keeps it in step with the project. Edits leave through the
 * shared SprintAktionen with the sprint's id; the card holds no Sprint of its own. State comes
 * back through folgen(), which refills fields, figures, bar and task list from one project record.
 * The constructor makes the widgets but fills in no goal, figures or rows, so folgen() has to run
 * once before the card is complete.
 */
#include "ui/sprints/SprintKarte.h"

#include "base/Clock.h"
#include "model/Project.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/sprints/AufgabenListe.h"
#include "ui/sprints/FortschrittBalken.h"
#include "ui/sprints/SprintPlanung.h"
#include "ui/sprints/SprintZeileDelegate.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kx {

namespace {

QString symbolFuer(bool abgeschlossen)
{
    return abgeschlossen ? QStringLiteral("checkmark.seal") : QStringLiteral("arrow.triangle.2.circlepath");
}

DatumFeld* datumsFeld(const QString& name)
{
    auto* feld = new DatumFeld(Uebernahme::ganz);
    feld->setCalendarPopup(true);
    feld->setAccessibleName(name);
    return feld;
}

// While a date is unset the picker shows today.
void datumZeigen(DatumFeld* feld, const std::optional<Date>& datum)
{
    feld->zeigen(datum ? datum->toDateTime().date() : Clock::now().date());
}

} // namespace

SprintKarte::SprintKarte(const Sprint& sprint, SprintAktionen& aktionen, QWidget* parent)
    : SectionCard(SprintPlanung::anzeigeName(sprint), symbolFuer(sprint.abgeschlossen), std::nullopt, parent)
    , m_aktionen(aktionen)
    , m_id(sprint.id)
    , m_abgeschlossen(sprint.abgeschlossen)
{
    // kopfZeile() reads m_abgeschlossen for the label of its chip, so it relies on the initialiser
    // list having set that already.
    inhalt()->addWidget(kopfZeile(sprint));
    m_ziel = new GekuerztesFeld;
    m_ziel->setPlaceholderText(tr("Sprint-Ziel"));
    m_ziel->setAccessibleName(tr("Sprint-Ziel"));
    m_ziel->setFrame(false);
    m_ziel->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_ziel, Kit::Role::secondary);
    // textEdited fires for the user's typing only, not for setText(), so a text set by the program
    // is not written back to the store.
    connect(m_ziel, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_aktionen.setSprint(m_id, [text](Sprint& s) { s.ziel = text; }); });
    inhalt()->addWidget(m_ziel);
    inhalt()->addWidget(figurenZeile());
    m_balken = new FortschrittBalken;
    inhalt()->addWidget(m_balken);
    // The delegate gets the function, not a project pointer, because the record behind it is
    // replaced with every new state.
    m_liste = new AufgabenListe(new SprintZeileDelegate(m_aktionen.projekt), m_aktionen.zeilen);
    m_liste->setZuordnenHilfe(tr("Sprint wechseln / zurück ins Backlog"));
    inhalt()->addWidget(m_liste);
    m_leer = Kit::textLabel(tr("Noch keine Aufgaben in diesem Sprint — im Backlog unten zuordnen."), Kit::Text::caption, nullptr);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    inhalt()->addWidget(m_leer);
}

QWidget* SprintKarte::kopfZeile(const Sprint& s)
{
    // Name, dates and buttons wrap onto further lines in a narrow column.
    auto* zeile = new QWidget;
    auto* reihe = new FlowLayout(zeile, Kit::space::medium);
    reihe->setContentsMargins({});
    m_name = new GekuerztesFeld;
    m_name->setText(s.name);
    m_name->setPlaceholderText(tr("Sprint-Name"));
    m_name->setAccessibleName(tr("Sprint-Name"));
    m_name->setMinimumWidth(160);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The heading follows each keystroke without waiting for the store; folgen() later sets it
        // again from the stored name, with the same "(Sprint)" for an empty one.
        setTitel(text.isEmpty() ? tr("(Sprint)") : text);
        m_aktionen.setSprint(m_id, [text](Sprint& s) { s.name = text; });
    });
    m_start = datumsFeld(tr("Start"));
    m_ende = datumsFeld(tr("Ende"));
    // Both pickers are filled before dateChanged is connected. The other way round, merely
    // building the card could write today's date into a sprint that has none.
    datumZeigen(m_start, s.start);
    datumZeigen(m_ende, s.ende);
    connect(m_start, &QDateEdit::dateChanged, this, [this](const QDate& tag) { datumSchreiben(true, tag); });
    connect(m_ende, &QDateEdit::dateChanged, this, [this](const QDate& tag) { datumSchreiben(false, tag); });
    auto* strich = new QLabel(QStringLiteral("–"));
    Kit::setTextRole(strich, Kit::Role::secondary);
    m_schliessen = new AktionsChip(m_abgeschlossen ? tr("wieder öffnen") : tr("abschließen"),
                                   m_abgeschlossen ? QStringLiteral("arrow.uturn.backward") : QStringLiteral("checkmark.seal"),
                                   Kit::Role::accent);
    // Flips the value found in the sprint at the time of the write, not the copy in
    // m_abgeschlossen. That copy and the chip's label stay fixed for the life of the card; the
    // section replaces the card once the state has changed.
    connect(m_schliessen, &AktionsChip::clicked, this,
            [this] { m_aktionen.setSprint(m_id, [](Sprint& x) { x.abgeschlossen = !x.abgeschlossen; }); });
    // Start, dash and end share one widget so that the flow layout wraps them as a unit; the two
    // buttons below are grouped for the same reason.
    auto* zeitraum = new QWidget;
    auto* vonBis = new QHBoxLayout(zeitraum);
    vonBis->setContentsMargins({});
    vonBis->setSpacing(Kit::space::medium);
    vonBis->addWidget(m_start);
    vonBis->addWidget(strich);
    vonBis->addWidget(m_ende);
    auto* knoepfe = new QWidget;
    auto* knoepfeReihe = new QHBoxLayout(knoepfe);
    knoepfeReihe->setContentsMargins({});
    knoepfeReihe->setSpacing(Kit::space::medium);
    knoepfeReihe->addWidget(m_schliessen);
    // Has to come before the button is added to the row, as m_loeschen is null until the first
    // call.
    loeschKnopfFuer(s.name);
    knoepfeReihe->addWidget(m_loeschen);
    reihe->addWidget(m_name);
    reihe->addWidget(zeitraum);
    reihe->addWidget(knoepfe);
    return zeile;
}

// The question names the sprint by its stored name, so the button follows a
// rename; it is made once, not again while the name is typed.
void SprintKarte::loeschKnopfFuer(const QString& name)
{
    if (!m_loeschen) {
        m_loeschen = new LoeschKnopf(name, tr("Die Aufgaben wandern zurück ins Backlog."), [this] { m_aktionen.loeschen(m_id); });
        m_loeschen->setToolTip(tr("Sprint löschen — die Aufgaben wandern zurück ins Backlog"));
    }
    m_loeschen->setWas(name);
}

QWidget* SprintKarte::figurenZeile()
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::section);
    // This order fixes the indices of m_werte: 0 is the total, 1 the done part, 2 the task count.
    // folgen() and figuren() rely on it.
    const QStringList namen{tr("Umfang"), tr("Erledigt"), tr("Aufgaben")};
    for (int i = 0; i < 3; ++i) {
        auto* name = new QLabel(namen[i]);
        Kit::setTextRole(name, Kit::Role::secondary);
        auto* wert = new QLabel;
        QFont f = Kit::monospaced(font());
        f.setWeight(QFont::Medium);
        wert->setFont(f);
        wert->setTextFormat(Qt::PlainText);
        m_werte[std::size_t(i)] = wert;
        auto* paar = new QHBoxLayout;
        paar->setSpacing(Kit::space::small);
        paar->addWidget(name);
        paar->addWidget(wert);
        reihe->addLayout(paar);
    }
    reihe->addStretch(1);
    return zeile;
}

void SprintKarte::datumSchreiben(bool start, const QDate& tag)
{
    m_aktionen.setSprint(m_id, [start, tag](Sprint& s) {
        // A reference to the optional itself, so the assignment below also sets a date that was
        // unset; such a date takes the current time of day. A start stored as 09:15 and moved two
        // days on remains at 09:15.
        std::optional<Date>& feld = start ? s.start : s.ende;
        // The picker chooses the day; the time of day stays as it was.
        const QTime zeit = feld ? feld->toDateTime().time() : Clock::now().time();
        feld = Date::fromDateTime(QDateTime(tag, zeit));
    });
}

// The list keeps pointers into p after this returns, so the caller must hold that record until the
// next call has finished.
void SprintKarte::folgen(const Project& p, const Sprint& s)
{
    setTitel(SprintPlanung::anzeigeName(s));
    Eingabeschutz::zeige(m_name, s.name);
    Eingabeschutz::zeige(m_ziel, s.ziel);
    datumZeigen(m_start, s.start);
    datumZeigen(m_ende, s.ende);
    loeschKnopfFuer(s.name);

    std::vector<const ProjektAufgabe*> aufgaben = SprintPlanung::imSprint(p, s.id);
    const double erledigt = p.velocity(s);
    // Open and accepted estimates together make the total: 3 open and 5 accepted give 8. If
    // velocity() answers 5, the bar stands at 5 / 8 = 0.625.
    const double gesamt = SprintPlanung::offeneSchaetzung(p, aufgaben) + SprintPlanung::erledigteSchaetzung(p, aufgaben);
    // Counts tasks, not estimates, so an accepted task without an estimate still raises the count:
    // two of three accepted read "2/3".
    const auto fertig = std::ranges::count_if(aufgaben, [](const ProjektAufgabe* a) { return a->status == ProjektAufgabe::Status::abgenommen; });
    m_werte[0]->setText(SprintPlanung::figur(p, gesamt));
    m_werte[1]->setText(SprintPlanung::figur(p, erledigt));
    m_werte[2]->setText(QStringLiteral("%1/%2").arg(fertig).arg(aufgaben.size()));
    // Tasks that all lack an estimate add up to 0, so the bar disappears although the rows are
    // there.
    m_balken->setVisible(gesamt > 0);
    m_balken->setAnteil(SprintPlanung::anteil(erledigt, gesamt));
    m_leer->setVisible(aufgaben.empty());
    // Comes last because the vector is moved away; the count and the empty check above still need
    // it.
    m_liste->setzen(std::move(aufgaben));
}

QStringList SprintKarte::figuren() const
{
    return {m_werte[0]->text(), m_werte[1]->text(), m_werte[2]->text()};
}

bool SprintKarte::zeigtLeer() const
{
    // isVisible() would also be false while the tab or a parent is hidden; isHidden() answers for
    // the label alone.
    return !m_leer->isHidden();
}

} // namespace kx
