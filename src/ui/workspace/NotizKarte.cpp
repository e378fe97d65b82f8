/*
 * Builds a card for one note from a single set of values and turns each click into a signal,
 * leaving the work to whoever listens. The constructor and setDaten store the values in m_daten,
 * then aufbauen throws the old content away and creates a new m_inhalt, on which the row builders
 * place their widgets. These builders read m_daten and use m_inhalt as parent, so both have to be
 * in place before they run. While the user is in the correction field, setDaten puts the rebuild
 * off, and for that time the widgets may lag behind m_daten. m_korrektur and m_fassungSichern are
 * set only when the current content includes a correction box.
 */
#include "ui/workspace/NotizKarte.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/SymbolIcon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

bool istEntwurf(const Notiz& n)
{
    return n.zustand == Notiz::Zustand::entwurf;
}

bool istAbgelegt(const Notiz& n)
{
    return n.zustand == Notiz::Zustand::abgelegt;
}

QString zustandSymbol(Notiz::Zustand zustand)
{
    // The switch has no default label, so a compiler that warns about unhandled enum values can
    // point out a state added later. Until it gets a case, such a state would show the archive
    // symbol returned below.
    switch (zustand) {
    case Notiz::Zustand::entwurf:
        return QStringLiteral("pencil.line");
    case Notiz::Zustand::offen:
        return QStringLiteral("tray");
    case Notiz::Zustand::ausgewertet:
        return QStringLiteral("checkmark.circle");
    case Notiz::Zustand::abgelegt:
        break;
    }
    return QStringLiteral("archivebox");
}

QPushButton* knopf(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* b = new QPushButton(symbolIcon(symbol), text, parent);
    // Inside a QDialog push buttons are auto-default, and Enter pressed in another field could
    // then click one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* kleineZeile(const QString& text, QWidget* parent)
{
    auto* l = Kit::textLabel(text, Kit::Text::caption2, parent);
    // The role set here is only a starting value: aufbauen overrides it with red for the
    // memory-only line.
    Kit::setTextRole(l, Kit::Role::tertiary);
    return l;
}

// Lines of the text shown: drafts get more room than released notes.
int zeilen(const Notiz& n)
{
    return istEntwurf(n) ? 10 : 4;
}

// Counts line breaks, not the lines a narrow card wraps to, so one long paragraph passes uncut.
// With a limit of 4, a text of six lines keeps the first four and gets the ellipsis after the
// fourth. Empty parts count too: four lines with a line break at the end split into five parts, so
// they also get the ellipsis.
QString gekuerzt(const QString& text, int maxZeilen)
{
    const QStringList teile = text.split(u'\n');
    if (teile.size() <= maxZeilen)
        return text;
    return QStringList(teile.mid(0, maxZeilen)).join(u'\n') + QStringLiteral(" …");
}

} // namespace

NotizKarte::NotizKarte(Daten daten, const std::optional<QString>& korrektur, bool korrekturOffen, QWidget* parent)
    : QFrame(parent)
    , m_daten(std::move(daten))
{
    // Maximum makes the size hint the upper limit for the height, so spare room in a list does not
    // stretch the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // aufbauen adds the content through layout(), so this layout must exist before the call below.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::card));
    aufbauen(korrektur, korrekturOffen);
}

QString NotizKarte::herkunftSymbol(Notiz::Herkunft herkunft)
{
    switch (herkunft) {
    case Notiz::Herkunft::chat:
        return QStringLiteral("bubble.left.and.bubble.right");
    case Notiz::Herkunft::telefonat:
        return QStringLiteral("phone");
    case Notiz::Herkunft::gespraech:
        return QStringLiteral("person.2.wave.2");
    case Notiz::Herkunft::sonstiges:
        break;
    }
    return QStringLiteral("note.text");
}

QString NotizKarte::herkunftLabel(Notiz::Herkunft herkunft)
{
    switch (herkunft) {
    case Notiz::Herkunft::chat:
        return tr("Chat");
    case Notiz::Herkunft::telefonat:
        return tr("Telefonat");
    case Notiz::Herkunft::gespraech:
        return tr("Gespräch");
    case Notiz::Herkunft::sonstiges:
        break;
    }
    return tr("Sonstiges");
}

QString NotizKarte::zustandLabel(Notiz::Zustand zustand)
{
    switch (zustand) {
    case Notiz::Zustand::entwurf:
        return tr("Entwurf");
    case Notiz::Zustand::offen:
        return tr("Offen");
    case Notiz::Zustand::ausgewertet:
        return tr("Ausgewertet");
    case Notiz::Zustand::abgelegt:
        break;
    }
    return tr("Abgelegt");
}

// The new values take effect in m_daten at once on both paths; only the rebuild of the widgets may
// wait. In that case the two correction arguments are not used, because the field itself holds the
// newer text.
void NotizKarte::setDaten(Daten daten, const std::optional<QString>& korrektur, bool korrekturOffen)
{
    m_daten = std::move(daten);
    if (m_korrektur && Eingabeschutz::hatTastatur(m_korrektur)) {
        // Redrawn under the user, the correction would lose its selection and
        // undo steps: the card follows once it is left, with what is typed.
        Eingabeschutz::auffrischen(this, [this] {
            // The field is looked up again when the callback runs, since another rebuild may have
            // removed it by then. toPlainText returns a copy, which outlives the field that
            // aufbauen drops. isVisibleTo asks about the box relative to the card, so an open
            // correction counts as open even while the card itself is hidden.
            if (m_korrektur)
                aufbauen(m_korrektur->toPlainText(), m_korrektur->parentWidget()->isVisibleTo(this));
        });
        return;
    }
    aufbauen(korrektur, korrekturOffen);
}

void NotizKarte::aufbauen(const std::optional<QString>& korrektur, bool korrekturOffen)
{
    // A button of the old content may be the one whose click led here: it goes later.
    if (m_inhalt) {
        m_inhalt->hide();
        // Losing its parent takes the old content out of the card's layout right away, so old and
        // new never share it; the deletion itself waits for the event loop.
        m_inhalt->setParent(nullptr);
        m_inhalt->deleteLater();
    }
    // Both pointers lead into the content just dropped. Drafts, filed notes and notes without a
    // project get no new correction box, so for them the pointers stay null.
    m_korrektur = nullptr;
    m_fassungSichern = nullptr;
    m_inhalt = new QWidget(this);
    layout()->addWidget(m_inhalt);
    auto* spalte = new QVBoxLayout(m_inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);
    const Notiz& n = m_daten.notiz;

    spalte->addWidget(kopfzeile());
    if (m_daten.nurImSpeicher) {
        auto* fluechtig = kleineZeile(tr("Nur im Speicher — nicht gesichert, geht beim Beenden verloren"), m_inhalt);
        fluechtig->setObjectName(QStringLiteral("nurImSpeicher"));
        Kit::setTextRole(fluechtig, Kit::Role::red);
        spalte->addWidget(fluechtig);
    }
    auto* text = Kit::textLabel(gekuerzt(n.aktuelleFassung().text, zeilen(n)), Kit::Text::callout, m_inhalt);
    // The object names set here and in the row builders let other code find the widgets, for
    // instance through findChild; renaming one breaks such lookups silently.
    text->setObjectName(QStringLiteral("notizText"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Kit::setTextRole(text, Kit::Role::secondary);
    spalte->addWidget(text);
    if (n.fassungen.size() >= 2)
        spalte->addWidget(kleineZeile(tr("Fassung %1 von %2 · frühere Wortlaute bleiben erhalten")
                                          .arg(n.aktuelleFassung().nummer)
                                          .arg(qint64(n.fassungen.size())),
                                      m_inhalt));
    // One count above zero is enough, so a note with nothing open and three accepted suggestions
    // still reads "0 offene Vorschläge · 3 übernommen". tr fills %n and picks the plural form from
    // it; arg fills %1 afterwards.
    if (m_daten.wirkung.offen > 0 || m_daten.wirkung.uebernommen > 0)
        spalte->addWidget(kleineZeile(tr("%n offene Vorschläge · %1 übernommen", nullptr, int(m_daten.wirkung.offen))
                                          .arg(m_daten.wirkung.uebernommen),
                                      m_inhalt));
    // A draft keeps its actions without a project, so it can still be discarded. A released note
    // without a project gets no actions.
    if (istEntwurf(n))
        spalte->addWidget(entwurfsAktionen());
    else if (m_daten.projektId)
        spalte->addWidget(offeneAktionen(korrektur, korrekturOffen));

    if (istAbgelegt(n)) {
        // The effect fades the content only; the background is drawn by paintEvent with an alpha
        // of its own. m_inhalt takes ownership, so the effect goes with the content at the next
        // rebuild, and a note no longer filed appears at full strength.
        auto* blass = new QGraphicsOpacityEffect(m_inhalt);
        blass->setOpacity(0.65);
        m_inhalt->setGraphicsEffect(blass);
    }
    // The alpha of the background depends on the state and is applied in paintEvent, so the card
    // itself needs a repaint besides its new children.
    update();
}

QWidget* NotizKarte::kopfzeile()
{
    const Notiz& n = m_daten.notiz;
    auto* zeile = new QWidget(m_inhalt);
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel(zeile);
    // The height of the headline font sets the icon size, so the symbol grows with the title
    // beside it.
    const int side = QFontMetrics(Kit::font(Kit::Text::headline, font())).height();
    // Colour and pixel ratio are read once here, and the pixmap keeps them until the next
    // aufbauen.
    symbol->setPixmap(symbolPixmap(herkunftSymbol(n.herkunft), side, Kit::colour(Kit::Role::secondary, palette()),
                                   devicePixelRatioF()));
    h->addWidget(symbol);
    auto* titel = new GekuerzteZeile(zeile);
    titel->setObjectName(QStringLiteral("notizTitel"));
    titel->setFont(Kit::font(Kit::Text::headline, font()));
    titel->setMinimumWidth(40);
    titel->setVoll(n.anzeigeTitel());
    // Stretch 1 gives the title the spare width and pushes the badge and the project to the right
    // edge.
    h->addWidget(titel, 1);
    h->addSpacing(Kit::space::medium);

    auto* badge = new Kapsel(zeile);
    badge->setObjectName(QStringLiteral("zustand"));
    const Kit::Role farbe = istEntwurf(n) ? Kit::Role::orange : Kit::Role::secondary;
    badge->setTeile({{.symbol = zustandSymbol(n.zustand), .style = Kit::Text::caption2, .role = farbe},
                     {.text = zustandLabel(n.zustand), .style = Kit::Text::caption2, .role = farbe}});
    badge->setFuellung(Kapsel::Fuellung{farbe, Kit::alpha::capsule});
    h->addWidget(badge);

    if (!m_daten.projektId) {
        auto* fehlt = Kit::textLabel(tr("Projekt fehlt"), Kit::Text::caption, zeile);
        fehlt->setWordWrap(false);
        Kit::setTextRole(fehlt, Kit::Role::orange);
        h->addWidget(fehlt);
    } else {
        auto* link = new QToolButton(zeile);
        link->setObjectName(QStringLiteral("projektLink"));
        link->setText(Kit::woertlich(m_daten.projektName));
        link->setAutoRaise(true);
        link->setFont(Kit::font(Kit::Text::caption, font()));
        link->setCursor(Qt::PointingHandCursor);
        Kit::setTextRole(link, Kit::Role::accent);
        connect(link, &QToolButton::clicked, this, [this] { Q_EMIT projektOeffnen(*m_daten.projektId); });
        h->addWidget(link);
    }
    return zeile;
}

QWidget* NotizKarte::entwurfsAktionen()
{
    const Notiz& n = m_daten.notiz;
    auto* zeile = new QWidget(m_inhalt);
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Kit::space::medium);
    auto* freigabe = knopf(tr("Ins Projekt geben"), QStringLiteral("arrow.up.doc"), zeile);
    freigabe->setObjectName(QStringLiteral("freigeben"));
    // A release needs both content and an existing project. The tooltip below explains only the
    // missing project; an empty draft shows the usual text.
    freigabe->setEnabled(!n.istLeer() && m_daten.projektId.has_value());
    freigabe->setToolTip(m_daten.projektId ? tr("Erst danach ist die Notiz im Projekt sichtbar und auswertbar")
                                           : tr("Das Projekt dieser Notiz existiert nicht mehr"));
    // Connecting signal to signal passes the click on without changing the card; a new look comes
    // only with the next setDaten.
    connect(freigabe, &QPushButton::clicked, this, &NotizKarte::freigeben);
    h->addWidget(freigabe);
    auto* loeschen = new LoeschKnopf(n.anzeigeTitel(), tr("Der Entwurf wird verworfen."), [this] { Q_EMIT verwerfen(); },
                                     QStringLiteral("trash"), zeile);
    loeschen->setObjectName(QStringLiteral("verwerfen"));
    h->addWidget(loeschen);
    h->addStretch(1);
    return zeile;
}

QWidget* NotizKarte::offeneAktionen(const std::optional<QString>& korrektur, bool korrekturOffen)
{
    auto* spalte = new QWidget(m_inhalt);
    auto* v = new QVBoxLayout(spalte);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(Kit::space::medium);
    // A filed note can no longer be corrected, but it keeps the action row, where existing minutes
    // can still be opened.
    if (!istAbgelegt(m_daten.notiz))
        v->addWidget(korrekturBox(korrektur, korrekturOffen));
    v->addWidget(aktionsZeile());
    return spalte;
}

QWidget* NotizKarte::korrekturBox(const std::optional<QString>& korrektur, bool korrekturOffen)
{
    auto* box = new QWidget(m_inhalt);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(Kit::space::row);
    auto* schalter = new QToolButton(box);
    schalter->setObjectName(QStringLiteral("korrigieren"));
    schalter->setText(tr("Korrigieren (neue Fassung)"));
    schalter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    schalter->setArrowType(korrekturOffen ? Qt::DownArrow : Qt::RightArrow);
    schalter->setAutoRaise(true);
    schalter->setCheckable(true);
    // Set before toggled is connected further down, so building an open box does not report
    // korrekturUmgeschaltet as if the user had clicked.
    schalter->setChecked(korrekturOffen);
    schalter->setFont(Kit::font(Kit::Text::caption, font()));
    v->addWidget(schalter);

    auto* inhalt = new QWidget(box);
    auto* iv = new QVBoxLayout(inhalt);
    iv->setContentsMargins(0, Kit::space::small, 0, 0);
    iv->setSpacing(Kit::space::row);
    m_korrektur = new QPlainTextEdit(inhalt);
    m_korrektur->setObjectName(QStringLiteral("korrektur"));
    // Tab moves on to the next widget instead of typing a tab character into the text.
    m_korrektur->setTabChangesFocus(true);
    m_korrektur->setFont(Kit::font(Kit::Text::callout, font()));
    m_korrektur->setMinimumHeight(70);
    m_korrektur->setMaximumHeight(180);
    // No correction and an empty one differ: none falls back to the current text, while an emptied
    // field comes back empty. The text is set before textChanged is connected, so filling the
    // field does not emit korrekturGeaendert.
    m_korrektur->setPlainText(korrektur.value_or(m_daten.notiz.aktuelleFassung().text));
    KeinAutoFokus::anwenden(m_korrektur);
    iv->addWidget(m_korrektur);
    auto* zeile = new QHBoxLayout;
    m_fassungSichern = knopf(tr("Als neue Fassung sichern"), QStringLiteral("doc.badge.plus"), inhalt);
    m_fassungSichern->setObjectName(QStringLiteral("fassungSichern"));
    // neueFassung carries no text. What the user typed has already gone out with
    // korrekturGeaendert, so a receiver has to keep the last text it was given.
    connect(m_fassungSichern, &QPushButton::clicked, this, &NotizKarte::neueFassung);
    zeile->addWidget(m_fassungSichern);
    zeile->addStretch(1);
    iv->addLayout(zeile);
    inhalt->setVisible(korrekturOffen);
    v->addWidget(inhalt);

    connect(m_korrektur, &QPlainTextEdit::textChanged, this, [this] {
        korrekturPruefen();
        Q_EMIT korrekturGeaendert(m_korrektur->toPlainText());
    });
    connect(schalter, &QToolButton::toggled, this, [this, schalter, inhalt](bool offen) {
        schalter->setArrowType(offen ? Qt::DownArrow : Qt::RightArrow);
        inhalt->setVisible(offen);
        Q_EMIT korrekturUmgeschaltet(offen);
    });
    // The field was filled before its signal was connected, so the button needs this first check
    // to start in the right state.
    korrekturPruefen();
    return box;
}

// Expects the field and the button of the current box to exist. Both sides are trimmed, so adding
// a blank line at the end of the current text does not enable the button, while changing a word
// does.
void NotizKarte::korrekturPruefen()
{
    const QString neu = m_korrektur->toPlainText().trimmed();
    // An empty text would add no version either.
    m_fassungSichern->setEnabled(!neu.isEmpty() && neu != m_daten.notiz.aktuelleFassung().text.trimmed());
}

QWidget* NotizKarte::aktionsZeile()
{
    const Notiz& n = m_daten.notiz;
    // An empty laueft equals no id, so this is true only while the run belongs to this very note.
    // A run on another note still disables both AI buttons below, but shows no progress here.
    const bool laeuftHier = m_daten.laueft == n.id;
    auto* zeile = new QWidget(m_inhalt);
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Kit::space::medium);
    const auto mitHinweis = [this](const QString& text) {
        return kiHinweisTipp(text, m_daten.kiHinweis);
    };
    // With kiAktiv off both buttons are left out, including the one that opens existing minutes.
    // With the AI switched on but not configured they appear, and the tooltip of the first says
    // what is needed.
    if (m_daten.kiAktiv) {
        auto* auswertung = knopf(laeuftHier ? tr("wertet aus …") : tr("Auswerten (KI)"), QStringLiteral("sparkles"), zeile);
        auswertung->setObjectName(QStringLiteral("auswerten"));
        auswertung->setEnabled(!m_daten.laueft && m_daten.kiKonfiguriert && !istAbgelegt(n));
        auswertung->setToolTip(mitHinweis(m_daten.kiKonfiguriert
                                              ? tr("Zieht Handlungen aus dem Text — als Vorschläge im PL-Dialog")
                                              : tr("KI-Anbieter in den Einstellungen hinterlegen")));
        connect(auswertung, &QPushButton::clicked, this, &NotizKarte::auswerten);
        h->addWidget(auswertung);

        auto* protokollKnopf = knopf(n.protokoll ? tr("Protokoll öffnen") : tr("Protokoll (Word)"),
                                     QStringLiteral("doc.richtext"), zeile);
        protokollKnopf->setObjectName(QStringLiteral("protokoll"));
        // Opening existing minutes needs no configured AI, creating new ones does; during a run
        // both have to wait.
        protokollKnopf->setEnabled(!m_daten.laueft && (n.protokoll || m_daten.kiKonfiguriert));
        protokollKnopf->setToolTip(
            mitHinweis(tr("Erzeugt aus der Notiz ein Protokoll nach Vorlage — nicht bediente Abschnitte entfallen")));
        connect(protokollKnopf, &QPushButton::clicked, this, &NotizKarte::protokoll);
        h->addWidget(protokollKnopf);
    }
    auto* zurueck = knopf(tr("Zurückziehen"), QStringLiteral("arrow.uturn.backward"), zeile);
    zurueck->setObjectName(QStringLiteral("zurueckziehen"));
    zurueck->setEnabled(!istAbgelegt(n));
    // Accepted suggestions do not block the withdrawal; the tooltip only says that they stay.
    zurueck->setToolTip(m_daten.wirkung.uebernommen == 0
                            ? tr("Zurück in den Entwurf; offene Vorschläge daraus entfallen")
                            : tr("Übernommene Vorschläge bleiben — das holt kein Zurückziehen ein"));
    connect(zurueck, &QPushButton::clicked, this, &NotizKarte::zurueckziehen);
    h->addWidget(zurueck);
    if (!istAbgelegt(n)) {
        auto* ablage = knopf(tr("Ablegen"), QStringLiteral("archivebox"), zeile);
        ablage->setObjectName(QStringLiteral("ablegen"));
        connect(ablage, &QPushButton::clicked, this, &NotizKarte::ablegen);
        h->addWidget(ablage);
    }
    h->addStretch(1);
    // Added after the stretch, the bar sits at the right edge of the row.
    if (laeuftHier) {
        auto* fortschritt = new QProgressBar(zeile);
        fortschritt->setObjectName(QStringLiteral("fortschritt"));
        // Equal minimum and maximum of 0 switch QProgressBar to its busy animation, as no
        // percentage is known.
        fortschritt->setRange(0, 0);
        fortschritt->setTextVisible(false);
        fortschritt->setMaximumSize(80, 8);
        h->addWidget(fortschritt);
    }
    return zeile;
}

void NotizKarte::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool abgelegt = istAbgelegt(m_daten.notiz);
    painter.setPen(Qt::NoPen);
    // A filed note gets half the background strength, 0.2 instead of 0.4, to go with its faded
    // content. Child widgets are painted after their parent, so the text lies on top of this fill.
    painter.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), abgelegt ? 0.2 : 0.4));
    painter.drawRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
}

} // namespace kx
