/*
 * Turns one time booking into an editable row. Edits run through aendere, which reads the entry
 * through the binding, changes it, writes it back and calls aktualisieren to fill the fields from
 * a new read. While the fields are being filled, m_zeigt tells the date and note handlers that the
 * change is not user input. Each refresh also rebuilds the person menu and the billing chip from
 * the current Angebot. Discarding and attaching are handed to the caller's callbacks.
 */
#include "ui/time/TaetigkeitZeile.h"

#include "base/DateText.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "base/ZahlText.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/time/ZeitSymbol.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/SymbolIcon.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int stundenBreite = 56;
constexpr int notizMindestHoehe = 18;

QToolButton* kleinerKnopf(const QString& symbol, const QString& hilfe, QWidget* parent)
{
    auto* knopf = new QToolButton(parent);
    knopf->setAutoRaise(true);
    knopf->setIcon(symbolIcon(symbol));
    knopf->setIconSize(QSize(Kit::symbolPixels(10), Kit::symbolPixels(10)));
    knopf->setToolTip(hilfe);
    knopf->setCursor(Qt::PointingHandCursor);
    return knopf;
}

} // namespace

// t.lesen must be callable already, because the constructor ends by reading the entry. Without
// onAnhang there is no attach button; without onLoeschen a confirmed discard does nothing.
TaetigkeitZeile::TaetigkeitZeile(Bindung t, Angebot angebot, std::function<void()> onLoeschen,
                                 std::function<void()> onAnhang, QWidget* zusatz, QWidget* parent)
    : QFrame(parent)
    , m_t(std::move(t))
    , m_angebot(std::move(angebot))
    , m_onLoeschen(std::move(onLoeschen))
    , m_onAnhang(std::move(onAnhang))
    , m_datum(new DatumFeld(Uebernahme::ganz, this))
    , m_stunden(new ZahlFeld(2, tr("Std"), this))
    , m_person(new QToolButton(this))
    , m_personMenu(new QMenu(this))
    , m_chip(new Kapsel(this))
    , m_artMenu(new QMenu(this))
    , m_loeschen(kleinerKnopf(QStringLiteral("trash"), tr("Eintrag verwerfen — die Zeit ist dann weg"), this))
    , m_notiz(new QPlainTextEdit(this))
{
    m_datum->setObjectName(QStringLiteral("datumFeld"));
    m_person->setObjectName(QStringLiteral("personKnopf"));
    m_personMenu->setObjectName(QStringLiteral("personMenu"));
    m_chip->setObjectName(QStringLiteral("abrechnungsChip"));
    m_notiz->setObjectName(QStringLiteral("notizFeld"));
    m_loeschen->setObjectName(QStringLiteral("loeschKnopf"));
    m_datum->setCalendarPopup(true);
    m_stunden->setObjectName(QStringLiteral("stundenFeld"));
    m_stunden->setStunden();
    m_stunden->setFixedWidth(stundenBreite);
    m_stunden->setAlignment(Qt::AlignRight);
    auto* einheit = new QLabel(tr("h"), this);
    m_stunden->setEinheiten({einheit->text()});
    einheit->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(einheit, Kit::Role::secondary);

    m_person->setPopupMode(QToolButton::InstantPopup);
    m_person->setAutoRaise(true);
    m_person->setFont(Kit::font(Kit::Text::caption, font()));
    m_person->setMenu(m_personMenu);
    m_chip->setInsets(6, 2);
    m_chip->setInteraktiv(true);

    // The row wraps in a narrow panel rather than asking for more width:
    // time, person, kind and the buttons each stay in one piece.
    auto* zeit = new QWidget(this);
    auto* zeitReihe = new QHBoxLayout(zeit);
    zeitReihe->setContentsMargins({});
    zeitReihe->setSpacing(Kit::space::row);
    zeitReihe->addWidget(m_datum);
    zeitReihe->addWidget(m_stunden);
    zeitReihe->addWidget(einheit);
    auto* knoepfe = new QWidget(this);
    auto* knopfReihe = new QHBoxLayout(knoepfe);
    knopfReihe->setContentsMargins({});
    knopfReihe->setSpacing(0);
    if (m_onAnhang) {
        m_anhang = kleinerKnopf(QStringLiteral("paperclip"), tr("Dokument an diese Tätigkeit anhängen"), this);
        m_anhang->setObjectName(QStringLiteral("anhangKnopf"));
        connect(m_anhang, &QToolButton::clicked, this, [this] { m_onAnhang(); });
        knopfReihe->addWidget(m_anhang);
    }
    knopfReihe->addWidget(m_loeschen);
    // Created without a parent because the column layout below takes it over through addLayout.
    auto* zeile = new FlowLayout(nullptr, Kit::space::row);
    zeile->addWidget(zeit);
    zeile->addWidget(m_person);
    zeile->addWidget(m_chip);
    zeile->addWidget(knoepfe);

    m_notiz->setPlaceholderText(tr("Notiz — woran wurde gearbeitet?"));
    m_notiz->setFrameShape(QFrame::NoFrame);
    m_notiz->setFont(Kit::font(Kit::Text::caption, font()));
    // The field's height follows its text in notizHoeheAnpassen, so there is nothing to scroll,
    // and a bar would take width from the lines.
    m_notiz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next field instead of putting a tab character into the note.
    m_notiz->setTabChangesFocus(true);
    m_notiz->viewport()->setAutoFillBackground(false);
    m_notiz->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    stapel->setSpacing(Kit::space::small);
    stapel->addLayout(zeile);
    stapel->addWidget(m_notiz);
    // The layout makes zusatz a child of this row, so it is deleted with the row and findChild on
    // the row reaches what is inside it.
    if (zusatz)
        stapel->addWidget(zusatz);

    connect(m_datum, &QDateEdit::dateChanged, this, [this](QDate tag) {
        if (m_zeigt || !tag.isValid())
            return;
        aendere([&](Taetigkeit& e) {
            // Only the day is replaced; time of day and zone are carried over. An entry at 14:30
            // on 3 March that is moved to 5 March stays at 14:30.
            const QDateTime alt = e.datum.toDateTime();
            e.datum = Date::fromDateTime(QDateTime(tag, alt.time(), alt.timeZone()));
        });
    });
    connect(m_stunden, &ZahlFeld::festgelegt, this, &TaetigkeitZeile::stundenUebernehmen);
    connect(m_notiz, &QPlainTextEdit::textChanged, this, [this] {
        // Runs before the m_zeigt check, since text set during a refresh changes the needed height
        // just as typing does.
        notizHoeheAnpassen();
        if (m_zeigt)
            return;
        const QString text = m_notiz->toPlainText();
        aendere([&](Taetigkeit& e) { e.notiz = text; });
    });
    connect(m_chip, &Kapsel::clicked, this, [this] {
        if (!m_angebot.arten.empty())
            return; // the menu opens instead
        aendere([](Taetigkeit& e) {
            e.fakturierbar = !e.fakturierbar;
            // artName prefers a type's name to the flag, so an id left here would keep the old
            // type's name on the chip after the toggle.
            e.abrechnungsartId.reset();
        });
    });
    // The line count also changes when the row's width does.
    m_notiz->installEventFilter(this);
    connect(m_loeschen, &QToolButton::clicked, this, &TaetigkeitZeile::fragen);
    // The handlers are connected by now; m_zeigt keeps this first fill from being written back as
    // an edit.
    aktualisieren();
}

void TaetigkeitZeile::setAngebot(Angebot angebot)
{
    m_angebot = std::move(angebot);
    aktualisieren();
}

void TaetigkeitZeile::aktualisieren()
{
    const Taetigkeit t = m_t.lesen();
    // Without the flag, a date or note set here could reach aendere through its change signal,
    // which would write the entry and start another refresh inside this one.
    m_zeigt = true;
    m_datum->zeigen(t.datum.toDateTime().date());
    m_stunden->setWert(t.stunden);
    Eingabeschutz::auffrischen(m_notiz, [this, notiz = t.notiz] {
        // Every keystroke in the note comes back here through aendere. setPlainText would reset
        // the cursor and the undo history, so text that already matches is left alone.
        if (m_notiz->toPlainText() == notiz)
            return;
        m_notiz->setPlainText(notiz);
        notizHoeheAnpassen();
    });
    m_zeigt = false;
    m_person->setText(Kit::woertlich(personText()));
    fuellePersonMenu(t);
    fuelleAbrechnung(t);
    notizHoeheAnpassen();
}

void TaetigkeitZeile::stundenUebernehmen(const std::optional<double>& wert)
{
    // An empty field keeps the hours; text that is no number the field refuses itself.
    if (wert)
        aendere([&](Taetigkeit& e) { e.stunden = *wert; });
    else
        m_stunden->setWert(m_t.lesen().stunden);
}

// Starts from a fresh read, not from values shown earlier, so a change made elsewhere to another
// field of the entry survives this write. The refresh at the end reads once more and so shows what
// the binding really holds, also when the write was not taken.
void TaetigkeitZeile::aendere(const std::function<void(Taetigkeit&)>& aenderung)
{
    Taetigkeit t = m_t.lesen();
    aenderung(t);
    m_t.schreiben(t);
    aktualisieren();
}

// Shows "wer?" both when no person is set and when the id is not among the offered persons.
QString TaetigkeitZeile::personText() const
{
    const Taetigkeit t = m_t.lesen();
    if (t.personId)
        for (const Person& p : m_angebot.personen)
            if (p.id == *t.personId)
                return p.name;
    return tr("wer?");
}

void TaetigkeitZeile::fuellePersonMenu(const Taetigkeit& t)
{
    m_personMenu->clear();
    // The menu actions below capture this helper by value, because it is a local that no longer
    // exists when one of them fires.
    const auto setze = [this](std::optional<QUuid> id) {
        aendere([&](Taetigkeit& e) { e.personId = id; });
    };
    // An empty personId compares as different from any id, so an unassigned entry gets this
    // shortcut too; it is left out once the entry is already the user's own.
    if (m_angebot.ichSelbst && t.personId != m_angebot.ichSelbst->id) {
        const QUuid ich = m_angebot.ichSelbst->id;
        connect(ZeitSymbol::eintrag(m_personMenu, QStringLiteral("person.crop.circle.badge.checkmark"), tr("Mir zuweisen")),
                &QAction::triggered, this, [setze, ich] { setze(ich); });
        m_personMenu->addSeparator();
    }
    connect(ZeitSymbol::eintrag(m_personMenu, t.personId ? QStringLiteral("person") : QStringLiteral("checkmark"), tr("— wer —")),
            &QAction::triggered, this, [setze] { setze(std::nullopt); });
    for (const Person& p : m_angebot.personen) {
        const QString titel = p.name.isEmpty() ? tr("(ohne Name)") : Kit::woertlich(p.name);
        const bool gewaehlt = t.personId == p.id;
        const QUuid id = p.id;
        connect(ZeitSymbol::eintrag(m_personMenu, gewaehlt ? QStringLiteral("checkmark") : QStringLiteral("person"), titel),
                &QAction::triggered, this, [setze, id] { setze(id); });
    }
}

// Searches all known types before the offered ones, so an entry still shows the name of a type the
// project no longer offers. If the id is in neither list, or there is none, the billable flag
// decides the text.
QString TaetigkeitZeile::artName(const Taetigkeit& t) const
{
    if (t.abrechnungsartId) {
        for (const auto* liste : {&m_angebot.alleArten, &m_angebot.arten})
            for (const Abrechnungsart& a : *liste)
                if (a.id == *t.abrechnungsartId)
                    return a.anzeigeName();
    }
    return t.fakturierbar ? tr("fakturierbar") : tr("intern");
}

QString TaetigkeitZeile::abrechnungText() const
{
    return artName(m_t.lesen());
}

QMenu* TaetigkeitZeile::abrechnungsMenu() const
{
    return m_angebot.arten.empty() ? nullptr : m_artMenu;
}

void TaetigkeitZeile::fuelleAbrechnung(const Taetigkeit& t)
{
    // The colour follows the entry's own flag, even when the text is the name of a type.
    const Kit::Role tint = t.fakturierbar ? Kit::Role::green : Kit::Role::secondary;
    m_chip->setTeile({{.text = artName(t), .style = Kit::Text::caption2, .role = tint}});
    m_chip->setFuellung(Kapsel::Fuellung{tint, 0.15});
    m_artMenu->clear();
    if (m_angebot.arten.empty()) {
        // With no menu attached, a click on the chip is the toggle connected in the constructor.
        m_chip->setMenu(nullptr);
        m_chip->setToolTip(tr("Umschalten zwischen fakturierbar und intern"));
        return;
    }
    m_chip->setToolTip(tr("Abrechnungsart wählen — bestimmt zugleich, ob die Zeit fakturierbar ist"));
    for (const Abrechnungsart& art : m_angebot.arten) {
        // The entry's current type gets the checkmark whatever its flag; the others show whether
        // choosing them makes the time billable.
        const QString icon = t.abrechnungsartId == art.id ? QStringLiteral("checkmark")
            : art.fakturierbar                          ? QStringLiteral("eurosign")
                                                        : QStringLiteral("lock");
        connect(ZeitSymbol::eintrag(m_artMenu, icon, Kit::woertlich(art.anzeigeName())), &QAction::triggered, this, [this, art] {
            // Type and flag change in one write so they agree: picking a type that is not billable
            // turns a billable entry internal. The lambda holds its own copy of the type, as
            // setAngebot replaces the vector it came from.
            aendere([&](Taetigkeit& e) {
                e.abrechnungsartId = art.id;
                e.fakturierbar = art.fakturierbar;
            });
        });
    }
    m_chip->setMenu(m_artMenu);
}

QString TaetigkeitZeile::loeschNachricht() const
{
    const Taetigkeit t = m_t.lesen();
    return ZahlText::stunden(t.stunden) + tr(" h vom ") + DateText().abbreviatedDate(t.datum) + tr(" werden gelöscht.");
}

// The callback is the last step, since discarding can lead the caller to remove this very row.
void TaetigkeitZeile::fragen()
{
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Zeiteintrag verwerfen?"), .text = loeschNachricht(), .confirmText = tr("Verwerfen"), .destructive = true});
    if (antwort == ModalQuestion::Answer::confirm && m_onLoeschen)
        m_onLoeschen();
}

bool TaetigkeitZeile::eventFilter(QObject* objekt, QEvent* event)
{
    // Takes the new width from the event. Fixing the height causes another resize, but its width
    // is the same and gives the same height, so this does not go on. The event itself still
    // reaches the note.
    if (objekt == m_notiz && event->type() == QEvent::Resize)
        notizHoeheAnpassen(static_cast<QResizeEvent*>(event)->size().width());
    return QWidget::eventFilter(objekt, event);
}

// A negative width stands for the note's current one. With a document margin of 4 and a width of
// 300, the text wraps at 292; if it is then 42 high, the field becomes 42 + 8 + 2 = 52.
void TaetigkeitZeile::notizHoeheAnpassen(int breite)
{
    // Measured from the text, not the document's line count: the field lays
    // its lines out only when painted, so that count lags a change of width.
    if (breite < 0)
        breite = m_notiz->width();
    const int rand = int(m_notiz->document()->documentMargin());
    const QFontMetrics fm = m_notiz->fontMetrics();
    const QString text = m_notiz->toPlainText();
    // An empty note gets the height of one line. Otherwise the width is kept at 1 or more, for a
    // row too narrow for its margins, and the huge rectangle height leaves room for any number of
    // lines.
    const int textHoehe = text.isEmpty()
        ? fm.height()
        : fm.boundingRect(QRect(0, 0, std::max(1, breite - 2 * rand), 1 << 20), Qt::TextWordWrap, text).height();
    m_notiz->setFixedHeight(std::max(notizMindestHoehe, textHoehe + 2 * rand + 2));
}

// Replaces QFrame's painting altogether, so a frame style set on the row would not appear; only
// the rounded tint is drawn behind the fields.
void TaetigkeitZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.35));
    p.drawRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
}

} // namespace kx
