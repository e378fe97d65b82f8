#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

namespace kx::test {

// Empty when the label shows its whole text at its present size, else what is cut.
inline QString abgeschnitten(const QLabel& label)
{
    const QString was = u'„' + label.text() + QStringLiteral("“: ");
    if (label.wordWrap()) {
        if (label.minimumSizeHint().width() > label.width())
            return was + QStringLiteral("ein Wort ist breiter als %1 px").arg(label.width());
        if (label.heightForWidth(label.width()) > label.height())
            return was + QStringLiteral("braucht %1 px Höhe, hat %2").arg(label.heightForWidth(label.width())).arg(label.height());
        return {};
    }
    if (label.sizeHint().width() > label.width())
        return was + QStringLiteral("braucht %1 px Breite, hat %2").arg(label.sizeHint().width()).arg(label.width());
    return {};
}

// The same for a button's text beside its icon.
inline QString abgeschnitten(const QAbstractButton& knopf)
{
    if (knopf.sizeHint().width() > knopf.width())
        return u'„' + knopf.text() + QStringLiteral("“: braucht %1 px Breite, hat %2").arg(knopf.sizeHint().width()).arg(knopf.width());
    return {};
}

} // namespace kx::test
