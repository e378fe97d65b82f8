/*
 * Shows a list of texts as painted chips, one widget per text, held by either a flowing or a
 * vertical layout. The layout is the only record of the chip widgets: setItems() compares its
 * count with the new list, reuses the chips by position, and adds or deletes at the end. Each chip
 * measures and paints its own text, so a changed text makes it ask the layout for a new size.
 */
#include "ui/kit/FlowChips.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int chipAbstand = 4;
const QMargins chipRand{8, 3, 8, 3};

// One chip: its text on one line, cut where the width ends.
class FlowChip : public QWidget {
public:
    FlowChip(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setFont(Kit::font(Kit::Text::caption, font()));
        setToolTip(text.toHtmlEscaped());
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    const QString& text() const { return m_text; }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        setToolTip(text.toHtmlEscaped());
        setAccessibleName(text);
        // The new text changes the size hint, which the layout must ask for again; update()
        // repaints even where the size stays the same.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // A text 40 wide gives 40 + 8 + 8 + 1 = 57. The spare pixel leaves 41 inside the margins,
        // so the text is not elided at its own size.
        return {fm.horizontalAdvance(m_text) + chipRand.left() + chipRand.right() + 1,
                fm.height() + chipRand.top() + chipRand.bottom()};
    }
    QSize minimumSizeHint() const override
    {
        const QFontMetrics fm(font());
        // The chip may shrink to one wide letter and the ellipsis; without this the full text
        // would set the least width of the row.
        return {fm.horizontalAdvance(QStringLiteral("W…")) + chipRand.left() + chipRand.right(), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath kapsel;
        // Half a pixel in on each side keeps the antialiased edge inside the widget. A radius of
        // half the height rounds the ends fully.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        kapsel.addRoundedRect(r, r.height() / 2, r.height() / 2);
        painter.fillPath(kapsel, Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::chip));
        painter.setPen(Kit::colour(Kit::Role::primary, palette()));
        const QRect innen = rect().marginsRemoved(chipRand);
        painter.drawText(innen, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, innen.width()));
    }

private:
    QString m_text;
};

} // namespace

FlowChips::FlowChips(const QStringList& items, Anordnung anordnung, QWidget* parent)
    : QWidget(parent), m_anordnung(anordnung)
{
    if (m_anordnung == Anordnung::fliessend) {
        new FlowLayout(this, chipAbstand);
    } else {
        auto* spalte = new QVBoxLayout(this);
        spalte->setSpacing(chipAbstand);
    }
    layout()->setContentsMargins(0, 0, 0, 0);
    // Needs the layout made above, since setItems() works on layout() in each step.
    setItems(items);
}

void FlowChips::setItems(const QStringList& items)
{
    if (items == m_items && layout()->count() == items.size())
        return;
    m_items = items;
    // Chips keep their places and take the new texts; only those past the end go.
    for (int i = layout()->count() - 1; i >= int(m_items.size()); --i)
        delete layout()->itemAt(i)->widget();
    for (int i = 0; i < int(m_items.size()); ++i) {
        // The cast holds because only FlowChip widgets are added to this layout. The count grows
        // with each added chip, so the next index is again one past the end.
        if (i < layout()->count())
            static_cast<FlowChip*>(layout()->itemAt(i)->widget())->setText(m_items[i]);
        else if (m_anordnung == Anordnung::fliessend)
            layout()->addWidget(new FlowChip(m_items[i], this));
        else // each chip as wide as its own text, not as the column's
            static_cast<QVBoxLayout*>(layout())->addWidget(new FlowChip(m_items[i], this), 0, Qt::AlignLeft);
    }
    // Shown again only inside a parent: a chip list never becomes a window.
    if (m_items.isEmpty())
        hide();
    else if (parentWidget())
        show();
}

QList<QWidget*> FlowChips::chips() const
{
    QList<QWidget*> out;
    for (int i = 0; i < layout()->count(); ++i)
        out << layout()->itemAt(i)->widget();
    return out;
}

} // namespace kx
