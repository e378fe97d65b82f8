#include "ui/kit/FehlerZeile.h"

#include "ui/kit/Kit.h"

#include <QLabel>
#include <QPointer>

namespace kx::FehlerZeile {

QLabel* neu(const QString& name, QWidget* parent)
{
    QLabel* zeile = Kit::textLabel(QString(), Kit::Text::callout, parent);
    zeile->setObjectName(name);
    zeile->setWordWrap(true);
    Kit::setTextRole(zeile, Kit::Role::red);
    zeile->hide();
    return zeile;
}

Melder melder(QLabel* zeile)
{
    return [zeile = QPointer<QLabel>(zeile)](const std::optional<QString>& text) {
        if (!zeile)
            return;
        zeile->setText(text.value_or(QString()));
        zeile->setVisible(text.has_value());
    };
}

} // namespace kx::FehlerZeile
