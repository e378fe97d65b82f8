/*
 * Shows one knowledge entry as a card and turns what the user does into signals, without writing
 * to the store itself. Each line edit stands for one text member of WissensEintrag, named by a
 * member pointer, so the single signal bearbeitet can carry an edit of any of them. The owner
 * saves the edit and hands the stored entry back through folgen(), which keeps a copy in
 * m_eintrag. From that copy and m_offen, anzeigen() derives the badge, the open button and the
 * warning, so these follow the stored entry and not the text being typed.
 */
#include "ui/project/WissensEintragKarte.h"

#include "ai/Geheimnisverdacht.h"
#include "base/Adresse.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/Eingabeschutz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int labelBreite = 72;
constexpr int einzug = 20;
constexpr int toggleBreite = 14;

QToolButton* symbolKnopf(const QString& symbol, const QString& text)
{
    auto* k = new QToolButton;
    k->setIcon(symbolIcon(symbol));
    k->setAutoRaise(true);
    k->setToolTip(text);
    k->setAccessibleName(text);
    return k;
}

} // namespace

// The fields are already built in the initialiser list, where feldBauen() connects them to this
// card. That works because the QWidget base is complete by then and m_id is read only when a
// signal is sent. Widgets made without a parent get one from the layouts below.
WissensEintragKarte::WissensEintragKarte(const WissensEintrag& eintrag, bool offen, QWidget* parent)
    : QWidget(parent)
    , m_id(eintrag.id)
    , m_offen(offen)
    , m_toggle(symbolKnopf(QString(), tr("Details ein-/ausblenden")))
    , m_name(feldBauen(&WissensEintrag::name, tr("Name")))
    , m_umgebung(new Kapsel)
    , m_oeffnen(symbolKnopf(QStringLiteral("arrow.up.right.square"), QString()))
    , m_loeschen(symbolKnopf(QStringLiteral("trash"), tr("Löschen")))
    , m_details(new QWidget)
    , m_url(feldBauen(&WissensEintrag::url, QStringLiteral("https://…")))
    , m_umgebungFeld(feldBauen(&WissensEintrag::umgebung, QStringLiteral("TEST / PROD / …")))
    , m_zugang(feldBauen(&WissensEintrag::zugangshinweis, tr("Hinweis, WO der Zugang liegt (z. B. „Trelvo-Ordner QLT“)")))
    , m_warnung(Kit::textLabel(tr("Sieht nach Klartext-Credentials aus — bitte nur den ABLAGEORT nennen (harte Regel)."),
                               Kit::Text::caption, this))
    , m_notiz(feldBauen(&WissensEintrag::notiz, tr("Kontext, Ansprechpartner, Eigenheiten …")))
{
    m_toggle->setFixedWidth(toggleBreite + 2 * Kit::space::tiny);
    // Without a frame and a base colour the name reads as the card's title, yet stays editable in
    // place.
    m_name->setFrame(false);
    QPalette pal = m_name->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_name->setPalette(pal);
    m_name->setFont(Kit::semibold(Kit::font(Kit::Text::callout)));
    m_name->setAccessibleName(tr("Name"));
    m_umgebung->setInsets(Kit::space::row, 1);
    m_umgebung->setFuellung(Kapsel::Fuellung{Kit::Role::quaternary, 1.0});
    Kit::setTextRole(m_warnung, Kit::Role::red);

    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::row);
    zeile->addWidget(m_toggle);
    zeile->addWidget(m_name, 1);
    zeile->addWidget(m_umgebung);
    zeile->addSpacing(Kit::space::small);
    zeile->addWidget(m_oeffnen);
    zeile->addWidget(m_loeschen);

    // This layout has to exist before the first call of detailZeile(), which adds its row to the
    // layout of m_details.
    auto* detailSpalte = new QVBoxLayout(m_details);
    detailSpalte->setContentsMargins(einzug, 0, 0, 0);
    detailSpalte->setSpacing(Kit::space::stepGap);
    detailZeile(tr("URL"), m_url);
    detailZeile(tr("Umgebung"), m_umgebungFeld);
    detailZeile(tr("Zugang"), m_zugang);
    detailSpalte->addWidget(m_warnung);
    detailZeile(tr("Notiz"), m_notiz);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::row));
    spalte->setSpacing(Kit::space::stepGap);
    spalte->addLayout(zeile);
    spalte->addWidget(m_details);

    // The signal is sent only for a click. setOffen() called from outside changes the card
    // silently, so a caller does not hear back its own change.
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        setOffen(!m_offen);
        Q_EMIT offenGeaendert(m_id, m_offen);
    });
    connect(m_loeschen, &QToolButton::clicked, this, [this] { Q_EMIT loeschen(m_id); });
    // The address is worked out afresh from the stored entry at the click, and nothing is sent if
    // the entry offers none.
    connect(m_oeffnen, &QToolButton::clicked, this, [this] {
        if (const auto url = Adresse::angebot(m_eintrag.url))
            Q_EMIT adresseOeffnen(*url);
    });
    // Comes last because it touches the fields, the badge, the buttons and the warning, which must
    // all exist by then.
    folgen(eintrag);
}

QLineEdit* WissensEintragKarte::feldBauen(Feld feld, const QString& platzhalter)
{
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(platzhalter);
    edit->setFont(Kit::font(Kit::Text::callout));
    // textEdited is sent for the user's input but not for setText(), so a text shown by folgen()
    // does not come back as an edit.
    connect(edit, &QLineEdit::textEdited, this, [this, feld](const QString& text) { Q_EMIT bearbeitet(m_id, feld, text); });
    return edit;
}

// Adds one labelled row to the details column. The visible label also becomes the field's
// accessible name, and its fixed width lets the fields of all rows start at the same edge.
void WissensEintragKarte::detailZeile(const QString& label, QLineEdit* feld)
{
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::medium);
    auto* text = Kit::textLabel(label, Kit::Text::caption, m_details);
    Kit::setTextRole(text, Kit::Role::secondary);
    text->setFixedWidth(labelBreite);
    feld->setAccessibleName(label);
    zeile->addWidget(text, 0, Qt::AlignVCenter);
    zeile->addWidget(feld, 1);
    static_cast<QVBoxLayout*>(m_details->layout())->addLayout(zeile);
}

// Finds the line edit that belongs to a member pointer. What matches none of the four comparisons
// is taken for notiz, so a further text member needs its own branch or it would land in the note
// field.
QLineEdit* WissensEintragKarte::feld(Feld feld) const
{
    if (feld == &WissensEintrag::name)
        return m_name;
    if (feld == &WissensEintrag::url)
        return m_url;
    if (feld == &WissensEintrag::umgebung)
        return m_umgebungFeld;
    if (feld == &WissensEintrag::zugangshinweis)
        return m_zugang;
    return m_notiz;
}

void WissensEintragKarte::folgen(const WissensEintrag& eintrag)
{
    // The copy comes first, since anzeigen() reads it, and the reference may end with the call:
    // WissensbasisSection passes a temporary. m_id stays as it was, so the entry given must be the
    // same one with newer content.
    m_eintrag = eintrag;
    for (Feld f : {&WissensEintrag::name, &WissensEintrag::url, &WissensEintrag::umgebung,
                   &WissensEintrag::zugangshinweis, &WissensEintrag::notiz})
        Eingabeschutz::zeige(feld(f), eintrag.*f);
    anzeigen();
}

void WissensEintragKarte::setOffen(bool offen)
{
    m_offen = offen;
    anzeigen();
}

void WissensEintragKarte::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::choice, Kit::radius::choice);
    // The half-transparent window colour lets the surface behind the card show through.
    painter.fillPath(pfad, Kit::withAlpha(palette().color(QPalette::Window), 0.5));
}

// Brings everything that depends on m_offen or m_eintrag up to date, so it has to run after a
// change of either.
void WissensEintragKarte::anzeigen()
{
    m_toggle->setIcon(symbolIcon(m_offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right")));
    m_details->setVisible(m_offen);
    // An entry without an environment hides the badge; its parts are then left as they were, as
    // nobody sees them.
    m_umgebung->setVisible(!m_eintrag.umgebung.isEmpty());
    if (!m_eintrag.umgebung.isEmpty())
        m_umgebung->setTeile({{.text = m_eintrag.umgebung, .style = Kit::Text::caption2, .bold = true}});
    const auto url = Adresse::angebot(m_eintrag.url);
    m_oeffnen->setVisible(url.has_value());
    // Qt shows a tooltip that looks like markup as rich text, so the stored text is escaped to
    // keep its own characters from being read as tags.
    m_oeffnen->setToolTip(m_eintrag.url.toHtmlEscaped());
    // Only the access hint is checked, as stored, and only on an open card.
    m_warnung->setVisible(m_offen && Geheimnisverdacht::imText(m_eintrag.zugangshinweis));
}

} // namespace kx
