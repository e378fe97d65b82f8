/*
 * Collects messages in two lists, errors and everything else, and shows them as one tinted box
 * with an icon. Both ways of adding a message end in zeigen(), which joins the lists with the
 * errors first and sets the kind that icon, frame and fill take their colour from. Clearing
 * empties both lists and hides the bar, but leaves the last kind in place.
 */
#include "ui/kit/MessageBar.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kx {

namespace {

Kit::Role roleOf(MessageBar::Kind kind)
{
    switch (kind) {
    case MessageBar::Kind::error: return Kit::Role::red;
    case MessageBar::Kind::warning: return Kit::Role::orange;
    case MessageBar::Kind::info: return Kit::Role::accent;
    }
    return Kit::Role::accent;
}

QString symbolOf(MessageBar::Kind kind)
{
    return kind == MessageBar::Kind::info ? QStringLiteral("info.circle") : QStringLiteral("exclamationmark.triangle");
}

} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_close(new QToolButton(this))
{
    m_text->setWordWrap(true);
    // Plain text keeps characters that look like markup visible as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_close->setAutoRaise(true);
    m_close->setIcon(symbolIcon(QStringLiteral("xmark.circle")));
    m_close->setToolTip(tr("Meldung schließen"));
    m_close->setAccessibleName(tr("Meldung schließen"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Kit::margins(Kit::space::large, Kit::space::medium));
    row->setSpacing(Kit::space::medium);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);

    // The signal reports only a click on the close button; clear() called from code does not emit
    // it.
    connect(m_close, &QToolButton::clicked, this, [this] {
        clear();
        Q_EMIT closed();
    });
    setVisible(false);
}

// An empty text leaves the bar cleared and hidden, since hinzufuegen() ignores it.
void MessageBar::showMessage(Kind kind, const QString& text)
{
    clear();
    hinzufuegen(kind, text);
}

void MessageBar::hinzufuegen(Kind kind, const QString& text)
{
    if (text.isEmpty())
        return;
    // Read before appending: the first message must set its own kind, as m_kind may still hold
    // that of a message cleared earlier.
    const bool leer = m_fehler.isEmpty() && m_andere.isEmpty();
    (kind == Kind::error ? m_fehler : m_andere).append(text);
    // Without errors a warning outranks a note: a warning followed by an info stays a warning, an
    // info followed by a warning becomes one. An error added then turns the bar red and moves to
    // the top.
    if (!m_fehler.isEmpty())
        zeigen(Kind::error);
    else
        zeigen(leer || kind == Kind::warning ? kind : m_kind);
}

void MessageBar::zeigen(Kind kind)
{
    m_kind = kind;
    const QString text = (m_fehler + m_andere).join(QLatin1Char('\n'));
    m_text->setText(text);
    m_icon->setPixmap(symbolPixmap(symbolOf(kind), Kit::symbol::list, Kit::colour(roleOf(kind), palette()),
                                   devicePixelRatioF()));
    setAccessibleName(text);
    setVisible(true);
    update();
}

void MessageBar::clear()
{
    m_fehler.clear();
    m_andere.clear();
    m_text->clear();
    setVisible(false);
}

QString MessageBar::text() const
{
    return m_text->text();
}

void MessageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel of inset puts the 1 wide outline on whole pixels and keeps it within the
    // widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::hintBox, Kit::radius::hintBox);
    const QColor tint = Kit::colour(roleOf(m_kind), palette());
    painter.fillPath(box, Kit::withAlpha(tint, Kit::alpha::overdue));
    painter.setPen(QPen(Kit::withAlpha(tint, 0.5), 1));
    painter.drawPath(box);
}

} // namespace kx
