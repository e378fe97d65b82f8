/*
 * Builds a card as one vertical stack: a header row of symbol and title, a wrapping subtitle if
 * one was passed, and last the layout that inhalt() hands to the caller. The parts are created in
 * the constructor; the setters afterwards only exchange a text or the pixmap. The rounded fill is
 * painted by the widget itself and so lies beneath its child widgets.
 */
#include "ui/kit/SectionCard.h"

#include "ui/kit/UmbruchText.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kx {

SectionCard::SectionCard(const QString& titel, const QString& icon, std::optional<QString> untertitel, QWidget* parent)
    : QWidget(parent)
    , m_titel(new QLabel(titel, this))
    , m_inhalt(new QVBoxLayout)
{
    // Not capped at its one-line height: content that wraps in a narrow
    // column makes the card taller.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::card));
    stack->setSpacing(Kit::space::medium);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    auto* symbol = new QLabel(this);
    const QFont headline = Kit::font(Kit::Text::headline, font());
    // The symbol is rendered as high as one headline line, so it matches the title beside it;
    // setIcon() repeats this calculation so that a replaced symbol keeps the size.
    const int side = QFontMetrics(headline).height();
    symbol->setPixmap(symbolPixmap(icon, side, Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    m_symbol = symbol;
    m_icon = icon;
    m_titel->setFont(headline);
    m_titel->setTextFormat(Qt::PlainText);
    kopf->addWidget(symbol);
    kopf->addWidget(m_titel, 1);
    stack->addLayout(kopf);

    // An empty string still makes a label; only nullopt leaves m_untertitel null, which
    // setUntertitel() and untertitel() check for.
    if (untertitel) {
        m_untertitel = new UmbruchText(*untertitel, this);
        m_untertitel->setFont(Kit::font(Kit::Text::caption, font()));
        m_untertitel->setWordWrap(true);
        m_untertitel->setTextFormat(Qt::PlainText);
        Kit::setTextRole(m_untertitel, Kit::Role::secondary);
        stack->addWidget(m_untertitel);
    }
    m_inhalt->setContentsMargins(0, 0, 0, 0);
    m_inhalt->setSpacing(Kit::space::medium);
    // m_inhalt was created without a parent; here the stack takes ownership, and widgets added to
    // it later become children of the card.
    stack->addLayout(m_inhalt);
    setAccessibleName(titel);
}

QString SectionCard::titel() const
{
    return m_titel->text();
}

void SectionCard::setIcon(const QString& icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    const int side = QFontMetrics(Kit::font(Kit::Text::headline, font())).height();
    m_symbol->setPixmap(symbolPixmap(icon, side, Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
}

void SectionCard::setTitel(const QString& text)
{
    m_titel->setText(text);
    setAccessibleName(text);
}

void SectionCard::setUntertitel(const QString& text)
{
    // A card made without a subtitle drops the text: no label is created afterwards.
    if (m_untertitel)
        m_untertitel->setText(text);
}

std::optional<QString> SectionCard::untertitel() const
{
    if (!m_untertitel)
        return std::nullopt;
    return m_untertitel->text();
}

void SectionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The colour is read from the palette at each paint, so a changed palette shows with the next
    // repaint.
    card.addRoundedRect(QRectF(rect()), Kit::radius::card, Kit::radius::card);
    painter.fillPath(card, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::cardFill));
}

} // namespace kx
