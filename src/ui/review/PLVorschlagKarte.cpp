/*
 * Draws one open suggestion as a card and holds the input fields for adapting it. zeige() can run
 * again and again on the same card: it keeps a copy of the suggestion, fills the labels and
 * switches between text and editor, but leaves what is in the editor fields alone. Those are
 * filled by ladeEntwurf() and read back by entwurf(), so a redraw while someone is typing loses
 * nothing. Clicks leave the card as signals that take their ids from the stored copy at that
 * moment.
 */
#include "ui/review/PLVorschlagKarte.h"

#include "ui/kit/ZahlFeld.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

using namespace Qt::StringLiterals;
using Aktion = PLDialogInhalt::Aktion;

namespace {

// A rounded box on a faint tint of one colour.
class Getoent : public QWidget {
public:
    Getoent(Kit::Role farbe, qreal alpha, qreal radius) : m_farbe(farbe), m_alpha(alpha), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        // The colour is looked up on each paint, so the tint follows a palette change, unlike the
        // symbol pixmaps, which are coloured once when made.
        p.fillPath(pfad, Kit::withAlpha(Kit::colour(m_farbe, palette()), m_alpha));
    }

private:
    Kit::Role m_farbe;
    qreal m_alpha;
    qreal m_radius;
};

// The new label has no parent yet, so palette and pixel ratio come from the widget it is meant
// for.
QLabel* symbolLabel(const QString& symbol, Kit::Role farbe, const QWidget* fuer)
{
    auto* l = new QLabel;
    const int px = Kit::symbolPixels(Kit::symbol::medium);
    l->setPixmap(symbolPixmap(symbol, px, Kit::colour(farbe, fuer->palette()), fuer->devicePixelRatioF()));
    return l;
}

QLabel* textLabel(Kit::Text stil, Kit::Role farbe)
{
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil));
    Kit::setTextRole(l, farbe);
    return l;
}

QPushButton* aktionsKnopf(const PLDialogInhalt::Knopf& k)
{
    auto* b = new QPushButton(k.text);
    // Push buttons in a QDialog are auto-default; without this, Return in an editor field could
    // click one of them.
    b->setAutoDefault(false);
    b->setFont(Kit::font(Kit::Text::caption));
    // Without a tint the icon takes the primary colour and the button text keeps the palette's
    // own; with one, both get the tint.
    const Kit::Role farbe = k.tint.value_or(Kit::Role::primary);
    const QColor c = Kit::colour(farbe, b->palette());
    b->setIcon(QIcon(symbolPixmap(k.symbol, Kit::symbolPixels(Kit::symbol::small), c, b->devicePixelRatioF())));
    if (k.tint) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, c);
        b->setPalette(pal);
    }
    b->setToolTip(k.hilfe);
    b->setAccessibleName(k.text);
    // knopf() finds the button again through this property.
    b->setProperty("aktion", int(k.aktion));
    return b;
}

} // namespace

PLVorschlagKarte::PLVorschlagKarte(QWidget* parent)
    : QWidget(parent)
    , m_art(new Kapsel)
    , m_score(textLabel(Kit::Text::caption, Kit::Role::secondary))
    , m_aufgabe(new GekuerzteZeile)
    , m_beschreibung(textLabel(Kit::Text::body, Kit::Role::primary))
    , m_editor(nullptr)
    , m_titelFeld(new QLineEdit)
    , m_beschreibungFeld(new QPlainTextEdit)
    , m_restZeile(new QWidget)
    , m_restFeld(new ZahlFeld(1, tr("PT")))
    , m_beleg(new QLabel)
    , m_meeting(new QToolButton)
    , m_wirkungZeile(new QWidget)
    , m_wirkung(textLabel(Kit::Text::caption, Kit::Role::secondary))
    , m_knopfZeile(new QHBoxLayout)
{
    // A neutral fill until zeige() puts in the colour of the kind.
    m_art->setFuellung(Kapsel::Fuellung{Kit::Role::secondary, 0.15});
    m_beschreibung->setWordWrap(true);
    m_beschreibung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_aufgabe->setFont(Kit::font(Kit::Text::caption, m_aufgabe->font()));
    Kit::setTextRole(m_aufgabe, Kit::Role::secondary);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    kopf->addWidget(m_art);
    kopf->addWidget(m_score);
    kopf->addWidget(m_aufgabe, 1);
    // Keeps the row left-aligned while the task title is hidden.
    kopf->addStretch(0);

    auto* wirkung = new QHBoxLayout(m_wirkungZeile);
    wirkung->setContentsMargins({});
    wirkung->setSpacing(Kit::space::small);
    wirkung->addWidget(symbolLabel(u"arrow.right.circle"_s, Kit::Role::secondary, this), 0, Qt::AlignTop);
    wirkung->addWidget(m_wirkung, 1);
    m_wirkung->setWordWrap(true);

    m_knopfZeile->setSpacing(Kit::space::row);
    // The stretch stays the last item: buttons are inserted before it and so line up on the left.
    m_knopfZeile->addStretch(1);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::card, Kit::space::large));
    spalte->setSpacing(Kit::space::medium);
    spalte->addLayout(kopf);
    spalte->addWidget(m_beschreibung);
    // Built here and not in the initialiser list, because m_editor is declared before the fields
    // that baueEditor() puts into it, and they would not exist yet.
    spalte->addWidget(m_editor = baueEditor());
    spalte->addWidget(baueBeleg());
    spalte->addWidget(m_wirkungZeile);
    spalte->addLayout(m_knopfZeile);
    m_editor->hide();

    // The session is read at the click, so the link follows whichever suggestion the card shows by
    // then. zeige() hides the link when there is no session; the check covers the same case here.
    connect(m_meeting, &QToolButton::clicked, this, [this] {
        if (m_v.belegSessionId)
            Q_EMIT meetingOeffnen(*m_v.belegSessionId);
    });
}

QWidget* PLVorschlagKarte::baueEditor()
{
    auto* editor = new QWidget;
    m_titelFeld->setPlaceholderText(tr("Titel"));
    m_titelFeld->setAccessibleName(tr("Titel"));
    m_beschreibungFeld->setPlaceholderText(tr("Beschreibung"));
    m_beschreibungFeld->setAccessibleName(tr("Beschreibung"));
    // Tab moves on to the next field instead of typing a tab character.
    m_beschreibungFeld->setTabChangesFocus(true);
    // Two lines at first, growing to four.
    const int zeile = QFontMetrics(m_beschreibungFeld->font()).lineSpacing();
    // Frame and document margin count at top and bottom. With a line spacing of 16, a frame of 1
    // and a margin of 4 this is 10, so the field is between 42 and 74 pixels high.
    const int rand = 2 * (m_beschreibungFeld->frameWidth() + int(m_beschreibungFeld->document()->documentMargin()));
    m_beschreibungFeld->setMinimumHeight(2 * zeile + rand);
    m_beschreibungFeld->setMaximumHeight(4 * zeile + rand);
    connect(m_beschreibungFeld, &QPlainTextEdit::textChanged, this, [this, zeile, rand] {
        // The document of a QPlainTextEdit reports its height in lines, not pixels, wrapped lines
        // included. Three lines at a spacing of 16 and a border of 10 give 58 pixels; nine lines
        // are clamped to four, and the field scrolls.
        const int zeilen = std::clamp(int(m_beschreibungFeld->document()->size().height()), 2, 4);
        m_beschreibungFeld->setFixedHeight(zeilen * zeile + rand);
    });

    // Every key reaches the field; what does not read is named on Return or when the card is taken.
    m_restFeld->setBereich(0, 100000);
    m_restFeld->setAccessibleName(tr("Restaufwand"));
    m_restFeld->setEinheiten({m_restFeld->placeholderText()});
    m_restFeld->setFixedWidth(64);
    // textEdited reports typing but not setText(), so the flag marks a change made by the user.
    connect(m_restFeld, &QLineEdit::textEdited, this, [this] { m_restBearbeitet = true; });
    auto* rest = new QHBoxLayout(m_restZeile);
    rest->setContentsMargins({});
    rest->addWidget(textLabel(Kit::Text::caption, Kit::Role::primary));
    static_cast<QLabel*>(rest->itemAt(0)->widget())->setText(tr("Restaufwand:"));
    rest->addWidget(m_restFeld);
    auto* pt = textLabel(Kit::Text::caption, Kit::Role::secondary);
    pt->setText(tr("PT"));
    rest->addWidget(pt);
    rest->addStretch(1);

    auto* spalte = new QVBoxLayout(editor);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(m_titelFeld);
    spalte->addWidget(m_beschreibungFeld);
    spalte->addWidget(m_restZeile);
    return editor;
}

QWidget* PLVorschlagKarte::baueBeleg()
{
    auto* box = new Getoent(Kit::Role::purple, 0.06, Kit::radius::choice);
    m_beleg->setTextFormat(Qt::PlainText);
    m_beleg->setWordWrap(true);
    QFont kursiv = Kit::font(Kit::Text::callout);
    kursiv.setItalic(true);
    m_beleg->setFont(kursiv);
    Kit::setTextRole(m_beleg, Kit::Role::purple);
    // At most three lines of evidence.
    m_beleg->setMaximumHeight(3 * QFontMetrics(kursiv).lineSpacing());
    // Aligned to the top so that evidence longer than the box starts with its first line.
    m_beleg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_meeting->setAutoRaise(true);
    m_meeting->setIcon(symbolIcon(u"arrow.up.right.square"_s));
    m_meeting->setToolTip(tr("Zum Meeting (Beleg)"));
    m_meeting->setAccessibleName(tr("Zum Meeting (Beleg)"));

    auto* zeile = new QHBoxLayout(box);
    zeile->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    zeile->setSpacing(Kit::space::row);
    zeile->addWidget(symbolLabel(u"quote.opening"_s, Kit::Role::purple, this), 0, Qt::AlignTop);
    zeile->addWidget(m_beleg, 1);
    zeile->addWidget(m_meeting, 0, Qt::AlignTop);
    return box;
}

void PLVorschlagKarte::zeige(const Project* projekt, const PLVorschlag& v, bool wirdAngepasst)
{
    // Stored first, as the signal handlers and vorschlag() read from this copy.
    m_v = v;
    const PLDialogInhalt::Art art = PLDialogInhalt::art(v.typ);
    m_art->setTeile({{.text = art.label, .bold = true, .role = art.farbe}});
    m_art->setFuellung(Kapsel::Fuellung{art.farbe, 0.15});

    m_score->setVisible(v.score.has_value());
    if (v.score)
        m_score->setText(tr("Ähnlichkeit %1 %").arg(*v.score));
    const auto titel = PLDialogInhalt::aufgabenTitel(projekt, v.aufgabeId);
    m_aufgabe->setVoll(titel.value_or(QString()));
    // No title is found when the suggestion has no task or the title lookup gives none; the label
    // is then hidden rather than left as an empty gap.
    m_aufgabe->setVisible(titel.has_value());

    m_beschreibung->setText(PLDialogInhalt::beschreibungText(projekt, v));
    m_beschreibung->setVisible(!wirdAngepasst);
    // Text and editor exclude each other. The editor's fields are shown or hidden by kind but not
    // filled here: ladeEntwurf() has to be called when adapting starts, or they still hold an
    // earlier draft.
    m_editor->setVisible(wirdAngepasst);
    m_titelFeld->setVisible(PLDialogInhalt::zeigtTitel(v.typ));
    m_restZeile->setVisible(PLDialogInhalt::zeigtRest(v.typ));

    m_beleg->setText(PLDialogInhalt::beleg(v));
    // The box shows three lines; the whole evidence stays readable on hover.
    m_beleg->setToolTip(PLDialogInhalt::beleg(v).toHtmlEscaped());
    m_meeting->setVisible(v.belegSessionId.has_value());

    const auto wirkung = PLDialogInhalt::wirkung(v);
    m_wirkung->setText(wirkung.value_or(QString()));
    // The whole row is hidden, since its arrow would otherwise stand there without text.
    m_wirkungZeile->setVisible(wirkung.has_value());

    zeigeKnoepfe(PLDialogInhalt::knoepfe(v, wirdAngepasst));
}

// Rebuilds the action row when the offered actions differ from those shown.
void PLVorschlagKarte::zeigeKnoepfe(const std::vector<PLDialogInhalt::Knopf>& neue)
{
    std::vector<Aktion> aktionen;
    for (const auto& k : neue)
        aktionen.push_back(k.aktion);
    // Compared by action and order alone. An unchanged row keeps its buttons, and with them
    // keyboard focus and a press in progress, through any number of redraws; a new text or tint
    // for the same actions does not replace them.
    if (aktionen == m_aktionen)
        return;
    m_aktionen = aktionen;
    // The row may change inside a click of one of its buttons: they go later.
    for (QPushButton* b : knoepfe()) {
        // Taken out of the layout at once, so that knoepfe() no longer finds the old buttons while
        // they wait for deletion. The loop runs over a list of its own, which makes removing items
        // during it possible.
        m_knopfZeile->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    int stelle = 0;
    for (const auto& k : neue) {
        QPushButton* b = aktionsKnopf(k);
        // The action is fixed per button, but the id is read at the click: a button kept through a
        // redraw reports the suggestion shown now.
        connect(b, &QPushButton::clicked, this, [this, a = k.aktion] { Q_EMIT aktion(m_v.id, a); });
        m_knopfZeile->insertWidget(stelle++, b);
    }
}

// The layout is the record of the current buttons; its stretch has no widget and drops out.
QList<QPushButton*> PLVorschlagKarte::knoepfe() const
{
    QList<QPushButton*> out;
    for (int i = 0; i < m_knopfZeile->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(m_knopfZeile->itemAt(i)->widget()))
            out.push_back(b);
    return out;
}

// Null when the card does not offer that action at present.
QPushButton* PLVorschlagKarte::knopf(Aktion aktion) const
{
    for (QPushButton* b : knoepfe())
        if (b->property("aktion").toInt() == int(aktion))
            return b;
    return nullptr;
}

void PLVorschlagKarte::ladeEntwurf(const Entwurf& entwurf)
{
    m_titelFeld->setText(entwurf.titel);
    m_beschreibungFeld->setPlainText(entwurf.beschreibung);
    m_restFeld->setWert(entwurf.rest);
    // Cleared last, so the loaded effort counts as untouched until the user types.
    m_restBearbeitet = false;
}

// Suppose 2.26 is loaded and displayed as 2.3: untouched it comes back as 2.26, after typing 3 it
// is 3, and after typing letters it is 2.26 again. That last fallback is silent, so a caller that
// wants to stop at unreadable input has to ask restUnlesbarMelden() before using the draft.
PLVorschlagKarte::Entwurf PLVorschlagKarte::entwurf() const
{
    Entwurf e{.beschreibung = m_beschreibungFeld->toPlainText(), .titel = m_titelFeld->text(), .rest = m_restFeld->wert()};
    // An untouched field gives the effort back exactly as loaded (it shows it rounded);
    // text that does not read keeps the stored effort; an emptied field unsets it.
    if (m_restBearbeitet && m_restFeld->liest())
        e.rest = m_restFeld->gelesen(m_restFeld->text()).wert;
    return e;
}

bool PLVorschlagKarte::restUnlesbarMelden()
{
    // A loaded value that nobody edited is not reported, whatever the field says about it.
    if (!m_restBearbeitet || m_restFeld->ungelesen().isEmpty())
        return false;
    m_restFeld->ungelesenZeigen();
    return true;
}

// Paints the card's background below its child widgets, with the colour taken from the palette on
// each paint.
void PLVorschlagKarte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::fieldFill));
}

} // namespace kx
