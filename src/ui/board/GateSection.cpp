/*
 * Builds the card of one stage gate and keeps it in step with the project. The constructor makes
 * the widgets once. folgen() then looks the gate up by its id and writes its values into them: the
 * header first, then, if the card is unfolded, purpose, criteria, budget and entries. User input
 * goes the other way, through the callbacks in BoardAktionen, which get the gate id or the card's
 * key, and the click and edit handlers leave the widgets as they are until the next folgen(). The
 * release flag copied during the header refresh also decides the default fold state and the tint
 * of the background, which is painted from a small cached picture.
 */
#include "ui/board/GateSection.h"

#include "base/Clock.h"
#include "planning/Board.h"
#include "ui/board/EintragListe.h"
#include "ui/board/EintragModell.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kx {

namespace {

// With wrapping off the text stays on one line, as the header and budget rows need. The label
// starts empty and gets its text from the caller or from a later refresh.
QLabel* gateText(Kit::Text stil, Kit::Role rolle)
{
    auto* l = Kit::textLabel(QString(), stil, nullptr);
    l->setWordWrap(false);
    Kit::setTextRole(l, rolle);
    return l;
}

// Setting a picture updates and relays out its widget even when it is the
// same one; the cached symbols keep their key, so an unchanged one is skipped.
bool neuesBild(QWidget* w, const QPixmap& bild)
{
    // The key of the last picture is kept as a dynamic property on the widget itself. On the first
    // call that property is unset and so differs from any key, which lets the first picture
    // through. The key is stored before the picture is set, so a caller that gets true has to set
    // it.
    const QVariant schluessel = bild.cacheKey();
    if (w->property("kx-bild") == schluessel)
        return false;
    w->setProperty("kx-bild", schluessel);
    return true;
}

void iconSetzen(QAbstractButton* knopf, const QPixmap& bild)
{
    if (neuesBild(knopf, bild))
        knopf->setIcon(QIcon(bild));
}

// Colour and pixel ratio are read from the widget at the time of the call, so a changed palette or
// screen shows up with the next refresh that asks for the picture.
QPixmap getoentesBild(const QString& symbol, Kit::Role rolle, const QWidget* w, int groesse = 16)
{
    return symbolPixmap(symbol, groesse, Kit::colour(rolle, w->palette()), w->devicePixelRatioF());
}

// A missing value and keinBudget both give the neutral secondary colour. The switch has no
// default, so a compiler can warn when a new enumerator is not handled; the last return covers
// values outside the enumeration.
Kit::Role ampelRolle(const std::optional<Budget::Ampel>& ampel)
{
    if (!ampel)
        return Kit::Role::secondary;
    switch (*ampel) {
    case Budget::Ampel::keinBudget: return Kit::Role::secondary;
    case Budget::Ampel::imRahmen: return Kit::Role::green;
    case Budget::Ampel::eng: return Kit::Role::orange;
    case Budget::Ampel::ueberzogen: return Kit::Role::red;
    }
    return Kit::Role::secondary;
}

} // namespace

// The labels and fields hold no gate data after construction; folgen() has to run before the card
// shows anything useful. Id and callbacks are initialised first because key() and the list fetched
// in the body depend on them.
GateSection::GateSection(const QUuid& gateId, const BoardAktionen& aktionen, QWidget* parent)
    : QFrame(parent)
    , m_gateId(gateId)
    , m_aktionen(aktionen)
{
    setObjectName(QStringLiteral("gateKarte"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::medium);
    baueKopf(stapel);

    // Everything below the header sits in this one widget, so folding the card is a single change
    // of visibility.
    m_aufgeklappt = new QWidget;
    auto* inhalt = new QVBoxLayout(m_aufgeklappt);
    inhalt->setContentsMargins({});
    inhalt->setSpacing(Kit::space::medium);
    m_zweck = Kit::textLabel(QString(), Kit::Text::caption, nullptr);
    Kit::setTextRole(m_zweck, Kit::Role::secondary);
    inhalt->addWidget(m_zweck);
    m_kriterien = new QWidget;
    auto* kriterienStapel = new QVBoxLayout(m_kriterien);
    kriterienStapel->setContentsMargins({});
    kriterienStapel->setSpacing(Kit::space::tiny);
    auto* kriterienTitel = Kit::textLabel(tr("Freigabe-Kriterien"), Kit::Text::caption2, nullptr);
    kriterienTitel->setFont(Kit::bold(kriterienTitel->font()));
    Kit::setTextRole(kriterienTitel, Kit::Role::secondary);
    kriterienStapel->addWidget(kriterienTitel);
    // Criteria have no identity of their own: a line is kept by its place and takes the text now there.
    m_kriterienZeilen = new ZeilenListe(
        [this](const QString& stelle) {
            auto* l = Kit::textLabel(kriteriumText(stelle), Kit::Text::caption, nullptr);
            Kit::setTextRole(l, Kit::Role::secondary);
            return l;
        },
        [this](QWidget* zeile, const QString& stelle) {
            // The cast relies on the builder above, which makes each row as a label.
            auto* l = static_cast<QLabel*>(zeile);
            if (const QString text = kriteriumText(stelle); l->text() != text)
                l->setText(text);
        });
    m_kriterienZeilen->setAlleBauen();
    m_kriterienZeilen->setAbstand(Kit::space::tiny);
    kriterienStapel->addWidget(m_kriterienZeilen);
    inhalt->addWidget(m_kriterien);
    inhalt->addWidget(baueBudget());
    // The list is requested under the card's key. Adding it to this layout places it in the
    // foldable part, between the budget line and the add button.
    m_liste = m_aktionen.liste(key());
    inhalt->addWidget(m_liste);
    inhalt->addWidget(baueHinzufuegen());
    stapel->addWidget(m_aufgeklappt);
}

// One key serves the list, the card's fold state and, with "done-" in front, the fold state of the
// done entries. Upper case applies to the id alone: an id starting with 3f2a gives "gate-3F2A…".
// Toggling and asking have to use the same spelling to meet on one state.
QString GateSection::key() const
{
    return QStringLiteral("gate-") + m_gateId.toString(QUuid::WithoutBraces).toUpper();
}

void GateSection::baueKopf(QVBoxLayout* stapel)
{
    auto* kopf = m_kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    m_chevron = new QToolButton;
    m_chevron->setAutoRaise(true);
    m_chevron->setFixedWidth(Kit::space::section + 4);
    m_chevron->setAccessibleName(tr("Auf- oder zuklappen"));
    // The second argument is the default state: unfolded while the gate is not released. It has to
    // agree with the default folgen() hands to offen(), or a click on a card nobody has folded yet
    // would start from the wrong state.
    connect(m_chevron, &QToolButton::clicked, this, [this] { m_aktionen.umschalten(key(), !m_freigegeben); });
    m_freigabe = new QToolButton;
    m_freigabe->setObjectName(QStringLiteral("gateFreigabe"));
    m_freigabe->setAutoRaise(true);
    m_freigabe->setIconSize(QSize(18, 18));
    m_freigabe->setAccessibleName(tr("Gate-Freigabe"));
    // The click changes the project alone. Picture and tooltip follow when kopfFolgen() reads the
    // new release flag.
    connect(m_freigabe, &QToolButton::clicked, this,
            [this, id = m_gateId] { m_aktionen.aendern([&](Project& p) { Board::gateUmschalten(p, id); }); });
    m_code = gateText(Kit::Text::caption2, Kit::Role::purple);
    m_code->setFont(Kit::monospaced(Kit::font(Kit::Text::caption2)));
    m_name = new GekuerztesFeld;
    m_name->setObjectName(QStringLiteral("gateName"));
    m_name->setPlaceholderText(tr("Gate-Name"));
    m_name->setFrame(false);
    // A transparent base and no frame let the tint of the card show through, so the name reads as
    // a heading although it can be edited.
    QPalette klar = m_name->palette();
    klar.setColor(QPalette::Base, Qt::transparent);
    m_name->setPalette(klar);
    m_name->setFont(Kit::font(Kit::Text::headline));
    m_name->setAccessibleName(tr("Gate-Name"));
    // textEdited is emitted for input by the user and not for setText(), so a name shown by the
    // program is not written back as an edit. Each keystroke goes into the project.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { setzen([&](ProjektGate& g) { g.name = t; }); });
    m_zaehler = gateText(Kit::Text::caption, Kit::Role::secondary);
    m_datumSetzen = new QToolButton;
    m_datumSetzen->setObjectName(QStringLiteral("zieldatumSetzen"));
    m_datumSetzen->setAutoRaise(true);
    m_datumSetzen->setAccessibleName(tr("Zieldatum setzen"));
    m_datumSetzen->setToolTip(tr("Zieldatum setzen"));
    // Stores the present moment as target date. The next header refresh then hides this button and
    // shows the date field in its place.
    connect(m_datumSetzen, &QToolButton::clicked, this,
            [this] { setzen([](ProjektGate& g) { g.zieldatum = Date::now(); }); });
    m_datum = new DatumFeld(Uebernahme::ganz);
    m_datum->setObjectName(QStringLiteral("zieldatum"));
    m_datum->setCalendarPopup(true);
    m_datum->setAccessibleName(tr("Zieldatum"));
    // The field edits the day alone while the stored value also has a time, so the time is carried
    // over: 3 May 14:30 with 10 May picked becomes 10 May 14:30. Without a stored date the current
    // time is used.
    connect(m_datum, &QDateEdit::dateChanged, this, [this](const QDate& tag) {
        setzen([&](ProjektGate& g) {
            const QTime zeit = g.zieldatum ? g.zieldatum->toDateTime().time() : Clock::now().time();
            g.zieldatum = Date::fromDateTime(QDateTime(tag, zeit));
        });
    });
    kopf->addWidget(m_chevron);
    kopf->addWidget(m_freigabe);
    kopf->addWidget(m_code);
    kopf->addWidget(m_name, 1);
    kopf->addSpacing(Kit::space::small);
    kopf->addWidget(m_zaehler);
    kopf->addWidget(m_datumSetzen);
    kopf->addWidget(m_datum);
    // Made once: a rename only changes what its question names.
    m_loeschen = new LoeschKnopf(QString(), tr("Zugeordnete Aufgaben bleiben, verlieren aber ihr Gate."),
                                 [a = m_aktionen.aendern, id = m_gateId] { a([&](Project& p) { Board::gateEntfernen(p, id); }); });
    m_loeschen->setObjectName(QStringLiteral("gateLoeschen"));
    kopf->addWidget(m_loeschen);
    stapel->addLayout(kopf);
    // Second header line, empty at first apart from a stretch that pushes later widgets to the
    // right. It starts hidden, which matches m_kopfZweizeilig being false.
    m_kopfUnten = new QWidget;
    auto* unten = new QHBoxLayout(m_kopfUnten);
    unten->setContentsMargins({});
    unten->setSpacing(Kit::space::medium);
    unten->addStretch(1);
    m_kopfUnten->hide();
    stapel->addWidget(m_kopfUnten);
}

void GateSection::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    kopfAnordnen();
}

// Switches between one and two header lines by the card's width: 439 gives two lines, 440 gives
// one. Resizing calls this often, so it returns early unless the threshold was crossed, and the
// widgets are not moved on every step.
void GateSection::kopfAnordnen()
{
    constexpr int zweizeiligUnter = 440;
    const bool zweizeilig = width() < zweizeiligUnter;
    if (zweizeilig == m_kopfZweizeilig)
        return;
    m_kopfZweizeilig = zweizeilig;
    auto* unten = static_cast<QBoxLayout*>(m_kopfUnten->layout());
    QBoxLayout* von = zweizeilig ? m_kopf : unten;
    QBoxLayout* ziel = zweizeilig ? unten : m_kopf;
    // addWidget() appends, so this list has to name the widgets in the order they stand in the
    // header, and they have to be the last ones there. A widget added to the header behind them
    // would end up in front of them after a change to two lines and back.
    for (QWidget* w : std::initializer_list<QWidget*>{m_zaehler, m_datumSetzen, m_datum, m_loeschen}) {
        von->removeWidget(w);
        ziel->addWidget(w);
    }
    m_kopfUnten->setVisible(zweizeilig);
}

QWidget* GateSection::baueBudget()
{
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::row);
    m_budgetIcon = new QLabel;
    auto* titel = gateText(Kit::Text::caption, Kit::Role::secondary);
    titel->setText(tr("Budget"));
    m_budget = new ZahlFeld(1, tr("PT"));
    m_budget->setObjectName(QStringLiteral("gateBudget"));
    m_budget->setFixedWidth(56);
    m_budget->setAccessibleName(tr("Budget"));
    m_budget->setEinheiten({m_budget->placeholderText()});
    // The value is optional: an empty one removes the budget from the gate, which is different
    // from a budget of 0.
    connect(m_budget, &ZahlFeld::festgelegt, this,
            [this](const std::optional<double>& wert) { setzen([&](ProjektGate& g) { g.budgetPT = wert; }); });
    auto* pt = gateText(Kit::Text::caption2, Kit::Role::secondary);
    pt->setText(tr("PT"));
    m_plan = gateText(Kit::Text::caption, Kit::Role::secondary);
    m_plan->setObjectName(QStringLiteral("budgetPlan"));
    m_euro = gateText(Kit::Text::caption, Kit::Role::secondary);
    m_euro->setObjectName(QStringLiteral("budgetEuro"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_budgetIcon, titel, m_budget, pt, m_plan, m_euro})
        reihe->addWidget(w);
    reihe->addStretch(1);
    return zeile;
}

QWidget* GateSection::baueHinzufuegen()
{
    auto* chip = new AktionsChip(tr("Hinzufügen"), QStringLiteral("plus.circle"), Kit::Role::accent, true);
    chip->setObjectName(QStringLiteral("gateHinzufuegen"));
    auto* menu = new QMenu(chip);
    // The entries are made anew at each opening. clear() deletes the actions the menu owns, and
    // their connections with them; without it every opening would add another four.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        menu->clear();
        using Art = ProjektAufgabe::Art;
        const std::array eintraege{std::tuple{tr("Aufgabe"), QStringLiteral("checklist"), Art::task},
                                   std::tuple{tr("Termin"), QStringLiteral("calendar"), Art::termin},
                                   std::tuple{tr("Milestone"), QStringLiteral("flag.checkered"), Art::milestone},
                                   std::tuple{tr("Topic"), QStringLiteral("circle.dashed"), Art::topic}};
        // The kind is captured by value because the array is gone by the time an action is
        // triggered. The new entry is requested for this card's gate.
        for (const auto& [text, symbol, art] : eintraege)
            connect(menu->addAction(symbolIcon(symbol), text), &QAction::triggered, this,
                    [this, art] { m_aktionen.hinzufuegen(art, m_gateId); });
    });
    chip->setMenu(menu);
    auto* zeile = new QWidget;
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins({});
    reihe->addWidget(chip);
    reihe->addStretch(1);
    return zeile;
}

// Edits of name, target date and budget pass through here. Their functions capture local values by
// reference, so the change has to be run before the call returns; storing it for later would leave
// dangling references.
void GateSection::setzen(const std::function<void(ProjektGate&)>& aenderung)
{
    m_aktionen.gate(m_gateId, aenderung);
}

// Refreshes the card from a newer project record. A gate no longer found there leaves the card as
// it was. The header is refreshed in both fold states, as it stays visible; purpose, criteria and
// budget of a folded card keep their old values until a call finds it open.
void GateSection::folgen(const Project& projekt, const std::vector<Person>& personen, const Board::Eintraege& eintraege)
{
    const auto g = std::ranges::find(projekt.gates, m_gateId, &ProjektGate::id);
    if (g == projekt.gates.end())
        return;
    kopfFolgen(projekt, *g, eintraege);
    const bool offen = m_aktionen.offen(key(), !g->freigegeben);
    iconSetzen(m_chevron, getoentesBild(offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                        Kit::Role::secondary, this, 10));
    m_aufgeklappt->setVisible(offen);
    if (!offen) {
        // A folded list holds no rows, so it keeps no pointer into an old record.
        m_liste->setzen({}, false);
        return;
    }
    m_zweck->setText(g->zweck);
    // An empty purpose is hidden, so the column spends no line or spacing on it. The criteria
    // block below is treated the same way, title included.
    m_zweck->setVisible(!g->zweck.isEmpty());
    kriterienFolgen(g->kriterien);
    m_kriterien->setVisible(!g->kriterien.empty());
    budgetFolgen(projekt, *g, personen, eintraege);
    // The done entries have a fold state of their own and are folded by default.
    m_liste->setzen(eintraege, m_aktionen.offen(QStringLiteral("done-") + key(), false));
}

void GateSection::kriterienFolgen(const std::vector<QString>& kriterien)
{
    // The texts have to be stored before the rows are set, because building and refreshing a row
    // reads them through kriteriumText(). Three criteria give the keys "0", "1" and "2"; with the
    // first one deleted, "0" and "1" remain and take the texts that moved up.
    m_kriterienTexte = kriterien;
    std::vector<QString> stellen;
    for (std::size_t i = 0; i < kriterien.size(); ++i)
        stellen.push_back(QString::number(i));
    m_kriterienZeilen->setZeilen(std::move(stellen));
}

// Turns a row key back into an index: "1" gives the second criterion with a tick in front. An
// index past the end gives an empty text instead of reading outside the vector.
QString GateSection::kriteriumText(const QString& stelle) const
{
    const auto i = std::size_t(stelle.toULongLong());
    return i < m_kriterienTexte.size() ? QStringLiteral("✓ ") + m_kriterienTexte[i] : QString();
}

void GateSection::umhaengen(const Board::Eintraege& eintraege)
{
    m_liste->modell().umhaengen(eintraege);
}

void GateSection::kopfFolgen(const Project& projekt, const ProjektGate& gate, const Board::Eintraege& eintraege)
{
    // Kept as a member because the chevron's click handler and the background picture need the
    // flag outside a refresh.
    m_freigegeben = gate.freigegeben;
    iconSetzen(m_freigabe, gate.freigegeben ? getoentesBild(QStringLiteral("checkmark.seal.fill"), Kit::Role::green, this, 18)
                                            : getoentesBild(QStringLiteral("seal"), Kit::Role::purple, this, 18));
    // This right governs release and deletion. Name, target date and budget are not locked by it
    // here.
    const bool darf = projekt.darfStrukturAendern();
    m_freigabe->setEnabled(darf);
    m_freigabe->setToolTip(!darf ? tr("Gate-Freigabe nur für Projekt-Admins")
                                 : gate.freigegeben ? tr("Gate freigegeben") : tr("Gate offen"));
    // Numbers start at 1; anything lower means the gate has no code to show yet. Short code "ABC"
    // and number 2 give "ABC-G2".
    m_code->setText(gate.nummer >= 1 ? QStringLiteral("%1-G%2").arg(projekt.kuerzel).arg(gate.nummer) : QString());
    m_code->setVisible(gate.nummer >= 1);
    Eingabeschutz::zeige(m_name, gate.name);
    m_zaehler->setText(Board::zaehler(eintraege));
    iconSetzen(m_datumSetzen, getoentesBild(QStringLiteral("calendar.badge.plus"), Kit::Role::accent, this));
    // Exactly one of the two is meant to show: the button without a target date, the field with
    // one. The hidden field is not given a new day.
    m_datumSetzen->setVisible(!gate.zieldatum);
    m_datum->setVisible(bool(gate.zieldatum));
    if (gate.zieldatum)
        m_datum->zeigen(gate.zieldatum->toDateTime().date());
    m_loeschen->setWas(gate.name);
    // Removing a gate is a structure decision like its release.
    m_loeschen->setEnabled(darf);
    m_loeschen->setToolTip(darf ? tr("Gate löschen — zugeordnete Aufgaben bleiben, verlieren aber ihr Gate")
                                : tr("Gate löschen nur für Projekt-Admins"));
}

// The state worked out for the budget colours both the icon and the plan text. The input field
// shows the gate's own budget, and the euro label disappears when there is no amount.
void GateSection::budgetFolgen(const Project& projekt, const ProjektGate& gate, const std::vector<Person>& personen,
                             const Board::Eintraege& eintraege)
{
    const Board::BudgetZeile z = Board::budgetZeile(Budget::gate(gate, projekt, personen, eintraege));
    const Kit::Role rolle = ampelRolle(z.ampel);
    const QPixmap icon = getoentesBild(z.icon, rolle, this, 12);
    if (neuesBild(m_budgetIcon, icon))
        m_budgetIcon->setPixmap(icon);
    m_budget->setWert(gate.budgetPT);
    m_plan->setText(z.planText);
    Kit::setTextRole(m_plan, rolle);
    m_euro->setText(z.euro.value_or(QString()));
    m_euro->setVisible(bool(z.euro));
}

// Returns the cached background and redraws it when the purple, the release flag or the pixel
// ratio has changed. It also sets m_grundFuellung, so paintEvent() has to call it before using
// that colour. The cache members are mutable because painting is logically const.
const QPixmap& GateSection::grundBild() const
{
    const QColor lila = Kit::colour(Kit::Role::purple, palette());
    const qreal dpr = devicePixelRatioF();
    if (!m_grund.isNull() && m_grundLila == lila && m_grundFrei == m_freigegeben && m_grund.devicePixelRatio() == dpr)
        return m_grund;
    // Two borders and one pixel between them: 2 * 14 + 1 = 29. The middle column and row are the
    // strips paintEvent() stretches. At a pixel ratio of 2 the picture has 58 x 58 device pixels.
    const int seite = 2 * grundRand + 1;
    QPixmap bild(QSize(seite, seite) * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath form;
    // The inset of half a pixel keeps the outline, one pixel wide and centred on the path, inside
    // the picture instead of having its outer half cut off.
    form.addRoundedRect(QRectF(0, 0, seite, seite).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::card, Kit::radius::card);
    // A released gate gets the fainter tint.
    m_grundFuellung = Kit::withAlpha(lila, m_freigegeben ? 0.04 : 0.07);
    painter.fillPath(form, m_grundFuellung);
    painter.strokePath(form, QPen(Kit::withAlpha(lila, 0.25), 1));
    m_grund = bild;
    m_grundLila = lila;
    m_grundFrei = m_freigegeben;
    return m_grund;
}

void GateSection::paintEvent(QPaintEvent*)
{
    // A card is as tall as its entries: filling a rounded path that tall cost
    // more than the rows on it, so the corners and edges come from a small
    // picture, the edges stretched, and the middle is a plain fill.
    QPainter painter(this);
    const QPixmap& bild = grundBild();
    const qreal d = bild.devicePixelRatio();
    const int r = grundRand;
    const int w = width();
    const int h = height();
    // Target values are widget coordinates. Source values are logical coordinates in the picture
    // and are multiplied by the ratio, since drawPixmap() takes its source rectangle in device
    // pixels. Empty pieces are skipped.
    const auto teil = [&](int x, int y, int breite, int hoehe, int sx, int sy, int sb, int sh) {
        if (breite > 0 && hoehe > 0)
            painter.drawPixmap(QRectF(x, y, breite, hoehe), bild, QRectF(sx * d, sy * d, sb * d, sh * d));
    };
    // Four corners, then four edges. On a card of 300 x 500 the top edge is 300 - 28 = 272 wide
    // and comes from the single column 14; the right corners start at column 15. Corners keep
    // their size, so the rounding is not distorted.
    teil(0, 0, r, r, 0, 0, r, r);
    teil(w - r, 0, r, r, r + 1, 0, r, r);
    teil(0, h - r, r, r, 0, r + 1, r, r);
    teil(w - r, h - r, r, r, r + 1, r + 1, r, r);
    teil(r, 0, w - 2 * r, r, r, 0, 1, r);
    teil(r, h - r, w - 2 * r, r, r, r + 1, 1, r);
    teil(0, r, r, h - 2 * r, 0, r, r, 1);
    teil(w - r, r, r, h - 2 * r, r + 1, r, r, 1);
    if (w > 2 * r && h > 2 * r)
        painter.fillRect(QRect(r, r, w - 2 * r, h - 2 * r), m_grundFuellung);
}

} // namespace kx
