/*
 * Builds a metric tile from stacked labels, either plain or on a tinted rounded fill. The labels
 * themselves hold the current texts, and the getters read them back from there. m_wertRolle links
 * value and background: setWert changes it and paintEvent derives the fill from it. m_sub is null
 * in a plain tile made without a note, so code that touches it has to check first.
 */
#include "ui/kit/KennzahlKachel.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

KennzahlKachel::KennzahlKachel(const QString& titel, const QString& wert, std::optional<QString> sub, QWidget* parent)
    : QWidget(parent)
    , m_titel(new QLabel(titel, this))
    , m_wert(new QLabel(wert, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::tiny);
    m_titel->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_titel, Kit::Role::secondary);
    m_wert->setFont(Kit::semibold(Kit::font(Kit::Text::title3, font())));
    stack->addWidget(m_titel);
    stack->addWidget(m_wert);
    if (sub) {
        m_sub = new QLabel(*sub, this);
        m_sub->setFont(Kit::font(Kit::Text::caption2, font()));
        Kit::setTextRole(m_sub, Kit::Role::tertiary);
        stack->addWidget(m_sub);
    }
    // Runs after the optional note is added, so it covers that label too; a value containing "<"
    // is then shown as written.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

KennzahlKachel* KennzahlKachel::gefuellt(const QString& titel, const QString& symbol, QWidget* parent)
{
    return new KennzahlKachel(Gefuellt{}, titel, symbol, parent);
}

// The empty tag type selects this constructor over the public one. The note label exists from the
// start here, hidden until a setWert call brings a note.
KennzahlKachel::KennzahlKachel(Gefuellt, const QString& titel, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_titel(Kit::textLabel(titel, Kit::Text::caption, this))
    , m_wert(Kit::textLabel({}, Kit::Text::title2, this))
    , m_sub(Kit::textLabel({}, Kit::Text::caption2, this))
    , m_wertRolle(Kit::Role::green)
    , m_gefuellt(true)
{
    setMinimumWidth(170);
    setAccessibleName(titel);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::small);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::small);
    auto* bild = new QLabel(this);
    bild->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, palette()),
                                 devicePixelRatioF()));
    kopf->addWidget(bild);
    // Kit::textLabel makes wrapping labels; title and value stay on one line.
    m_titel->setWordWrap(false);
    Kit::setTextRole(m_titel, Kit::Role::secondary);
    kopf->addWidget(m_titel, 1);
    spalte->addLayout(kopf);
    m_wert->setFont(Kit::monospaced(Kit::bold(m_wert->font())));
    m_wert->setWordWrap(false);
    spalte->addWidget(m_wert);
    Kit::setTextRole(m_sub, Kit::Role::tertiary);
    m_sub->hide();
    spalte->addWidget(m_sub);
    // Spare height collects below the labels when a layout makes the tile taller than its content.
    spalte->addStretch(1);
}

void KennzahlKachel::setWert(const QString& wert, Kit::Role rolle)
{
    m_wert->setText(wert);
    if (rolle != m_wertRolle) {
        m_wertRolle = rolle;
        Kit::setTextRole(m_wert, rolle);
        // The fill takes the value's colour.
        update();
    }
}

void KennzahlKachel::setWert(const QString& wert, Kit::Role rolle, const std::optional<QString>& hinweis)
{
    setWert(wert, rolle);
    if (m_gefuellt) {
        // The first figure may come in the colour the tile started with.
        Kit::setTextRole(m_wert, rolle);
        update();
    }
    // No note hides the label and frees its line, while an empty string still shows an empty one.
    // A plain tile made without a note ignores the argument.
    if (m_sub) {
        m_sub->setText(hinweis.value_or(QString()));
        m_sub->setVisible(hinweis.has_value());
    }
}

// Changes the text only: a hidden note stays hidden.
void KennzahlKachel::setSub(const QString& sub)
{
    if (m_sub)
        m_sub->setText(sub);
}

QString KennzahlKachel::wert() const
{
    return m_wert->text();
}

std::optional<QString> KennzahlKachel::hinweis() const
{
    // isHidden asks about the label's own state, so a note already counts before the tile is on
    // screen, where isVisible would still be false.
    if (!m_sub || m_sub->isHidden())
        return std::nullopt;
    return m_sub->text();
}

QStringList KennzahlKachel::zeilen() const
{
    QStringList texts{m_titel->text(), m_wert->text()};
    if (m_sub && !m_sub->isHidden())
        texts.append(m_sub->text());
    return texts;
}

void KennzahlKachel::paintEvent(QPaintEvent* event)
{
    if (!m_gefuellt) {
        QWidget::paintEvent(event);
        return;
    }
    // The tile paints before its child labels, so the fill lies behind the texts.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(m_wertRolle, palette()), 0.08));
}

} // namespace kx
