/*
 * Shows the decided suggestions as a foldable list below a toggle row. zeige() stores a copy of
 * the decisions and indexes them by id, then zeilenZeigen() turns them into row keys, and the row
 * list calls back with a key whenever it needs a row built or refilled. The vector and its index
 * therefore have to match before any keys are handed over. Folding changes which keys are passed
 * on, none while folded, and the fold state outlives a new zeige().
 */
#include "ui/review/PLEntschiedeneListe.h"

#include "base/DateText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/review/PLDialogInhalt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QFrame>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

QLabel* zeilenText(Kit::Role farbe, QWidget* parent, bool fett = false)
{
    auto* l = new QLabel(parent);
    // Suggestion text comes from outside this class; plain format keeps any markup in it from
    // being interpreted.
    l->setTextFormat(Qt::PlainText);
    l->setFont(fett ? Kit::bold(Kit::font(Kit::Text::caption)) : Kit::font(Kit::Text::caption));
    Kit::setTextRole(l, farbe);
    return l;
}

// One decision: state symbol, kind, text, state label and date.
class EntschiedenZeile : public QWidget {
public:
    explicit EntschiedenZeile(QWidget* parent)
        : QWidget(parent)
        , symbol(new QLabel(this))
        , art(zeilenText(Kit::Role::primary, this, true))
        , text(zeilenText(Kit::Role::primary, this))
        , zustand(zeilenText(Kit::Role::primary, this))
        , datum(zeilenText(Kit::Role::tertiary, this))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins({});
        row->setSpacing(Kit::space::row);
        row->addWidget(symbol);
        row->addWidget(art);
        // With an ignored width hint a long text cannot widen the row: it takes the space left
        // over by the others and is cut off there, and the tooltip carries the whole of it.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1);
        row->addSpacing(Kit::space::small);
        row->addWidget(zustand);
        row->addWidget(datum);
    }

    // Runs on new rows and on reused ones, so it sets every label afresh and leaves nothing of the
    // previous decision. The symbol is a pixmap made with the palette and pixel ratio of this
    // moment and follows a change of either at the next call.
    void zeigen(const PLVorschlag& v)
    {
        const auto z = PLDialogInhalt::zustand(v.zustand);
        symbol->setPixmap(symbolPixmap(z.symbol, Kit::symbolPixels(Kit::symbol::medium), Kit::colour(z.farbe, palette()),
                                       devicePixelRatioF()));
        art->setText(PLDialogInhalt::art(v.typ).label);
        text->setText(PLDialogInhalt::entschiedenText(v));
        // Escaped because a tooltip detects rich text by itself and would otherwise interpret
        // markup in the suggestion.
        text->setToolTip(text->text().toHtmlEscaped());
        zustand->setText(z.label);
        // Roles derive from the palette: start from the inherited one.
        zustand->setPalette(QPalette());
        Kit::setTextRole(zustand, z.farbe);
        datum->setText(v.entschiedenAm ? DateText().skeleton(*v.entschiedenAm, u"dMMM") : QString());
        // Without a decision date the label leaves the layout, and the state label moves to the
        // right edge.
        datum->setVisible(v.entschiedenAm.has_value());
    }

    QLabel* symbol;
    QLabel* art;
    QLabel* text;
    QLabel* zustand;
    QLabel* datum;
};

} // namespace

PLEntschiedeneListe::PLEntschiedeneListe(QWidget* parent)
    : QWidget(parent)
    , m_umschalter(new QToolButton)
    , m_kopf(new QWidget)
    , m_zeilen(new QWidget)
    , m_liste(new ZeilenListe(
          [this](const QString& s) {
              // The callback reads m_liste when it is called, not when it is created, so no row
              // may be requested before this member is set. The refill callback below casts
              // without a check and relies on each row having been made here.
              auto* z = new EntschiedenZeile(m_liste);
              z->zeigen(vorschlag(s));
              return z;
          },
          [this](QWidget* w, const QString& s) { static_cast<EntschiedenZeile*>(w)->zeigen(vorschlag(s)); }, m_zeilen))
{
    m_umschalter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_umschalter->setAutoRaise(true);
    m_umschalter->setFont(Kit::bold(Kit::font(Kit::Text::caption)));
    Kit::setTextRole(m_umschalter, Kit::Role::secondary);
    auto* zeilen = new QVBoxLayout(m_zeilen);
    zeilen->setContentsMargins(Kit::space::section, 0, 0, 0);
    zeilen->addWidget(m_liste);
    m_liste->setAbstand(Kit::space::small);
    // Never more than maxZeilen short rows, and they fold out growing: all are built at once.
    m_liste->setAlleBauen();
    m_zeilen->hide();

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::small);
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setForegroundRole(QPalette::Mid);
    m_kopf->setCursor(Qt::PointingHandCursor);
    auto* kopf = new QHBoxLayout(m_kopf);
    kopf->setContentsMargins({});
    kopf->setSpacing(Kit::space::small);
    kopf->addWidget(m_umschalter);
    kopf->addWidget(linie, 1);
    spalte->addWidget(m_kopf);
    spalte->addWidget(m_zeilen);

    // The button consumes its own clicks, so a click on it toggles here and does not reach
    // mouseReleaseEvent() as well, which would fold the list straight back.
    connect(m_umschalter, &QToolButton::clicked, this, [this] { setAufgeklappt(!m_aufgeklappt); });
}

void PLEntschiedeneListe::zeige(const std::vector<PLVorschlag>& entschiedene)
{
    // Both members are replaced before zeilenZeigen(), because the row callbacks look keys up in
    // them. The number in the toggle counts every entry passed in, doubled ids included.
    m_entschiedene = entschiedene;
    m_stellen.clear();
    for (std::size_t i = 0; i < m_entschiedene.size(); ++i) {
        const QString s = m_entschiedene[i].id.toString(QUuid::WithoutBraces);
        if (!m_stellen.contains(s)) // a doubled id: the first speaks for it
            m_stellen.insert(s, qsizetype(i));
    }
    m_umschalter->setText(PLDialogInhalt::anzahlEntschieden(qsizetype(entschiedene.size())));
    m_umschalter->setAccessibleName(m_umschalter->text());
    // With no decisions the whole widget disappears, toggle row included.
    setVisible(!entschiedene.empty());
    zeilenZeigen();
}

void PLEntschiedeneListe::setAufgeklappt(bool auf)
{
    m_aufgeklappt = auf;
    m_umschalter->setIcon(symbolIcon(auf ? u"chevron.down"_s : u"chevron.right"_s));
    // Rows are filled in before the height is measured below; while folded the list is empty and
    // its size hint would be too small to slide open to.
    zeilenZeigen();
    m_zeilen->setVisible(auf);
    // Folding shut is immediate; the animation belongs to opening alone.
    if (!auf)
        return;
    // The rows slide open.
    auto* oeffnen = new QPropertyAnimation(m_zeilen, "maximumHeight", m_zeilen);
    oeffnen->setDuration(150);
    oeffnen->setEasingCurve(QEasingCurve::OutCubic);
    oeffnen->setStartValue(0);
    oeffnen->setEndValue(m_zeilen->sizeHint().height());
    // The animation leaves the final height behind as a maximum. Lifting it lets the list grow
    // when a later zeige() brings more rows; otherwise they would be cut off.
    connect(oeffnen, &QPropertyAnimation::finished, m_zeilen, [z = m_zeilen] { z->setMaximumHeight(QWIDGETSIZE_MAX); });
    oeffnen->start(QAbstractAnimation::DeleteWhenStopped);
}

// The key must come from the current m_stellen: an unknown one yields place 0, thus the first
// decision, and an empty list has no such place. The reference holds until the next zeige().
const PLVorschlag& PLEntschiedeneListe::vorschlag(const QString& schluessel) const
{
    return m_entschiedene[std::size_t(m_stellen.value(schluessel))];
}

void PLEntschiedeneListe::zeilenZeigen()
{
    // Set here too, since the first zeige() can come without any setAufgeklappt() and the
    // constructor gives the toggle no icon.
    m_umschalter->setIcon(symbolIcon(m_aufgeklappt ? u"chevron.down"_s : u"chevron.right"_s));
    std::vector<QString> schluessel;
    // The limit counts places, not rows: of 45 decisions the first 30 are looked at, and a doubled
    // id among them is not made up for by the 31st. For the ids A, B, A the index holds A at 0 and
    // B at 1, so place 2 is skipped.
    const std::size_t anzahl = m_aufgeklappt ? std::min<std::size_t>(m_entschiedene.size(), maxZeilen) : 0;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const QString s = m_entschiedene[i].id.toString(QUuid::WithoutBraces);
        // A doubled id shows once.
        if (m_stellen.value(s) == qsizetype(i))
            schluessel.push_back(s);
    }
    m_liste->setZeilen(std::move(schluessel));
}

// Labels come in the order they were created in the row. The symbol label holds a pixmap and a
// missing date is empty, so neither adds a part; while folded the result is empty.
QStringList PLEntschiedeneListe::zeilenTexte() const
{
    QStringList out;
    for (QWidget* zeile : m_liste->zeilen()) {
        QStringList teile;
        for (QLabel* l : zeile->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                teile << l->text();
        out << teile.join(u" | "_s);
    }
    return out;
}

// Child widgets that ignore the press, such as the line, pass it up to here. Accepting it inside
// the toggle row keeps it here; elsewhere it goes on to the parent.
void PLEntschiedeneListe::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(m_kopf->geometry().contains(event->position().toPoint()));
}

// The position is tested again because a press on the toggle row may be released outside it, and
// that must not toggle.
void PLEntschiedeneListe::mouseReleaseEvent(QMouseEvent* event)
{
    // The whole toggle row is clickable, its line included.
    if (m_kopf->geometry().contains(event->position().toPoint()))
        setAufgeklappt(!m_aufgeklappt);
    else
        QWidget::mouseReleaseEvent(event);
}

} // namespace kx
