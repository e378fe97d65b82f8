#include "ui/kit/KitStil.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>

namespace kx {

int KitStil::ueberstand(const QFont& font)
{
    static QHash<QString, int> bekannt;
    const QString schluessel = font.key();
    if (const auto it = bekannt.constFind(schluessel); it != bekannt.cend())
        return *it;
    const QFontMetrics fm(font);
    const int oben = -fm.tightBoundingRect(QStringLiteral("ÄÖÜÉÂ")).top();
    return *bekannt.insert(schluessel, std::max(0, oben - fm.ascent()));
}

void KitStil::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        raumGeben(label);
        // A font set later (a row turned bold, a caption made smaller) needs its own room.
        label->removeEventFilter(this);
        label->installEventFilter(this);
    }
}

bool KitStil::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        if (auto* label = qobject_cast<QLabel*>(objekt))
            raumGeben(label);
    return QProxyStyle::eventFilter(objekt, event);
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

void KitStil::einrichten()
{
    QApplication::setStyle(new KitStil);
}

} // namespace kx
