#include "ui/kit/KitStil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QScreen>
#include <QStackedLayout>
#include <QStyleOption>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace kx {

int KitStil::ueberstand(const QFont& font)
{
    static QHash<QString, int> bekannt;
    const QString schluessel = font.key();
    if (const auto it = bekannt.constFind(schluessel); it != bekannt.cend())
        return *it;
    const QFontMetrics fm(font);
    // Glyph by glyph: the same ink as the laid-out string, without shaping a text for each new font.
    int oben = 0;
    for (const char16_t zeichen : u"ÄÖÜÉÂ")
        if (zeichen)
            oben = std::max(oben, -fm.boundingRect(QChar(zeichen)).top());
    return *bekannt.insert(schluessel, std::max(0, oben - fm.ascent()));
}

namespace {

// The calendar window a date field opens.
bool istKalender(const QWidget* widget)
{
    return widget->windowType() == Qt::Popup && qobject_cast<const QDateTimeEdit*>(widget->parentWidget());
}

// The list a combo box opens.
QAbstractItemView* aufklappListe(const QWidget* widget)
{
    auto* box = widget->windowType() == Qt::Popup ? qobject_cast<QComboBox*>(widget->parentWidget()) : nullptr;
    return box && widget->isAncestorOf(box->view()) ? box->view() : nullptr;
}

// The width a combo box's entries take as the menu entries its list draws.
int eintragsBreite(const QComboBox* box, const QAbstractItemView* liste)
{
    const QFontMetrics fm(liste->font());
    int breite = 0;
    for (int i = 0; i < box->count(); ++i) {
        QStyleOptionMenuItem eintrag;
        eintrag.initFrom(liste);
        eintrag.menuItemType = QStyleOptionMenuItem::Normal;
        eintrag.checkType = QStyleOptionMenuItem::NonExclusive;
        eintrag.text = box->itemText(i);
        eintrag.icon = box->itemIcon(i);
        eintrag.maxIconWidth = box->iconSize().width() + 4;
        eintrag.font = liste->font();
        // Measured as a menu measures its entries.
        const QSize text = fm.boundingRect(QRect(), Qt::TextSingleLine, eintrag.text).size();
        breite = std::max(breite, box->style()->sizeFromContents(QStyle::CT_MenuItem, &eintrag, text, box).width());
    }
    return breite;
}

// Qt makes the list as wide as the box's own text; its rows, drawn as menu
// entries with room for a check mark, need more and cut their text in the
// middle ("Wasserfal…tage-Gate"). The list gets the width of its widest row.
void listeVerbreitern(QWidget* fenster, QAbstractItemView* liste)
{
    int rand = fenster->width() - liste->viewport()->width();
    if (liste->verticalScrollBar()->isVisible())
        rand = std::max(rand, liste->verticalScrollBar()->width());
    const int breite = eintragsBreite(qobject_cast<QComboBox*>(fenster->parentWidget()), liste) + rand;
    if (breite <= fenster->width())
        return;
    const QRect bild = fenster->screen()->availableGeometry();
    QRect ort = fenster->geometry();
    ort.setWidth(std::min(breite, bild.width()));
    ort.moveLeft(std::max(bild.left(), std::min(ort.left(), bild.right() + 1 - ort.width())));
    fenster->setGeometry(ort);
}

} // namespace

void KitStil::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (istKalender(widget) || aufklappListe(widget)) {
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!ungemessen(label))
            raumGebenOderVormerken(label);
        // A font set later (a row turned bold, a caption made smaller) needs its own room.
        label->removeEventFilter(this);
        label->installEventFilter(this);
    }
}

bool KitStil::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        if (auto* w = qobject_cast<QWidget*>(objekt); w && istKalender(w) && (event->type() == QEvent::Show || w->isVisible()))
            kalenderPlatzieren(w);
    if (event->type() == QEvent::Show)
        if (auto* w = qobject_cast<QWidget*>(objekt))
            if (QAbstractItemView* liste = aufklappListe(w))
                listeVerbreitern(w, liste);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Show)
        if (auto* label = qobject_cast<QLabel*>(objekt); label && !ungemessen(label))
            raumGebenOderVormerken(label);
    return QProxyStyle::eventFilter(objekt, event);
}

namespace {

using Zeichnen = std::function<void(QPainter&, qreal, const QColor&)>;

// A small icon drawn at the sizes Qt asks for, in the text colour, faded.
QIcon gezeichnetJetzt(const QColor& farbe, const Zeichnen& zeichnen)
{
    QIcon icon;
    for (const int seite : {16, 32, 48}) {
        QPixmap bild(seite, seite);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        zeichnen(p, qreal(seite), farbe);
        p.end();
        icon.addPixmap(bild);
    }
    return icon;
}

// Every line edit with a clear button asks for its icon when made, but it
// shows only once there is text: the pictures are drawn on first use.
class SpaetGezeichnet : public QIconEngine {
public:
    SpaetGezeichnet(QColor farbe, Zeichnen zeichnen)
        : m_farbe(farbe)
        , m_zeichnen(std::move(zeichnen))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    QIconEngine* clone() const override { return new SpaetGezeichnet(m_farbe, m_zeichnen); }
    QString key() const override { return QStringLiteral("kx-spaet-gezeichnet"); }
    bool isNull() override { return false; }

private:
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = gezeichnetJetzt(m_farbe, m_zeichnen);
        return *m_icon;
    }

    QColor m_farbe;
    Zeichnen m_zeichnen;
    std::optional<QIcon> m_icon;
};

QIcon gezeichnet(const QPalette& palette, Zeichnen zeichnen)
{
    QColor farbe = palette.color(QPalette::Text);
    farbe.setAlphaF(0.45f);
    return QIcon(new SpaetGezeichnet(farbe, std::move(zeichnen)));
}

void kreuzImKreis(QPainter& p, qreal seite, const QColor& farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    const qreal rand = seite * 0.125;
    const QRectF kreis(rand, rand, seite - 2 * rand, seite - 2 * rand);
    p.drawEllipse(kreis);
    // The cross is cut out of the disc, so it shows the field behind it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, seite / 10.0, Qt::SolidLine, Qt::RoundCap));
    const qreal arm = kreis.width() * 0.2;
    const QPointF mitte = kreis.center();
    p.drawLine(mitte + QPointF(-arm, -arm), mitte + QPointF(arm, arm));
    p.drawLine(mitte + QPointF(-arm, arm), mitte + QPointF(arm, -arm));
}

// Two chevrons pointing right, or down for a vertical bar.
void doppelpfeil(QPainter& p, qreal seite, const QColor& farbe, bool senkrecht)
{
    p.setPen(QPen(farbe, seite / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (senkrecht) {
        p.translate(seite, 0);
        p.rotate(90);
    }
    for (const qreal x : {0.3, 0.55}) {
        const QPointF spitze(seite * (x + 0.15), seite * 0.5);
        p.drawPolyline(QList<QPointF>{{seite * x, seite * 0.3}, spitze, {seite * x, seite * 0.7}});
    }
}

} // namespace

QIcon KitStil::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    const QPalette& palette = option ? option->palette : widget ? widget->palette() : QApplication::palette();
    switch (icon) {
    case SP_LineEditClearButton:
        return gezeichnet(palette, kreuzImKreis);
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
        return gezeichnet(palette, [senkrecht = icon == SP_ToolBarVerticalExtensionButton](QPainter& p, qreal seite,
                                                                                          const QColor& farbe) {
            doppelpfeil(p, seite, farbe, senkrecht);
        });
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

namespace {

// The layout, `layout` or one nested in it, that holds `widget` itself.
const QLayout* halter(const QLayout& layout, const QWidget& widget)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* eintrag = layout.itemAt(i);
        if (eintrag->widget() == &widget)
            return &layout;
        if (const QLayout* innen = eintrag->layout())
            if (const QLayout* gefunden = halter(*innen, widget))
                return gefunden;
    }
    return nullptr;
}

} // namespace

bool KitStil::ungemessen(const QLabel* label)
{
    // Hidden on purpose in a layout that sizes it again when it is shown
    // and leaves it out meanwhile: not a stack, which measures its hidden
    // pages, nor one told to keep its room. A label placed by hand may be
    // sized while hidden, so it gets its room at once.
    if (!label->testAttribute(Qt::WA_WState_ExplicitShowHide) || !label->isHidden()
        || label->sizePolicy().retainSizeWhenHidden())
        return false;
    const QWidget* eltern = label->parentWidget();
    const QLayout* layout = eltern && eltern->layout() ? halter(*eltern->layout(), *label) : nullptr;
    return layout && !qobject_cast<const QStackedLayout*>(layout);
}

void KitStil::raumGeben(QLabel* label)
{
    QMargins rand = label->contentsMargins();
    const int noetig = ueberstand(label->font());
    if (rand.top() < noetig) {
        rand.setTop(noetig);
        label->setContentsMargins(rand);
    }
}

namespace {

int aufschuebe = 0;

struct Schritt {
    QPointer<const QObject> ziel;
    std::function<void()> tun;
};

QList<Schritt>& aufgeschobeneSchritte()
{
    static QList<Schritt> schritte;
    return schritte;
}

} // namespace

void KitStil::raumGebenOderVormerken(QLabel* label)
{
    // A label may have gone, or been hidden from its layout, by then.
    mitSchrift(label, [label] {
        if (!ungemessen(label))
            raumGeben(label);
    });
}

void KitStil::mitSchrift(const QObject* ziel, std::function<void()> schritt)
{
    if (aufschuebe > 0)
        aufgeschobeneSchritte().append({ziel, std::move(schritt)});
    else
        schritt();
}

KitStil::Aufschub::Aufschub()
{
    ++aufschuebe;
}

KitStil::Aufschub::~Aufschub()
{
    if (--aufschuebe > 0)
        return;
    for (const Schritt& schritt : std::exchange(aufgeschobeneSchritte(), {}))
        if (schritt.ziel)
            schritt.tun();
}

QPoint KitStil::unterOderUeber(const QRect& feld, const QSize& groesse, const QRect& bild)
{
    int y = feld.bottom() + 1;
    if (y + groesse.height() > bild.bottom() + 1 && feld.top() - groesse.height() >= bild.top())
        y = feld.top() - groesse.height();
    y = std::max(bild.top(), std::min(y, bild.bottom() + 1 - groesse.height()));
    const int x = std::max(bild.left(), std::min(feld.left(), bild.right() + 1 - groesse.width()));
    return {x, y};
}

void KitStil::kalenderPlatzieren(QWidget* kalender)
{
    const QWidget* feld = kalender->parentWidget();
    const QRect feldRect(feld->mapToGlobal(QPoint(0, 0)), feld->size());
    QScreen* schirm = QGuiApplication::screenAt(feldRect.center());
    if (!schirm)
        schirm = feld->screen();
    const QPoint ziel = unterOderUeber(feldRect, kalender->size(), schirm->availableGeometry());
    if (ziel != kalender->pos())
        kalender->move(ziel);
}

void KitStil::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_PushButton) {
        QProxyStyle::drawControl(element, option, painter, widget);
        // A flat button draws no panel, and the style shows its focus only
        // on the panel: reached with the keyboard it gets the focus frame
        // the kit's other controls show.
        const auto* knopf = qstyleoption_cast<const QStyleOptionButton*>(option);
        const State tastatur = State_HasFocus | State_KeyboardFocusChange;
        if (knopf && (knopf->features & QStyleOptionButton::Flat) && (knopf->state & tastatur) == tastatur) {
            QStyleOptionFocusRect fokus;
            fokus.QStyleOption::operator=(*knopf);
            proxy()->drawPrimitive(PE_FrameFocusRect, &fokus, painter, widget);
        }
        return;
    }
    const auto* box = element == CE_ComboBoxLabel ? qstyleoption_cast<const QStyleOptionComboBox*>(option) : nullptr;
    if (!box || box->editable) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The room the style leaves the text: the field less the icon and the margins it draws around both.
    QStyleOptionComboBox gekuerzt = *box;
    const QRect feld = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
    const int symbol = box->currentIcon.isNull() ? 0 : box->iconSize.width() + 4;
    gekuerzt.currentText = box->fontMetrics.elidedText(box->currentText, Qt::ElideRight, feld.width() - symbol - 2);
    QProxyStyle::drawControl(element, &gekuerzt, painter, widget);
}

void KitStil::einrichten()
{
    QApplication::setStyle(new KitStil);
}

} // namespace kx
