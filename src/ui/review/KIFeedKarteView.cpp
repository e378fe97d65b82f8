/*
 * Shows one feed card and updates it in place. setKarte() compares the new card with the shown one
 * and renews only what differs; untenBauen() remakes rows and buttons, with zeile() building each
 * row. Clicks leave as signals that carry a copy of the row or button. m_knoepfe matches
 * m_karte.knoepfe index by index, which kiKnoepfeFolgen() relies on, so m_karte must be replaced
 * before untenBauen() runs.
 */
#include "ui/review/KIFeedKarteView.h"

#include "ai/LLMEinstellungen.h"
#include "base/UserDefaults.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int zeilenHoehe = 22;

// The parent must not be null: font, palette and pixel ratio are read from it. The icon is as high
// as the ascent of the given text style, so it fits the text beside it.
QLabel* symbolLabel(const QString& symbol, Kit::Role rolle, Kit::Text stil, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const int seite = QFontMetrics(Kit::font(stil, parent->font())).ascent();
    label->setPixmap(symbolPixmap(symbol, seite, Kit::colour(rolle, parent->palette()), parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A text of at most `zeilen` lines in the label's width, the last one
// elided when the text goes on.
class ZeilenLabel : public QLabel {
public:
    // The full text is kept apart in m_voll because text() holds the shortened form after a
    // resize. The tooltip is escaped, since Qt would otherwise render text that looks like HTML.
    ZeilenLabel(QString text, int zeilen, QWidget* parent)
        : QLabel(parent)
        , m_voll(std::move(text))
        , m_zeilen(zeilen)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(m_voll);
        setToolTip(m_voll.toHtmlEscaped());
        // The text's own width is ignored, so a long text cannot push the row wider than the card.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Starts from the full text each time, so a wider label gets words back. Setting only a
        // changed text keeps setText() from asking for a new layout without need.
        const QString neu = gekuerzt(width());
        if (neu != text())
            setText(neu);
    }

private:
    QString gekuerzt(int breite) const
    {
        QTextLayout layout(m_voll, font());
        layout.beginLayout();
        QString out;
        for (int i = 0; i < m_zeilen; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1, breite));
            const qsizetype ende = line.textStart() + line.textLength();
            // With two lines and 100 characters, where line two covers 40 to 80, the end 80 is
            // below 100, so everything from 40 on is elided into one line. Had the text ended at
            // 80, the line would be taken whole.
            if (i == m_zeilen - 1 && ende < m_voll.size())
                out += fontMetrics().elidedText(m_voll.mid(line.textStart()), Qt::ElideRight, breite);
            else
                out += m_voll.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        return out;
    }

    QString m_voll;
    int m_zeilen;
};

} // namespace

// The title is not given to the button as text; paintEvent() draws it from m_titel so that it can
// be elided. The leading widget may be null, otherwise the row takes ownership of it.
KIFeedZeile::KIFeedZeile(QWidget* vorne, const QString& titel, QWidget* parent)
    : QAbstractButton(parent)
    , m_vorne(vorne)
    , m_titel(titel)
{
    setFont(Kit::font(Kit::Text::caption, font()));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the row when the pointer enters or leaves; the hover fill in paintEvent() depends
    // on it.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(titel);
    setToolTip(titel.toHtmlEscaped());
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::stepGap);
    if (m_vorne) {
        m_vorne->setParent(this);
        // The whole row takes the click, the chip included.
        m_vorne->setAttribute(Qt::WA_TransparentForMouseEvents);
        zeile->addWidget(m_vorne, 0, Qt::AlignVCenter);
    }
    // Holds the leading widget at the left edge and leaves the rest of the row free for the
    // painted title.
    zeile->addStretch(1);
}

void KIFeedZeile::keyPressEvent(QKeyEvent* event)
{
    // Keys that eingabeKlickt() does not take go on to the base class, which handles the space
    // bar.
    if (!KlickFlaeche::eingabeKlickt(*this, event))
        QAbstractButton::keyPressEvent(event);
}

QSize KIFeedZeile::sizeHint() const
{
    const int vorne = m_vorne ? m_vorne->sizeHint().width() + Kit::space::stepGap : 0;
    // The height is at least zeilenHoehe: a chip 26 high gives 26, one 18 high or none gives 22.
    return {vorne + fontMetrics().horizontalAdvance(m_titel), std::max(zeilenHoehe, m_vorne ? m_vorne->sizeHint().height() : 0)};
}

QSize KIFeedZeile::minimumSizeHint() const
{
    // Lets the row shrink to the leading widget plus 40 pixels, with the title elided in what is
    // left.
    return {(m_vorne ? m_vorne->sizeHint().width() : 0) + 40, sizeHint().height()};
}

void KIFeedZeile::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (underMouse() || isDown()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(rect()), Kit::radius::choice, Kit::radius::choice);
        painter.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::rowFill));
    }
    // QRect::right() is the last pixel inside: a chip at 0 with width 50 ends at 49, so 1 is added
    // before the gap.
    const int links = m_vorne ? m_vorne->geometry().right() + 1 + Kit::space::stepGap : 0;
    const QRect textRect = rect().adjusted(links, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_titel, Qt::ElideRight, textRect.width()));
    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
}

KIFeedKarteView::KIFeedKarteView(KIFeedKarte karte, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel(this))
    , m_typ(new QLabel(this))
    , m_inhalt(new QLabel(this))
    , m_stapel(new QVBoxLayout(this))
{
    // Preferred, not Maximum: a maximum is the size hint, reckoned at a wider
    // width than a narrow feed gives, and would cut the wrapped text's last lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_stapel->setContentsMargins(Kit::margins(Kit::space::large));
    m_stapel->setSpacing(Kit::space::row);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::small);
    m_symbol->setAlignment(Qt::AlignCenter);
    kopf->addWidget(m_symbol);
    m_typ->setTextFormat(Qt::PlainText);
    m_typ->setFont(Kit::bold(Kit::font(Kit::Text::caption2, font())));
    kopf->addWidget(m_typ);
    kopf->addStretch(1);
    m_stapel->addLayout(kopf);

    // Escalation texts come from data; the counted texts are already translated.
    m_inhalt->setObjectName(QStringLiteral("inhalt"));
    m_inhalt->setTextFormat(Qt::PlainText);
    m_inhalt->setWordWrap(true);
    m_inhalt->setFont(Kit::font(Kit::Text::caption, font()));
    m_stapel->addWidget(m_inhalt);

    // Connected once to the card and not per button, as the buttons are replaced whenever the
    // lower part is rebuilt.
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &KIFeedKarteView::kiKnoepfeFolgen);
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, &KIFeedKarteView::kiKnoepfeFolgen);
    // Comes last because it needs the labels and adds the lower part to the end of the column.
    setKarte(std::move(karte));
}

void KIFeedKarteView::setKarte(KIFeedKarte karte)
{
    // The first call finds nothing built yet.
    const bool neu = !m_unten;
    if (!neu && karte == m_karte)
        return;
    // Compared before m_karte is overwritten. If the overdue count goes from 4 to 5 with the same
    // three rows, both flags hold and only the text changes, so rows and buttons keep their focus.
    const bool kopfGleich = !neu && karte.farbe == m_karte.farbe && karte.icon == m_karte.icon;
    const bool untenGleich = !neu && karte.zeilen == m_karte.zeilen && karte.knoepfe == m_karte.knoepfe;
    m_karte = std::move(karte);
    setAccessibleName(m_karte.typ);
    if (!kopfGleich) {
        const int seite = QFontMetrics(Kit::font(Kit::Text::caption2, font())).ascent();
        m_symbol->setPixmap(symbolPixmap(m_karte.icon, seite, Kit::colour(m_karte.farbe, palette()), devicePixelRatioF()));
        // Roles derive from the palette: start from the inherited one.
        m_typ->setPalette(QPalette());
        Kit::setTextRole(m_typ, m_karte.farbe);
        // The fill and border in paintEvent() use the card's colour, so the card itself must be
        // repainted too.
        update();
    }
    m_typ->setText(m_karte.typ);
    m_inhalt->setText(m_karte.inhalt);
    if (!untenGleich)
        untenBauen();
}

// Rows and buttons are a few at most: a change of them makes that part anew.
void KIFeedKarteView::untenBauen()
{
    // Deleted later and not at once, because a click on one of these very buttons may have led
    // here. Hiding it takes it out of the layout right away.
    if (m_unten) {
        m_unten->hide();
        m_unten->deleteLater();
    }
    // These pointers belong to the old lower part and would dangle once it is deleted.
    m_zeilen.clear();
    m_knoepfe.clear();
    m_unten = new QWidget(this);
    auto* stapel = new QVBoxLayout(m_unten);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::row);
    if (!m_karte.zeilen.empty()) {
        auto* zeilen = new QVBoxLayout;
        zeilen->setSpacing(Kit::space::small);
        for (const KIFeedKarte::Zeile& z : m_karte.zeilen)
            zeilen->addWidget(zeile(z, m_unten));
        stapel->addLayout(zeilen);
    }
    for (const KIFeedKarte::Knopf& k : m_karte.knoepfe) {
        auto* knopf = new QPushButton(symbolIcon(k.symbol), k.titel, m_unten);
        knopf->setFont(Kit::font(Kit::Text::caption, font()));
        knopf->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The button data are captured by value, so the signal does not depend on m_karte staying
        // as it is.
        connect(knopf, &QPushButton::clicked, this, [this, k] { Q_EMIT knopfGeklickt(k); });
        stapel->addWidget(knopf, 0, Qt::AlignLeft);
        m_knoepfe.push_back(knopf);
    }
    // An empty lower part is hidden, so it adds no spacing under the text.
    m_unten->setVisible(!m_karte.zeilen.empty() || !m_karte.knoepfe.empty());
    m_stapel->addWidget(m_unten);
    // New buttons start enabled, so the LLM state has to be applied to them here.
    kiKnoepfeFolgen();
}

void KIFeedKarteView::kiKnoepfeFolgen()
{
    // A button that starts an LLM run is off while no LLM can answer, and its tooltip says why.
    const bool bereit = LLMEinstellungen::shared().bereit();
    for (std::size_t i = 0; i < m_knoepfe.size(); ++i) {
        if (m_karte.knoepfe[i].ziel != KIFeedKarte::Ziel::orchestrierung)
            continue;
        m_knoepfe[i]->setEnabled(bereit);
        kiHinweis(m_knoepfe[i]);
    }
}

// Rule hits become plain text rows that take no click and stay out of m_zeilen. Task and meeting
// rows become buttons that emit zeileGeklickt().
QWidget* KIFeedKarteView::zeile(const KIFeedKarte::Zeile& z, QWidget* parent)
{
    using Art = KIFeedKarte::Zeile::Art;
    if (z.art == Art::treffer) {
        auto* box = new QWidget(parent);
        auto* reihe = new QHBoxLayout(box);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(Kit::space::stepGap);
        reihe->addWidget(symbolLabel(QStringLiteral("arrow.turn.down.right"), Kit::Role::tertiary, Kit::Text::caption2, box), 0,
                         Qt::AlignTop);
        auto* text = new ZeilenLabel(z.text, 2, box);
        // Set before the layout first sizes the label, because the shortening measures with the
        // label's font.
        text->setFont(Kit::font(Kit::Text::caption, font()));
        reihe->addWidget(text, 1);
        return box;
    }
    // Stays null for a task without a date; its title then starts at the left edge.
    QWidget* vorne = nullptr;
    if (z.art == Art::aufgabe && z.faellig)
        vorne = new FristChip(z.faellig->toDateTime());
    else if (z.art == Art::meeting)
        vorne = symbolLabel(QStringLiteral("waveform"), Kit::Role::secondary, Kit::Text::caption2, parent);
    auto* knopf = new KIFeedZeile(vorne, z.text, parent);
    connect(knopf, &QAbstractButton::clicked, this, [this, z] { Q_EMIT zeileGeklickt(z); });
    m_zeilen.push_back(knopf);
    return knopf;
}

void KIFeedKarteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = Kit::colour(m_karte.farbe, palette());
    QPainterPath pfad;
    // The pen is one pixel wide and centred on the path. At a width of 200 the path runs from 0.5
    // to 199.5, so the border fills whole pixels and is not cut at the edge.
    pfad.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::panel, Kit::radius::panel);
    painter.fillPath(pfad, Kit::withAlpha(farbe, Kit::alpha::feedCard));
    painter.setPen(QPen(Kit::withAlpha(farbe, Kit::alpha::feedBorder), 1));
    painter.drawPath(pfad);
}

} // namespace kx
