/*
 * Paints a vertical track with a dot, a label and a connecting bar per status. The position in
 * alleAufgabenStatus is compared with the number of the current status to pick the colours, so the
 * enum values must count from 0 in the order of that list. sizeHint and paintEvent share the
 * constants below and zeilenHoehe; a change to one has to be matched in the other.
 */
#include "ui/inspector/StatusStepper.h"

#include "ui/kit/Kit.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"

#include <QPainter>

namespace kx {

namespace {

constexpr int punkt = 10;
constexpr int balken = 14;
constexpr int luecke = 8;

} // namespace

StatusStepper::StatusStepper(QWidget* parent)
    : QWidget(parent)
{
    setFont(Kit::font(Kit::Text::caption));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Statusmodell"));
}

QString StatusStepper::symbol(ProjektAufgabeStatus status)
{
    switch (status) {
    case ProjektAufgabeStatus::geplant: return QStringLiteral("circle");
    case ProjektAufgabeStatus::imPool: return QStringLiteral("tray.circle");
    case ProjektAufgabeStatus::inBearbeitung: return QStringLiteral("circle.lefthalf.filled");
    case ProjektAufgabeStatus::inTest: return QStringLiteral("checkmark.seal");
    case ProjektAufgabeStatus::zurAbnahme: return QStringLiteral("hand.raised.circle");
    case ProjektAufgabeStatus::abgenommen: return QStringLiteral("checkmark.circle.fill");
    }
    // Reached only by a value outside the enum. Without a default case, compilers that check enum
    // switches can point out a status added later.
    return {};
}

void StatusStepper::setStatus(ProjektAufgabeStatus status)
{
    // The size does not depend on the status, so a change needs a repaint but no new layout.
    if (status == m_status)
        return;
    m_status = status;
    setAccessibleDescription(uiLabel(status));
    update();
}

int StatusStepper::zeilenHoehe() const
{
    // The row fits the taller of text and dot, plus 2: a font 16 pixels high gives 18, one of 8
    // pixels gives 12 because the dot's 10 decide.
    return std::max(fontMetrics().height(), punkt) + 2;
}

QSize StatusStepper::sizeHint() const
{
    const int n = int(alleAufgabenStatus.size());
    // Every label is measured in bold, since each can become the current one; the width then stays
    // the same whichever status is set.
    QFont fett = Kit::bold(font());
    int breite = 0;
    for (ProjektAufgabeStatus s : alleAufgabenStatus)
        breite = std::max(breite, QFontMetrics(fett).horizontalAdvance(uiLabel(s)));
    // There is one gap fewer than rows: six rows of 18 pixels and five gaps of 14 make 178.
    return {punkt + luecke + breite + luecke + 16, n * zeilenHoehe() + (n - 1) * balken};
}

void StatusStepper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const int aktuell = int(m_status);
    const int h = zeilenHoehe();
    int y = 0;
    for (int i = 0; i < int(alleAufgabenStatus.size()); ++i) {
        const ProjektAufgabeStatus s = alleAufgabenStatus[std::size_t(i)];
        const int mitte = y + h / 2;
        QColor fuellung = i < aktuell ? Kit::colour(Kit::Role::green, pal)
            : i == aktuell            ? Kit::colour(Kit::Role::blue, pal)
                                      : Kit::withAlpha(Kit::colour(Kit::Role::secondary, pal), 0.35);
        p.setPen(Qt::NoPen);
        p.setBrush(fuellung);
        p.drawEllipse(QRectF(0, mitte - punkt / 2.0, punkt, punkt));
        if (i + 1 < int(alleAufgabenStatus.size())) {
            const QColor bar = i < aktuell ? Kit::withAlpha(Kit::colour(Kit::Role::green, pal), 0.5)
                                           : Kit::withAlpha(Kit::colour(Kit::Role::secondary, pal), 0.25);
            // Runs from the bottom of this dot to the top of the next. With rows of 18 the first
            // dot spans 4 to 14 and the second starts at 36, so the bar is 14 + (18 - 10) = 22
            // long.
            p.fillRect(QRectF(punkt / 2.0 - 1, mitte + punkt / 2.0, 2, balken + (h - punkt) / 1.0), bar);
        }
        QFont f = font();
        f.setBold(i == aktuell);
        p.setFont(f);
        p.setPen(i < aktuell ? Kit::colour(Kit::Role::green, pal)
                 : i == aktuell ? Kit::colour(Kit::Role::primary, pal)
                                : Kit::colour(Kit::Role::secondary, pal));
        const QString text = uiLabel(s);
        const int x = punkt + luecke;
        p.drawText(QRect(x, y, width() - x, h), Qt::AlignVCenter | Qt::AlignLeft, text);
        if (i == aktuell) {
            // Measured with f, the bold font the label was just drawn in; the regular font would
            // put the symbol too far left.
            const int sx = x + QFontMetrics(f).horizontalAdvance(text) + luecke;
            const int px = Kit::symbolPixels(10);
            p.drawPixmap(sx, mitte - px / 2,
                         symbolPixmap(symbol(s), px, Kit::colour(StatusKapsel::farbe(s), pal), devicePixelRatioF()));
        }
        y += h + balken;
    }
}

} // namespace kx
