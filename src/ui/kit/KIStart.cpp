/*
 * Builds a panel row with an icon, a description and a start button, and keeps the button's state
 * current. Mouse click and Return both end in the button's clicked signal, which calls the
 * function handed in. Whether it is enabled depends on two things, the caller's setDeaktiviert and
 * the readiness of the LLM settings, and knopfFolgen is the one place that combines them.
 */
#include "ui/kit/KIStart.h"

#include "ai/LLMEinstellungen.h"
#include "base/UserDefaults.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

KIStart::KIStart(const QString& beschreibung, const QString& knopf, std::function<void()> starten, QWidget* parent)
    : QWidget(parent)
    , m_knopf(new QPushButton(Kit::woertlich(knopf), this))
    , m_starten(std::move(starten))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::panel));
    stack->setSpacing(Kit::space::large);

    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::medium);
    auto* funke = new QLabel(this);
    funke->setPixmap(symbolPixmap(QStringLiteral("sparkles"), Kit::symbolPixels(12), Kit::colour(Kit::Role::purple, palette()),
                                  devicePixelRatioF()));
    auto* text = new QLabel(beschreibung, this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(text, Kit::Role::secondary);
    zeile->addWidget(funke, 0, Qt::AlignTop);
    zeile->addWidget(text, 1);
    stack->addLayout(zeile);

    m_knopf->setIcon(QIcon(symbolPixmap(QStringLiteral("play.fill"), Kit::symbolPixels(10),
                                        Kit::colour(Kit::Role::onAccent, palette()), devicePixelRatioF())));
    m_knopf->setDefault(true);
    Kit::setProminent(m_knopf);
    stack->addWidget(m_knopf, 0, Qt::AlignLeft);
    connect(m_knopf, &QPushButton::clicked, this, [this] {
        // An empty std::function would throw when called.
        if (m_starten)
            m_starten();
    });
    // Either source can change the readiness or the hint while the row is open, so both lead to
    // knopfFolgen; the direct call after them sets the initial state.
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &KIStart::knopfFolgen);
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, &KIStart::knopfFolgen);
    knopfFolgen();
}

void KIStart::setDeaktiviert(bool deaktiviert)
{
    // Kept in a field, so that a later settings change can't enable the button while the caller
    // wants it off.
    m_deaktiviert = deaktiviert;
    knopfFolgen();
}

void KIStart::knopfFolgen()
{
    // A run without LLM access could only fail: the button says so before the click.
    m_knopf->setEnabled(!m_deaktiviert && LLMEinstellungen::shared().bereit());
    // Called with each state change, since the hint may have come or gone with it.
    kiHinweis(m_knopf);
}

void KIStart::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_knopf->isEnabled()) {
        // click() takes the same path as the mouse. Returning here keeps the key from also
        // reaching the parent; with the button disabled it goes on to the base class.
        m_knopf->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KIStart::paintEvent(QPaintEvent*)
{
    // Only the rounded background is drawn here; the child widgets paint themselves on top of it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
    painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::aiFill));
}

} // namespace kx
