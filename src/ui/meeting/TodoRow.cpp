/*
 * Shows one to-do as an editable row and writes each edit straight into the stored analysis. The
 * controls call aendern, which finds the item by its id inside imGespeicherten; deleting uses
 * imGespeicherten directly. The row's own copy, m_todo, is not touched by an edit: it changes only
 * when folgen brings the stored item back. Tick icon, strike-out and the choice between deadline
 * button and date field are fixed in the constructor, so a change to those needs a new row.
 */
#include "ui/meeting/TodoRow.h"
#include "model/TextMatch.h"
#include "stores/SessionStore.h"

#include "ui/kit/DatumFeld.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/UmbruchText.h"
#include "ui/kit/UngelesenerText.h"
#include "ui/meeting/SessionHandle.h"
#include "ui/meeting/WachsFeld.h"
#include "ui/people/PersonHinweisButton.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

QToolButton* symbolKnopf(const QString& symbol, const QString& tooltip, QWidget* parent)
{
    auto* k = new QToolButton(parent);
    k->setIcon(symbolIcon(symbol));
    k->setToolTip(tooltip);
    k->setAccessibleName(tooltip);
    k->setAutoRaise(true);
    return k;
}

} // namespace

TodoRow::TodoRow(const Todo& todo, const SessionHandle& handle, QWidget* parent)
    : QWidget(parent)
    , m_todo(todo)
    , m_handle(handle)
    , m_haken(symbolKnopf(todo.done ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                          todo.done ? tr("Wieder öffnen") : tr("Erledigt"), this))
    , m_text(new WachsFeld(tr("Aufgabe"), 8, this))
    , m_fristSetzen(new QToolButton(this))
    , m_datum(new DatumFeld(Uebernahme::ganz, this))
    , m_fristEntfernen(symbolKnopf(QStringLiteral("xmark.circle.fill"), tr("Frist entfernen"), this))
    // Deadline, owner and time mark wrap rather than widen the page in a narrow window.
    , m_unterzeile(new UmbruchText(this))
    , m_uebernehmen(symbolKnopf(QStringLiteral("tray.and.arrow.down"), tr("Als freie Aufgabe (Daily-Todo) übernehmen"), this))
    , m_loeschen(new LoeschKnopf(todo.aufgabe, std::nullopt, [this] {
        // If the item is already gone from the stored analysis, imGespeicherten returns false and
        // the delete does nothing.
        const QUuid id = m_todo.id;
        imGespeicherten([&](Analysis& a) { std::erase_if(a.todos, [&](const Todo& t) { return t.id == id; }); });
    }))
{
    m_haken->setObjectName(QStringLiteral("haken"));
    m_text->setObjectName(QStringLiteral("textFeld"));
    m_fristSetzen->setObjectName(QStringLiteral("fristSetzen"));
    m_datum->setObjectName(QStringLiteral("datum"));
    m_fristEntfernen->setObjectName(QStringLiteral("fristEntfernen"));
    m_unterzeile->setObjectName(QStringLiteral("unterzeileLabel"));
    m_uebernehmen->setObjectName(QStringLiteral("uebernehmen"));
    m_loeschen->setObjectName(QStringLiteral("loeschKnopf"));
    // The button was created without a parent, so the row takes ownership here.
    m_loeschen->setParent(this);
    m_loeschen->setToolTip(tr("ToDo löschen"));
    m_text->folgen(todo.aufgabe);
    QFont schrift = m_text->font();
    schrift.setStrikeOut(todo.done);
    m_text->setFont(schrift);
    if (todo.done)
        Kit::setTextRole(m_text, Kit::Role::secondary);

    const QFont klein = Kit::font(Kit::Text::caption, font());
    m_fristSetzen->setText(tr("Frist setzen"));
    m_fristSetzen->setIcon(symbolIcon(QStringLiteral("calendar.badge.plus")));
    m_fristSetzen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_fristSetzen->setAutoRaise(true);
    m_fristSetzen->setFont(klein);
    Kit::setTextRole(m_fristSetzen, Kit::Role::accent);
    m_datum->setCalendarPopup(true);
    m_datum->setFont(klein);
    m_datum->setAccessibleName(tr("Frist"));
    // This runs before dateChanged is connected, so showing the stored day cannot write it back.
    if (todo.fristDatum)
        m_datum->zeigen(todo.fristDatum->toDateTime().date());
    m_fristSetzen->setVisible(!todo.fristDatum);
    m_datum->setVisible(todo.fristDatum.has_value());
    m_fristEntfernen->setVisible(todo.fristDatum.has_value());
    m_unterzeile->setTextFormat(Qt::PlainText);
    m_unterzeile->setFont(klein);
    Kit::setTextRole(m_unterzeile, Kit::Role::secondary);
    unterzeileZeigen();

    auto* unten = m_unten = new QHBoxLayout;
    unten->setSpacing(Kit::space::row);
    unten->addWidget(m_fristSetzen);
    unten->addWidget(m_datum);
    unten->addWidget(m_fristEntfernen);
    // unterzeileZeigen caps this label's width, so spare room goes to the stretch behind it and
    // the person hint can sit right at the end of the text.
    unten->addWidget(m_unterzeile, 1);
    unten->addStretch(1);
    auto* mitte = new QVBoxLayout;
    mitte->setSpacing(Kit::space::tiny);
    mitte->addWidget(m_text);
    mitte->addLayout(unten);
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(m_haken, 0, Qt::AlignTop);
    reihe->addLayout(mitte, 1);
    reihe->addWidget(m_uebernehmen, 0, Qt::AlignTop);
    reihe->addWidget(m_loeschen, 0, Qt::AlignTop);

    connect(m_haken, &QToolButton::clicked, this, [this] { aendern([](Todo& t) { t.done = !t.done; }); });
    connect(m_text, &WachsFeld::bearbeitet, this, [this](const QString& text) {
        // A stored edit clears an earlier report with nullopt. If the item is gone, the typed text
        // is reported instead, unless trimming leaves nothing of it.
        if (aendern([&](Todo& t) { t.aufgabe = text; }))
            Q_EMIT nichtGespeichert(std::nullopt);
        else if (const QString getippt = TextMatch::horizontalGetrimmt(text); !getippt.isEmpty())
            Q_EMIT nichtGespeichert(getippt);
    });
    // The new deadline carries the current time of day, which later day picks keep.
    connect(m_fristSetzen, &QToolButton::clicked, this, [this] { setFrist(Date::now()); });
    connect(m_fristEntfernen, &QToolButton::clicked, this, [this] { setFrist(std::nullopt); });
    // A deadline stored as the 3rd at 14:30 becomes the 5th at 14:30 when the 5th is picked;
    // without a stored one the time is midnight.
    connect(m_datum, &QDateEdit::dateChanged, this, [this](QDate tag) {
        // Only the day is picked: the stored time of day stays.
        const QDateTime bisher = m_todo.fristDatum ? m_todo.fristDatum->toDateTime() : QDateTime(tag, QTime(0, 0));
        setFrist(Date::fromDateTime(QDateTime(tag, bisher.time())));
    });
    connect(m_uebernehmen, &QToolButton::clicked, this, [this] { Q_EMIT freieAufgabe(gespeichert()); });
    // The item goes on with its deadline as stored: a typed one that does not read is shown first.
    UngelesenerText::schuetzen(m_uebernehmen, this);
}

// A said deadline "Freitag" with owner "Team" gives "Freitag · Team"; once a day is set, only
// "Team" is left.
QString TodoRow::unterzeile(const Todo& todo)
{
    QStringList teile;
    if (todo.frist && !todo.fristDatum)
        teile << *todo.frist;
    if (todo.owner)
        teile << *todo.owner;
    if (todo.zeitmarke)
        teile << *todo.zeitmarke;
    // A field can be present but empty; null and empty strings compare equal in Qt, so both go and
    // leave no stray separator.
    teile.removeAll(QString());
    return teile.join(QStringLiteral(" · "));
}

// The hint button is created on the first call, and only that call uses personen; later calls just
// refresh it. folgen does not update the hint, so a changed owner reaches it with the next call
// here.
void TodoRow::setPersonen(const PersonStore& personen, const std::vector<Beteiligter>& beteiligte)
{
    if (!m_person) {
        m_person = new PersonHinweisButton(personen, this);
        m_person->setObjectName(QStringLiteral("personHinweis"));
        m_unten->insertWidget(m_unten->indexOf(m_unterzeile) + 1, m_person);
    }
    m_person->zeigen(m_todo.owner.value_or(QString()), beteiligte);
}

void TodoRow::folgen(const Todo& todo)
{
    m_todo = todo;
    m_text->folgen(todo.aufgabe);
    // The member is declared as a plain QToolButton, but the constructor always puts a LoeschKnopf
    // there, so the cast holds.
    static_cast<LoeschKnopf*>(m_loeschen)->setWas(todo.aufgabe);
    if (todo.fristDatum)
        m_datum->zeigen(todo.fristDatum->toDateTime().date());
    unterzeileZeigen();
}

void TodoRow::unterzeileZeigen()
{
    m_unterzeile->setText(unterzeile(m_todo));
    m_unterzeile->setVisible(!m_unterzeile->text().isEmpty());
    // As wide as its one line where there is room: a wrapped label asks for
    // less, and the person hint stays beside its end.
    const QMargins rand = m_unterzeile->contentsMargins();
    const int eineZeile = m_unterzeile->fontMetrics().size(Qt::TextSingleLine, m_unterzeile->text()).width();
    // The label's margin counts on both sides: with 120 px of text and no margins the limit is 122
    // px.
    m_unterzeile->setMaximumWidth(eineZeile + rand.left() + rand.right() + 2 * m_unterzeile->margin() + 2);
}

// False means the session is there but has no analysis or no longer holds this item. A session
// that is not found still goes on to writeAnalysis and yields true, so true does not prove that
// the change was saved.
bool TodoRow::imGespeicherten(const std::function<void(Analysis&)>& change)
{
    const QUuid id = m_todo.id;
    const Session* s = m_handle.store().session(m_handle.id());
    if (s && (!s->analysis || std::ranges::none_of(s->analysis->todos, [&](const Todo& t) { return t.id == id; })))
        return false;
    // A refusal or a meeting gone is told at the row.
    m_handle.writeAnalysis(this, change);
    return true;
}

// Falls back to the row's own copy when the analysis or the item is gone, so the caller always
// gets a to-do.
Todo TodoRow::gespeichert() const
{
    const Session s = m_handle.current();
    if (s.analysis)
        if (const auto it = std::ranges::find(s.analysis->todos, m_todo.id, &Todo::id); it != s.analysis->todos.end())
            return *it;
    return m_todo;
}

// The change gets the stored item, not m_todo, so ticking flips the stored value. The lambda
// captures locals by reference and must therefore run before this call returns.
bool TodoRow::aendern(const std::function<void(Todo&)>& change)
{
    const QUuid id = m_todo.id;
    return imGespeicherten([&](Analysis& a) {
        for (Todo& t : a.todos)
            if (t.id == id)
                change(t);
    });
}

// nullopt takes the day away. The said deadline in frist stays untouched, so unterzeile can show
// it again afterwards.
void TodoRow::setFrist(std::optional<Date> datum)
{
    aendern([&](Todo& t) { t.fristDatum = datum; });
}

} // namespace kx
