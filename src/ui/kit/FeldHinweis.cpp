/*
 * Shows a short message as a child label of the field's window, laid over the other widgets
 * instead of taking part in their layout. zeigen() retires the message already up in that window
 * and creates a new one, which then looks after itself: its event filter on field and window moves
 * it along or ends it, and a timer ends it otherwise. No list of messages is kept; verbergen() and
 * text() find the current one by searching the window's children.
 */
#include "ui/kit/FeldHinweis.h"

#include "ui/kit/Kit.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kx::FeldHinweis {

namespace {

constexpr int dauerMs = 10'000;
constexpr int abstand = 2;

class Blase : public QLabel {
public:
    Blase(QWidget* feld, const QString& text)
        : QLabel(text, feld->window())
        , m_feld(feld)
    {
        setObjectName(QStringLiteral("feldHinweis"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(this, Kit::Role::red);
        setContentsMargins(Kit::margins(Kit::space::small + 2, Kit::space::small));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        feld->installEventFilter(this);
        parentWidget()->installEventFilter(this);
        // With the message as context, the timer lapses if the message goes first. Placing comes
        // after font, margins and wrapping are set, because platzieren() measures with them.
        QTimer::singleShot(dauerMs, this, &QObject::deleteLater);
        platzieren();
        raise();
        show();
    }

    const QWidget* feld() const { return m_feld; }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        if (objekt == m_feld && (event->type() == QEvent::KeyPress || event->type() == QEvent::Hide))
            deleteLater();
        // The window's layout moves the field once the window has its new size: placed again after it.
        const bool verschoben = objekt == m_feld ? event->type() == QEvent::Move || event->type() == QEvent::Resize
                                                 : objekt == parentWidget() && event->type() == QEvent::Resize;
        // Several moves in a row only queue several placings, each from the position then valid.
        // The field may be deleted before the timer runs, hence the check.
        if (verschoben)
            QTimer::singleShot(0, this, [this] {
                if (m_feld)
                    platzieren();
            });
        return QLabel::eventFilter(objekt, event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Kit::colour(Kit::Role::red, palette()));
        p.setBrush(palette().color(QPalette::ToolTipBase));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::choice, Kit::radius::choice);
        // The frame's painter must end here: QLabel::paintEvent opens its own on the same widget
        // to draw the text over the background.
        p.end();
        QLabel::paintEvent(event);
    }

private:
    // Under the field, or over it where the window ends; never wider than the window.
    void platzieren()
    {
        const QWidget* fenster = parentWidget();
        const int rand = Kit::space::small;
        const QMargins m = contentsMargins();
        const int textBreite = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2;
        const int breite = std::min(textBreite, std::max(80, fenster->width() - 2 * rand));
        // A wrapped label needs its height for exactly this width; a result of zero or less falls
        // back to the size hint.
        const int hoehe = heightForWidth(breite);
        resize(breite, hoehe > 0 ? hoehe : sizeHint().height());
        const QPoint oben = m_feld->mapTo(fenster, QPoint(0, 0));
        // In a window 400 high, a field at 370 with height 24 puts a message of height 20 at 396;
        // it would end at 416, so it goes above, to 370 - 20 - 2 = 348.
        int y = oben.y() + m_feld->height() + abstand;
        if (y + height() > fenster->height())
            y = std::max(0, oben.y() - height() - abstand);
        // The inner max keeps the upper bound from falling below the lower one in a narrow window,
        // which std::clamp does not allow.
        const int x = std::clamp(oben.x(), rand, std::max(rand, fenster->width() - width() - rand));
        move(x, y);
    }

    QPointer<QWidget> m_feld;
};

// The message shown in the field's window: one at a time, so two never overlap.
Blase* blaseIn(const QWidget* feld)
{
    if (!feld)
        return nullptr;
    // A message that zeigen() or verbergen() has retired stays among the children until the event
    // loop deletes it; being hidden, it is passed over here.
    for (QObject* kind : feld->window()->children())
        if (auto* b = dynamic_cast<Blase*>(kind); b && !b->isHidden())
            return b;
    return nullptr;
}

Blase* blaseVon(const QWidget* feld)
{
    Blase* b = blaseIn(feld);
    return b && b->feld() == feld ? b : nullptr;
}

} // namespace

void zeigen(QWidget* feld, const QString& text)
{
    if (Blase* b = blaseIn(feld)) {
        // Hidden first, because deleteLater() alone would leave the old message visible and
        // findable beside the new one.
        b->hide();
        b->deleteLater();
    }
    // Not in a window that is going (its field loses the keyboard as it hides, marked hidden already).
    const QWidget* fenster = feld->window();
    if (fenster->isVisible() && !fenster->isHidden())
        new Blase(feld, text);
}

void verbergen(const QWidget* feld)
{
    if (Blase* b = blaseVon(feld)) {
        b->hide();
        b->deleteLater();
    }
}

QString text(const QWidget* feld)
{
    const Blase* b = blaseVon(feld);
    return b ? b->text() : QString();
}

} // namespace kx::FeldHinweis
