/*
 * Shows the running time recording and lets the user pause, stop, discard or correct it and set
 * its task, note and billing. Edits go straight to the ZeitTracker, and its laufChanged signal
 * brings them back through laufZeigen. Signals of the stores and the sync go through aufbauen,
 * which derives the cached task list again before showing the run. Ticks of the clock reach
 * uhrZeigen alone. While the view fills its own widgets it holds m_zeigt, so that the time fields
 * do not report the refresh as a correction by the user.
 */
#include "ui/time/ZeitLaufendView.h"

#include "base/Tageswechsel.h"

#include "base/DateText.h"
#include "base/Isoliert.h"
#include "base/ZahlText.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/ZeitTracker.h"
#include "time/Zeitbuchung.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/UngelesenerText.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/time/ZeitSymbol.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/time/PulsPunkt.h"
#include "ui/time/ZeitHinweis.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// One label width, in pixels, for the rows built by feldZeile, so that the inputs of a box start
// at the same left edge.
constexpr int titelSpalte = 76;

// The rounded boxes of the panel (fields, correction).
class LaufBox : public QWidget {
public:
    explicit LaufBox(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    // The colour is looked up at each paint rather than stored, so a changed palette shows with
    // the next repaint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.3));
        p.drawRoundedRect(QRectF(rect()), 9, 9);
    }
};

// Plain text is set explicitly because QLabel otherwise guesses the format and would read a
// message with angle brackets as rich text.
QLabel* zeilenText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Kit::font(Kit::Text::callout, parent->font()));
    Kit::setTextRole(label, Kit::Role::secondary);
    return label;
}

// Both ends belong to the range, and von must not lie after bis, or std::clamp is undefined.
// amRechtenTag uses this as a membership test: the result equals d exactly when d lies in the
// range.
Date innerhalb(Date d, const Zeitlogik::Bereich& bereich)
{
    return std::clamp(d, bereich.von, bereich.bis);
}

// The fields show hours and minutes only, and a range may span midnight: a
// time typed is taken on the day of the range where it lies nearest to the
// value so far ("23:40" just before a start at 00:10 is the day before).
// None when it lies in the range on no day: it is then named at the field,
// never held at the range's end without a word.
std::optional<Date> amRechtenTag(const QTime& uhrzeit, const Zeitlogik::Bereich& bereich, Date bisher)
{
    // Example: the range runs from Monday 22:00 to Tuesday 01:00 and the value so far is Tuesday
    // 00:10. For a typed 23:40 the days Sunday to Wednesday are tried; Monday 23:40 is the one
    // candidate inside the range and is taken. A typed 12:00 fits on no day, so the result stays
    // empty.
    std::optional<Date> best;
    const auto abstand = [](Date a, Date b) { return std::abs(a.toDateTime().msecsTo(b.toDateTime())); };
    const QDate letzter = bereich.bis.toDateTime().toLocalTime().date().addDays(1);
    for (QDate tag = bereich.von.toDateTime().toLocalTime().date().addDays(-1); tag <= letzter; tag = tag.addDays(1)) {
        const Date kandidat = Date::fromDateTime(QDateTime(tag, uhrzeit));
        // A candidate replaces the best one only when strictly nearer, so at equal distance the
        // earlier day stays.
        if (innerhalb(kandidat, bereich) == kandidat && (!best || abstand(kandidat, bisher) < abstand(*best, bisher)))
            best = kandidat;
    }
    return best;
}

// The day of a start that is not today: "gestern", else day and month.
QString startTagText(Date start, const QDateTime& jetzt)
{
    // The start is turned into local time before its date is taken, and jetzt must already be
    // local. Dates of different time zones would name the wrong day around midnight.
    const QDate tag = start.toDateTime().toLocalTime().date();
    // The empty text stands for today: tagZeigen hides its label on it, and laufZeigen chooses the
    // short time form by it.
    if (tag == jetzt.date())
        return {};
    // A free function has no translation context of its own, so the class's tr is called to find
    // the word among the view's texts.
    if (tag == jetzt.date().addDays(-1))
        return ZeitLaufendView::tr("gestern");
    return DateText().dayMonth(start);
}

// A time field with the label of its value's day beside it.
QWidget* mitTag(ZeitpunktFeld* feld, QLabel* tag, QWidget* parent)
{
    auto* paar = new QWidget(parent);
    auto* reihe = new QHBoxLayout(paar);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::small);
    // Adding to the layout moves the field and the label under paar, whatever parent they were
    // created with. Hiding or deleting the row that holds paar therefore takes both along.
    reihe->addWidget(feld);
    tag->setFont(Kit::font(Kit::Text::caption, tag->font()));
    Kit::setTextRole(tag, Kit::Role::secondary);
    reihe->addWidget(tag);
    return paar;
}

// The label is hidden for today instead of left empty, so that it takes no room beside the field.
void tagZeigen(QLabel* label, Date wert, Date jetzt)
{
    const QString tag = startTagText(wert, jetzt.toDateTime().toLocalTime());
    label->setText(tag);
    label->setVisible(!tag.isEmpty());
}

// Typed digits are taken when the field is left or Return is pressed, not
// digit by digit ("1" of "1311" is one o'clock); arrows and paging take at
// once. Digits typed over the whole time replace it.
ZeitpunktFeld* uhrzeitFeld(QWidget* parent)
{
    auto* feld = new ZeitpunktFeld(Uebernahme::ganz, parent);
    // The interface language's short time, as every time text of the program:
    // "22:29" in German, "10:29 PM" in English.
    feld->setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat));
    // The handlers take only the time of day from the field, and amRechtenTag reads it as local
    // time. A field in another time specification would shift every correction by the offset.
    feld->setTimeSpec(Qt::LocalTime);
    return feld;
}

// A field being typed in keeps what is typed; a refresh sets only the others,
// and the field the user just took a value from.
void uhrzeitZeigen(ZeitpunktFeld* feld, const Zeitlogik::Bereich& bereich, Date wert, bool auchBearbeitet)
{
    // The field's own range stays on the value's day: one of hours and
    // minutes alone cannot step or be typed across midnight (Qt would hold it
    // at the range's end); amRechtenTag takes a time onto the other day. A
    // range across midnight leaves the whole day open, so that a time of the
    // other day can be typed at all; amRechtenTag finds its day, or it is named at the field.
    const QDateTime tag = wert.toDateTime().toLocalTime();
    const QDateTime anfang = bereich.von.toDateTime().toLocalTime();
    const QDateTime ende = bereich.bis.toDateTime().toLocalTime();
    // Example: with a range from 22:00 to 01:00 and a value of 00:10, the field accepts 00:00 to
    // the end of that day, so 23:40 can be typed. With a range from 09:15 to 11:40 on one day, max
    // and min leave just 09:15 to 11:40.
    const bool ueberMitternacht = anfang.date() != ende.date();
    const QDateTime von = ueberMitternacht ? tag.date().startOfDay() : std::max(anfang, tag.date().startOfDay());
    const QDateTime bis = ueberMitternacht ? tag.date().endOfDay() : std::min(ende, tag.date().endOfDay());
    const auto setzen = [feld, von, bis, tag] {
        // The range comes first: QDateTimeEdit holds a value inside its current range, so a value
        // set earlier could be cut to the limits of the previous refresh.
        feld->setDateTimeRange(von, bis);
        feld->setDateTime(tag);
    };
    if (auchBearbeitet)
        setzen();
    else
        Eingabeschutz::auffrischen(feld, setzen);
}

void ausserhalbMelden(ZeitpunktFeld* feld, const Zeitlogik::Bereich& bereich)
{
    feld->ausserhalbMelden(bereich.von.toDateTime().toLocalTime(), bereich.bis.toDateTime().toLocalTime());
}

} // namespace

ZeitLaufendView::~ZeitLaufendView()
{
    // The panel going takes the focus from a time field, which then ends its
    // edit: that must not reach a panel already half gone.
    m_startFeld->disconnect(this);
    m_endeFeld->disconnect(this);
}

// Builds the widgets, lays them out, connects them and fills them last. Members are initialised in
// the order of their declaration, so m_korrektur has to be declared before the time fields, day
// labels and sum that take it as parent.
ZeitLaufendView::ZeitLaufendView(ZeitUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(umgebung)
    , m_punkt(new PulsPunkt(this))
    , m_dauer(new QLabel(this))
    , m_pause(new QToolButton(this))
    , m_stopp(new QPushButton(symbolIcon(QStringLiteral("stop.fill")), tr("Stopp"), this))
    , m_verwerfen(new QToolButton(this))
    , m_pausenBadge(new Kapsel(this))
    , m_projekt(new GekuerzteZeile(this))
    , m_seit(zeilenText({}, this))
    , m_pausenMinuten(zeilenText({}, this))
    , m_korrekturKnopf(new QToolButton(this))
    , m_korrektur(new LaufBox(this))
    , m_startZeile(nullptr)
    , m_endeZeile(nullptr)
    , m_startFeld(uhrzeitFeld(m_korrektur))
    , m_endeFeld(uhrzeitFeld(m_korrektur))
    , m_startTag(new QLabel(m_korrektur))
    , m_endeTag(new QLabel(m_korrektur))
    , m_summe(new QLabel(m_korrektur))
    , m_aufgabe(new QComboBox(this))
    , m_notiz(new QLineEdit(this))
    , m_segmente(new QWidget(this))
    , m_segmentGruppe(new QButtonGroup(this))
    , m_abrechnung(new QToolButton(this))
    , m_abrechnungMenu(new QMenu(this))
    , m_hinweis(new ZeitHinweis(QStringLiteral("tray"), {}, false, this))
    , m_speicherFehler(zeilenText({}, this))
{
    m_dauer->setObjectName(QStringLiteral("dauer"));
    m_punkt->setObjectName(QStringLiteral("punkt"));
    m_pause->setObjectName(QStringLiteral("pauseKnopf"));
    m_stopp->setObjectName(QStringLiteral("stoppKnopf"));
    UngelesenerText::schuetzen(m_stopp, this);
    m_verwerfen->setObjectName(QStringLiteral("verwerfenKnopf"));
    m_pausenBadge->setObjectName(QStringLiteral("pausenBadge"));
    m_projekt->setObjectName(QStringLiteral("projektLabel"));
    m_seit->setObjectName(QStringLiteral("seitLabel"));
    m_pausenMinuten->setObjectName(QStringLiteral("pausenLabel"));
    m_korrekturKnopf->setObjectName(QStringLiteral("korrekturKnopf"));
    m_korrektur->setObjectName(QStringLiteral("korrekturBox"));
    m_startFeld->setObjectName(QStringLiteral("startFeld"));
    m_endeFeld->setObjectName(QStringLiteral("endeFeld"));
    m_summe->setObjectName(QStringLiteral("summe"));
    m_aufgabe->setObjectName(QStringLiteral("aufgabeWahl"));
    m_notiz->setObjectName(QStringLiteral("notizFeld"));
    m_segmente->setObjectName(QStringLiteral("segmente"));
    m_abrechnung->setObjectName(QStringLiteral("abrechnungKnopf"));
    m_abrechnungMenu->setObjectName(QStringLiteral("abrechnungsMenu"));
    m_hinweis->setObjectName(QStringLiteral("eingangHinweis"));
    m_speicherFehler->setObjectName(QStringLiteral("speicherFehler"));
    // The message comes from the tracker and its length is not known here; wrapped, it grows
    // downwards instead of widening the panel.
    m_speicherFehler->setWordWrap(true);
    Kit::setTextRole(m_speicherFehler, Kit::Role::red);
    // Header: status, worked time, pause/continue, stop, discard.
    m_dauer->setFont(Kit::monospaced(Kit::semibold(font())));
    m_pause->setIconSize(QSize(22, 22));
    m_pause->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pause->setMinimumSize(34, 34);
    Kit::setProminent(m_stopp);
    m_stopp->setMinimumHeight(34);
    m_verwerfen->setIcon(symbolIcon(QStringLiteral("trash")));
    m_verwerfen->setAutoRaise(true);
    m_verwerfen->setToolTip(tr("Verwerfen — die Zeit wird nicht gebucht"));
    // Created without a parent, as are the info layouts and the sum row: the layout that receives
    // each one through addLayout takes over its ownership.
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    kopf->addWidget(m_punkt, 0, Qt::AlignVCenter);
    kopf->addWidget(m_dauer);
    kopf->addStretch(1);
    kopf->addWidget(m_pause);
    kopf->addWidget(m_stopp);
    kopf->addWidget(m_verwerfen);

    // Info row: pause badge, project, start, pause minutes, correction.
    m_pausenBadge->setInsets(6, 1);
    m_pausenBadge->setFuellung(Kapsel::Fuellung{Kit::Role::orange, 0.18});
    m_korrekturKnopf->setAutoRaise(true);
    m_korrekturKnopf->setToolTip(tr("Startzeit oder Pause korrigieren"));
    // The pause badge stands above the row: in German the whole row is
    // wider than the window.
    // Where name and "since" do not fit side by side, the "since" goes to a
    // second line; only a name wider than the panel is cut, whole in its tool tip.
    m_projekt->setFont(m_seit->font());
    Kit::setTextRole(m_projekt, Kit::Role::secondary);
    auto* zeile = new FlowLayout(nullptr, Kit::space::stepGap);
    zeile->addWidget(m_projekt);
    zeile->addWidget(m_seit);
    zeile->addWidget(m_pausenMinuten);
    zeile->addWidget(m_korrekturKnopf);
    auto* info = new QVBoxLayout;
    info->setSpacing(Kit::space::small);
    info->addWidget(m_pausenBadge, 0, Qt::AlignLeft);
    info->addLayout(zeile);

    // Correction box.
    auto* hinweisText = Kit::textLabel(
        tr("Weitergearbeitet, obwohl die Uhr stand? Ende nach hinten schieben — die Pause wird entsprechend kürzer."),
        Kit::Text::caption2, m_korrektur);
    Kit::setTextRole(hinweisText, Kit::Role::tertiary);
    m_summe->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_summe, Kit::Role::secondary);
    m_startTag->setObjectName(QStringLiteral("startTag"));
    m_endeTag->setObjectName(QStringLiteral("endeTag"));
    // m_startZeile and m_endeZeile are null up to here. korrekturZeigen uses both without a check,
    // so nothing that leads to it may run earlier in the constructor.
    m_startZeile = feldZeile(tr("Begonnen um"), mitTag(m_startFeld, m_startTag, m_korrektur), m_korrektur);
    m_startZeile->setObjectName(QStringLiteral("startZeile"));
    // Field and explanation share one container, so that korrekturZeigen shows or hides them
    // together with a single call.
    m_endeZeile = new QWidget(m_korrektur);
    m_endeZeile->setObjectName(QStringLiteral("endeZeile"));
    auto* ende = new QVBoxLayout(m_endeZeile);
    ende->setContentsMargins(0, 0, 0, 0);
    ende->setSpacing(Kit::space::tiny);
    ende->addWidget(feldZeile(tr("Gearbeitet bis"), mitTag(m_endeFeld, m_endeTag, m_endeZeile), m_endeZeile));
    ende->addWidget(hinweisText);
    auto* summeZeile = new QHBoxLayout;
    summeZeile->setSpacing(Kit::space::small);
    auto* summenSymbol = new QLabel(m_korrektur);
    summenSymbol->setPixmap(symbolPixmap(QStringLiteral("sum"), Kit::symbolPixels(9),
                                         Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));
    summeZeile->addWidget(summenSymbol);
    summeZeile->addWidget(m_summe, 1);
    auto* korrektur = new QVBoxLayout(m_korrektur);
    korrektur->setContentsMargins(Kit::margins(9));
    korrektur->setSpacing(Kit::space::row);
    korrektur->addWidget(m_startZeile);
    korrektur->addWidget(m_endeZeile);
    korrektur->addLayout(summeZeile);

    // Fields box: task, note, billing.
    auto* felder = new LaufBox(this);
    m_notiz->setPlaceholderText(tr("woran gearbeitet?"));
    // The width follows a fixed number of characters and not the longest entry, so a long task
    // title cannot widen the panel.
    m_aufgabe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_aufgabe->setMinimumContentsLength(12);
    auto* segmente = new QHBoxLayout(m_segmente);
    segmente->setContentsMargins(0, 0, 0, 0);
    segmente->setSpacing(0);
    for (const bool wert : {true, false}) {
        auto* knopf = new QPushButton(wert ? tr("fakturierbar") : tr("intern"), m_segmente);
        knopf->setCheckable(true);
        // The ids carry the meaning: 1 is billable, 0 internal. segment() and the idClicked
        // handler rely on the same numbers, so all three places change together.
        m_segmentGruppe->addButton(knopf, wert ? 1 : 0);
        segmente->addWidget(knopf);
    }
    segmente->addStretch(1);
    // The button has no action of its own; a click opens the menu at once. abrechnungZeigen fills
    // that menu and shows either this button or the pair of segments, both of which sit in the
    // same row.
    m_abrechnung->setPopupMode(QToolButton::InstantPopup);
    m_abrechnung->setMenu(m_abrechnungMenu);
    auto* abrechnung = new QWidget(felder);
    auto* abrechnungZeile = new QHBoxLayout(abrechnung);
    abrechnungZeile->setContentsMargins(0, 0, 0, 0);
    abrechnungZeile->addWidget(m_segmente);
    abrechnungZeile->addWidget(m_abrechnung);
    abrechnungZeile->addStretch(1);
    auto* felderStapel = new QVBoxLayout(felder);
    felderStapel->setContentsMargins(Kit::margins(Kit::space::large));
    felderStapel->setSpacing(Kit::space::row);
    felderStapel->addWidget(feldZeile(tr("Aufgabe"), m_aufgabe, felder));
    // A text field takes the whole row: its placeholder is never cut beside free room.
    felderStapel->addWidget(feldZeile(tr("Notiz"), m_notiz, felder, {}));
    felderStapel->addWidget(feldZeile(tr("Abrechnung"), abrechnung, felder));

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(0, 0, 0, 0);
    stapel->setSpacing(Kit::space::card);
    stapel->addLayout(kopf);
    stapel->addWidget(m_speicherFehler);
    stapel->addLayout(info);
    stapel->addWidget(m_korrektur);
    stapel->addWidget(felder);
    stapel->addWidget(m_hinweis);

    connect(m_pause, &QToolButton::clicked, this, [this] {
        // The state is asked for at the click and not taken from the last display, since the
        // tracker can also pause by itself.
        const auto& lauf = m_u.zeit.lauf();
        if (lauf && lauf->pausiert())
            m_u.zeit.weiter(Date::now());
        else
            m_u.zeit.pause(Date::now());
    });
    connect(m_stopp, &QPushButton::clicked, this, &ZeitLaufendView::stoppen);
    connect(m_verwerfen, &QToolButton::clicked, this, &ZeitLaufendView::verwerfenFragen);
    connect(m_korrekturKnopf, &QToolButton::clicked, this, [this] {
        // The flag holds just the user's wish. korrekturZeigen combines it with what can be
        // corrected at the moment, so a box that had to vanish comes back open when a correction
        // is possible again.
        m_korrekturOffen = !m_korrekturOffen;
        laufZeigen();
    });
    // The fields edit hours and minutes only; a picked time is held inside
    // the tracker's range here, and the fields then show what the run holds.
    connect(m_startFeld, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& wann) {
        // The signal also fires when korrekturZeigen sets range and value. Without this exit each
        // refresh would be written to the run as a correction.
        if (m_zeigt)
            return;
        // One instant serves the limits, the value so far and the correction itself. Asking the
        // clock again for each call could move the range between check and use.
        const Date jetzt = Date::now();
        const auto& lauf = m_u.zeit.lauf();
        if (const auto bereich = m_u.zeit.startGrenzen(jetzt); bereich && lauf) {
            // The field's date is ignored, because it merely repeats the day shown so far.
            // amRechtenTag picks the day; when it finds none, the run stays as it is and the field
            // is told the permitted range.
            if (const auto start = amRechtenTag(wann.time(), *bereich, lauf->start(jetzt)))
                m_u.zeit.korrigiereStart(*start, jetzt);
            else
                ausserhalbMelden(m_startFeld, *bereich);
        }
        // Runs after a refused time as well: the field then returns to the start the run still
        // holds. The argument makes it overwrite even the field that has the focus.
        korrekturZeigen(true);
    });
    connect(m_endeFeld, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& wann) {
        if (m_zeigt)
            return;
        const Date jetzt = Date::now();
        const auto& lauf = m_u.zeit.lauf();
        // The check for sections has to come before back(), which is undefined on an empty vector.
        if (const auto bereich = m_u.zeit.endeGrenzen(jetzt); bereich && lauf && !lauf->abschnitte.empty()) {
            // A section still open has no end yet, so the present moment stands in as the value
            // from which the nearest day is measured.
            if (const auto ende = amRechtenTag(wann.time(), *bereich, lauf->abschnitte.back().bis.value_or(jetzt)))
                m_u.zeit.korrigiereLetztesEnde(*ende, jetzt);
            else
                ausserhalbMelden(m_endeFeld, *bereich);
        }
        korrekturZeigen(true);
    });
    // Left unchanged, a field shows again what the run holds.
    for (QDateTimeEdit* feld : {m_startFeld, m_endeFeld})
        connect(feld, &QDateTimeEdit::editingFinished, this, [this] { korrekturZeigen(true); });
    // activated reports a choice by the user and stays silent on setCurrentIndex. The selection
    // made in aufgabeWaehlen therefore does not return here as an edit.
    connect(m_aufgabe, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_aufgabe->itemData(index).toUuid();
        m_u.zeit.aendereLauf([&](ZeitLauf& lauf) {
            // The entry for an open task carries a null id, which becomes an empty optional. The
            // rest of the view tests the optional, so a stored null id would count as an assigned
            // task.
            lauf.aufgabeId = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
        });
    });
    // textEdited leaves out changes made by setText, so showing the run's note does not write it
    // back. The note reaches the run with each keystroke.
    connect(m_notiz, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_u.zeit.aendereLauf([&](ZeitLauf& lauf) { lauf.notiz = text; });
    });
    // idClicked follows clicks and not setChecked, so abrechnungZeigen can switch the pair without
    // changing the run.
    connect(m_segmentGruppe, &QButtonGroup::idClicked, this, [this](int id) {
        m_u.zeit.aendereLauf([&](ZeitLauf& lauf) { lauf.setzeFakturierbar(id == 1); });
    });

    // Elapsed texts follow every tick; lists only the stores and the run.
    const auto speicherFehlerZeigen = [this] {
        m_speicherFehler->setText(m_u.zeit.speicherFehler().value_or(QString()));
        m_speicherFehler->setVisible(m_u.zeit.speicherFehler().has_value());
    };
    // Called once by hand, because an error that arose before the panel was built sends no further
    // signal.
    speicherFehlerZeigen();
    connect(&m_u.zeit, &ZeitTracker::speicherFehlerChanged, this, speicherFehlerZeigen);
    connect(&m_u.zeit, &ZeitTracker::vergangenChanged, this, &ZeitLaufendView::uhrZeigen);
    connect(&m_u.zeit, &ZeitTracker::laufChanged, this, &ZeitLaufendView::laufZeigen);
    connect(&m_u.zeit, &ZeitTracker::autoPauseChanged, this, &ZeitLaufendView::laufZeigen);
    // Changes of projects, people or account can alter which tasks are listed and which count as
    // the user's own, so they go through aufbauen and not straight to laufZeigen.
    connect(&m_u.projekte, &ProjectStore::projectsChanged, this, &ZeitLaufendView::aufbauen);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &ZeitLaufendView::aufbauen);
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, &ZeitLaufendView::aufbauen);
    // The start's day is named relative to today ("gestern").
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &ZeitLaufendView::laufZeigen);
    // A paused run does not tick, but its pause grows.
    auto* uhr = new QTimer(this);
    uhr->setInterval(1000);
    connect(uhr, &QTimer::timeout, this, [this] {
        // A hidden panel skips the work, and a run that is not paused is left to the tracker's own
        // tick.
        if (isVisible() && m_u.zeit.lauf() && m_u.zeit.lauf()->pausiert())
            uhrZeigen();
    });
    uhr->start();
    // Has to stay last: it touches nearly all widgets, including the rows and segment buttons
    // created in the body above.
    aufbauen();
}

QWidget* ZeitLaufendView::feldZeile(const QString& titel, QWidget* inhalt, QWidget* parent, Qt::Alignment ausrichtung)
{
    auto* zeile = new QWidget(parent);
    auto* layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Kit::space::medium);
    auto* label = new QLabel(titel, zeile);
    label->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(label, Kit::Role::secondary);
    label->setFixedWidth(titelSpalte);
    layout->addWidget(label);
    // The row becomes the parent, so the content is hidden and deleted along with it, whatever
    // parent the caller gave it.
    inhalt->setParent(zeile);
    // With an alignment the content keeps its preferred size at that side of the cell; with an
    // empty one it fills the whole width, as the note field does.
    layout->addWidget(inhalt, 1, ausrichtung);
    return zeile;
}

// Not null once the constructor's loop has added both buttons; abrechnungZeigen uses the result
// without a check.
QPushButton* ZeitLaufendView::segment(bool fakturierbar) const
{
    return qobject_cast<QPushButton*>(m_segmentGruppe->button(fakturierbar ? 1 : 0));
}

// Fractions of a second are cut off. 125.9 seconds give "2:05" and 3725 seconds give "1:02:05".
// The leading number is not padded, so the text grows at ten minutes, at one hour and at ten
// hours, which uhrZeigen has to follow with the label's size.
QString ZeitLaufendView::dauerText(double sekunden)
{
    const qint64 s = qint64(sekunden);
    if (s < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Whole minutes, rounded down: 5399 seconds are one hour and 1799 seconds, shown as "1:29 h".
QString ZeitLaufendView::gearbeitetText(double sekunden)
{
    const qint64 s = qint64(sekunden);
    return QStringLiteral("%1:%2 h").arg(s / 3600).arg((s % 3600) / 60, 2, 10, QLatin1Char('0'));
}

// The pointers lead into the project's own task list and hold just as long as that list is
// unchanged. aufgabenZeigen therefore copies title and id at once.
std::vector<const ProjektAufgabe*> ZeitLaufendView::meineAufgaben(const Project* projekt,
                                                                  const std::optional<Person>& person)
{
    std::vector<const ProjektAufgabe*> liste;
    if (!projekt)
        return liste;
    for (const ProjektAufgabe& a : projekt->aufgaben) {
        // Topics, appointments and accepted tasks are not offered for booking time.
        if (a.art == ProjektAufgabe::Art::topic || a.art == ProjektAufgabe::Art::termin
            || a.status == ProjektAufgabe::Status::abgenommen)
            continue;
        liste.push_back(&a);
    }
    const auto eigen = [&](const ProjektAufgabe* a) { return person && projekt->gehoert(*a, *person); };
    // Own tasks come first, then the title decides. The stable sort leaves tasks with the same
    // title in the project's order, so the list does not jump between two refreshes. Without a
    // known person no task counts as own.
    std::stable_sort(liste.begin(), liste.end(), [&](const ProjektAufgabe* a, const ProjektAufgabe* b) {
        const bool ea = eigen(a);
        const bool eb = eigen(b);
        if (ea != eb)
            return ea;
        return a->titel < b->titel; // code order: "Z" before "a"
    });
    // Cut after sorting and not while collecting, so that in a long project the tasks of others
    // are dropped before the user's own.
    if (liste.size() > std::size_t(aufgabenMax))
        liste.resize(aufgabenMax);
    return liste;
}

// Callers must expect null even while a run exists: laufZeigen then falls back to the project name
// kept in the run.
const Project* ZeitLaufendView::laufendesProjekt() const
{
    const auto& lauf = m_u.zeit.lauf();
    return lauf ? m_u.projekt(lauf->projektId) : nullptr;
}

// The order matters: laufZeigen ends up in aufgabeWaehlen, which compares the box with m_aufgaben.
// Shown first, the box would be filled from the old list.
void ZeitLaufendView::aufbauen()
{
    const Project* projekt = laufendesProjekt();
    aufgabenZeigen(projekt);
    laufZeigen();
}

void ZeitLaufendView::aufgabenZeigen(const Project* projekt)
{
    // The first entry means no task and is present even without a project, so the box is not empty
    // and index 0 is a valid fallback.
    m_aufgaben = {{tr("noch offen"), QUuid()}};
    for (const ProjektAufgabe* a : meineAufgaben(projekt, m_u.meinePerson()))
        m_aufgaben.push_back({a->titel, a->id});
}

// The list and the choice go together: an open list is neither refilled nor moved.
void ZeitLaufendView::aufgabeWaehlen(const QUuid& id)
{
    Eingabeschutz::auffrischen(m_aufgabe, [this, id] {
        // The entries are compared before anything is cleared, since laufZeigen passes here on
        // each change of the run, while the list itself changes far less often.
        bool gleich = m_aufgabe->count() == int(m_aufgaben.size());
        // The flag in the condition also guards the index: with different counts the loop does not
        // start, so m_aufgaben is not read past its end.
        for (int i = 0; gleich && i < m_aufgabe->count(); ++i)
            gleich = m_aufgabe->itemText(i) == m_aufgaben[std::size_t(i)].first
                     && m_aufgabe->itemData(i).toUuid() == m_aufgaben[std::size_t(i)].second;
        if (!gleich) {
            m_aufgabe->clear();
            for (const auto& [titel, aufgabeId] : m_aufgaben)
                m_aufgabe->addItem(titel, aufgabeId);
        }
        // findData returns -1 for an id that is not in the list; the maximum turns that into entry
        // 0, as -1 would leave the box without a selection.
        m_aufgabe->setCurrentIndex(std::max(0, m_aufgabe->findData(id)));
    });
}

// Refreshes everything that depends on the run and leaves the task list as aufbauen last derived
// it. It also works without a run: each access is guarded and placeholders appear instead, such as
// a dash for the start.
void ZeitLaufendView::laufZeigen()
{
    const auto& lauf = m_u.zeit.lauf();
    const Project* projekt = laufendesProjekt();
    const bool pausiert = lauf && lauf->pausiert();
    m_zeigt = true;
    m_punkt->setPausiert(pausiert);
    m_pause->setIcon(symbolIcon(pausiert ? QStringLiteral("play.fill") : QStringLiteral("pause.fill")));
    m_pause->setToolTip(pausiert ? tr("Fortsetzen") : tr("Pause — die Zeit läuft nicht weiter"));
    Kit::setTextRole(m_dauer, pausiert ? Kit::Role::secondary : Kit::Role::primary);

    const auto grund = m_u.zeit.autoPause();
    // No reason means an ordinary pause. Of the automatic reasons just ruhezustand is tested, so
    // any other value is described as the program having been closed; a new reason needs its own
    // branch here.
    const QString pausenText = !grund                                 ? tr("pausiert")
        : *grund == ZeitTracker::AutoPause::ruhezustand ? tr("pausiert (Ruhezustand)")
                                                                       : tr("pausiert (App war zu)");
    m_pausenBadge->setTeile({{.text = pausenText, .style = Kit::Text::caption, .bold = true, .role = Kit::Role::orange}});
    m_pausenBadge->setVisible(pausiert);
    // The project's present name comes first, so a renamed project shows at once. The name stored
    // in the run serves when the project cannot be found.
    m_projekt->setVoll(projekt ? projekt->name : lauf ? lauf->projektName : QString());
    const Date jetzt = Date::now();
    QString seit = QStringLiteral("—");
    if (lauf) {
        const Date beginn = lauf->start(jetzt);
        const QDateTime hier = jetzt.toDateTime().toLocalTime();
        // A start today needs the time alone. For a run begun before midnight the time alone would
        // mislead, so the day is named as well.
        seit = startTagText(beginn, hier).isEmpty() ? DateText().shortTime(beginn)
                                                    : DateText().humanizedInSentence(beginn, hier);
    }
    m_seit->setText(tr("· seit ") + seit);

    aufgabeWaehlen(lauf && lauf->aufgabeId ? *lauf->aufgabeId : QUuid());
    Eingabeschutz::zeige(m_notiz, lauf ? lauf->notiz : QString());
    abrechnungZeigen(projekt);
    hinweisZeigen(projekt);
    // Released before korrekturZeigen, which sets and clears the flag itself. Called inside the
    // guarded part, it would end the guard early for whatever followed.
    m_zeigt = false;
    korrekturZeigen();
    uhrZeigen();
}

void ZeitLaufendView::abrechnungZeigen(const Project* projekt)
{
    const auto& lauf = m_u.zeit.lauf();
    // The project decides which editor appears: with billing types of its own choice the menu
    // button, with an empty list, or without a project, the pair billable and internal.
    const auto arten = projekt ? projekt->abrechnungsarten(m_u.personen.abrechnungsarten()) : std::vector<Abrechnungsart>{};
    const bool fakturierbar = lauf ? lauf->fakturierbar : true;
    m_segmente->setVisible(arten.empty());
    m_abrechnung->setVisible(!arten.empty());
    // The pair is one editor: while the user is on either button, neither is switched.
    QPushButton* anderes = segment(!fakturierbar);
    // The group is exclusive, so checking one button releases the other and no second call is
    // needed.
    Eingabeschutz::auffrischen(anderes->hasFocus() ? anderes : segment(fakturierbar),
                               [an = segment(fakturierbar)] { an->setChecked(true); });
    // The plain word is the fallback. A type set in the run replaces it and is looked up in the
    // whole store, not in arten, so that a type the project does not offer still shows its name.
    QString name = fakturierbar ? tr("fakturierbar") : tr("intern");
    if (lauf && lauf->abrechnungsartId)
        for (const Abrechnungsart& a : m_u.personen.abrechnungsarten())
            if (a.id == *lauf->abrechnungsartId) {
                name = a.anzeigeName();
                break;
            }
    m_abrechnung->setText(Kit::woertlich(name));
    // Rebuilt in full each time, because both the types on offer and the one carrying the check
    // mark may have changed.
    m_abrechnungMenu->clear();
    for (const Abrechnungsart& art : arten) {
        // An empty optional compares unequal to any id, so a run without a type gets no check mark
        // and each entry shows whether it is billable.
        const QString icon = lauf && lauf->abrechnungsartId == art.id ? QStringLiteral("checkmark")
            : art.fakturierbar                                      ? QStringLiteral("eurosign")
                                                                    : QStringLiteral("lock");
        // The type is captured by value: arten is local and gone by the time the entry is clicked.
        connect(ZeitSymbol::eintrag(m_abrechnungMenu, icon, Kit::woertlich(art.anzeigeName())), &QAction::triggered, this, [this, art] {
            m_u.zeit.aendereLauf([&](ZeitLauf& l) { l.waehleAbrechnungsart(art); });
        });
    }
}

void ZeitLaufendView::hinweisZeigen(const Project* projekt)
{
    const auto& lauf = m_u.zeit.lauf();
    // Time with a task does not go to the inbox, so the hint is hidden then. Its text is still set
    // below and is right when the hint appears again.
    m_hinweis->setVisible(lauf && !lauf->aufgabeId);
    // Without a project there is nothing to add up, and zero leads to the quiet general text.
    const double offen = projekt ? Zeitbuchung::offeneStunden(*projekt) : 0.0;
    if (offen > 0)
        m_hinweis->setzen(QStringLiteral("tray.full"),
                          tr("Im Eingang dieses Projekts warten bereits ") + ZahlText::stunden(offen)
                              + tr(" h ohne Aufgabe — sie zählen noch nicht in die Planung."),
                          true);
    else
        m_hinweis->setzen(QStringLiteral("tray"),
                          tr("Ohne Aufgabe wartet die Zeit im Eingang des Projekts und zählt noch nicht in die Planung."),
                          false);
}

// Start and end have separate limits, and a missing limit means that this value cannot be
// corrected now. With neither, button and box both disappear. The time fields pass true after an
// edit; other refreshes spare a field in use.
void ZeitLaufendView::korrekturZeigen(bool auchBearbeitet)
{
    const Date jetzt = Date::now();
    const auto start = m_u.zeit.startGrenzen(jetzt);
    const auto ende = m_u.zeit.endeGrenzen(jetzt);
    const bool korrigierbar = start || ende;
    m_korrekturKnopf->setVisible(korrigierbar);
    m_korrekturKnopf->setIcon(symbolIcon(m_korrekturOffen ? QStringLiteral("chevron.up") : QStringLiteral("pencil")));
    m_korrektur->setVisible(korrigierbar && m_korrekturOffen);
    m_startZeile->setVisible(start.has_value());
    m_endeZeile->setVisible(ende.has_value());
    const auto& lauf = m_u.zeit.lauf();
    // Covers both fields, since setting a range can change a value and raise dateTimeChanged just
    // as setting the value does.
    m_zeigt = true;
    if (start) {
        const Date beginn = lauf ? lauf->start(jetzt) : jetzt;
        uhrzeitZeigen(m_startFeld, *start, beginn, auchBearbeitet);
        tagZeigen(m_startTag, beginn, jetzt);
    }
    if (ende) {
        // The order of the tests matters, as back() may be asked only once a section is known to
        // exist. While the last section has no end, the present moment is shown as its end.
        const bool offen = !lauf || lauf->abschnitte.empty() || !lauf->abschnitte.back().bis;
        const Date bis = offen ? jetzt : *lauf->abschnitte.back().bis;
        uhrzeitZeigen(m_endeFeld, *ende, bis, auchBearbeitet);
        tagZeigen(m_endeTag, bis, jetzt);
    }
    m_zeigt = false;
}

void ZeitLaufendView::uhrZeigen()
{
    const double vergangen = m_u.zeit.vergangen();
    const QString dauer = dauerText(vergangen);
    QFont schrift = m_dauer->font();
    // The same limit as in dauerText: from one hour on the text has three groups and gets the
    // smaller size to fit.
    schrift.setPixelSize(vergangen < 3600 ? 34 : 27);
    // The clock's font is monospaced: its size changes only with the font or
    // the number of characters. Held at that size, a new time repaints the
    // clock and asks its window for no new layout.
    const bool neueGroesse = schrift != m_dauer->font() || dauer.size() != m_dauer->text().size();
    if (schrift != m_dauer->font())
        m_dauer->setFont(schrift);
    // The text must be set before the block below, because sizeHint there measures the text the
    // label holds at that moment.
    m_dauer->setText(dauer);
    if (neueGroesse) {
        // Wide enough for every time of as many characters, should the
        // font's digits differ in width after all.
        const QFontMetrics masse(schrift);
        int breitest = 0;
        for (char ziffer = '0'; ziffer <= '9'; ++ziffer) {
            QString muster = dauer;
            // Each digit is replaced and the colons stay: "12:47" is measured as "00:00", "11:11"
            // and so on up to "99:99".
            for (QChar& c : muster)
                if (c.isDigit())
                    c = QLatin1Char(ziffer);
            breitest = std::max(breitest, masse.horizontalAdvance(muster));
        }
        // The hint fits the present text, and the difference to the widest pattern is added. If
        // the present text measures 66 pixels and the widest pattern 70, the label becomes 4
        // pixels wider.
        m_dauer->setFixedSize(m_dauer->sizeHint() + QSize(breitest - masse.horizontalAdvance(dauer), 0));
    }
    m_summe->setText(tr("ergibt ") + gearbeitetText(vergangen) + tr(" gearbeitet"));
    // Seconds become whole minutes, rounded down: 59 seconds give 0 and hide the text, 125 seconds
    // give 2. The present moment is passed in, so the number grows during a pause.
    const qint64 minuten = qint64(m_u.zeit.pausenDauer(Date::now()) / 60);
    m_pausenMinuten->setVisible(minuten >= 1);
    m_pausenMinuten->setText(tr("· ") + QString::number(minuten) + tr(" min Pause"));
}

// Hours that could not be booked take precedence over the tracker's own message, since the user
// would otherwise not learn of the loss.
QString ZeitLaufendView::abschlussMeldung(const ZeitTracker::Abschluss& abschluss)
{
    if (!abschluss.ungebucht)
        return abschluss.meldung;
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, a project name containing "%2" would swallow the hours.
    return tr("Das Projekt „%1“ gibt es nicht mehr — %2 h wurden nicht gebucht.")
        .arg(isoliert(abschluss.ungebucht->projektName), ZahlText::stunden(abschluss.ungebucht->stunden));
}

void ZeitLaufendView::stoppen()
{
    // The tracker stops and books in one call, and its result is turned into text right away. An
    // empty text means there is nothing to tell, and no signal is sent.
    const QString text = abschlussMeldung(m_u.zeit.stoppeUndBuche(Date::now(), m_u.meinePersonId()));
    if (!text.isEmpty())
        Q_EMIT meldung(text);
}

void ZeitLaufendView::verwerfenFragen()
{
    const auto antwort = ModalQuestion::ask(this, {.title = tr("Aufnahme verwerfen?"),
                                                   .text = tr("Die bisher erfasste Zeit wird nicht gebucht."),
                                                   .confirmText = tr("Verwerfen"),
                                                   .destructive = true});
    // Only the explicit confirmation discards; any other answer leaves the run untouched.
    if (antwort == ModalQuestion::Answer::confirm)
        m_u.zeit.verwerfen();
}

} // namespace kx
