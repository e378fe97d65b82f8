#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPainter>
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

// Empty when every pixel of the label's text shows, else how many its edges
// cut: the marks over capitals ("Ä") reach above a small font's ascent.
inline QString zeichenAbgeschnitten(QLabel& label)
{
    const auto tinte = [](const QImage& bild) {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += qGray(bild.pixel(x, y)) < 250 ? 1 : 0;
        return n;
    };
    QImage imLabel(label.size(), QImage::Format_RGB32);
    imLabel.fill(Qt::white);
    label.render(&imLabel, QPoint(), QRegion(), QWidget::RenderFlags());
    // The same text as the label lays it out, with room all round.
    constexpr int rand = 20;
    QImage frei(label.size() + QSize(2 * rand, 2 * rand), QImage::Format_RGB32);
    frei.fill(Qt::white);
    {
        QPainter maler(&frei);
        maler.setFont(label.font());
        maler.setPen(label.palette().color(label.foregroundRole()));
        const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextDontClip;
        maler.drawText(label.contentsRect().translated(rand, rand), flags, label.text());
    }
    const int fehlt = tinte(frei) - tinte(imLabel);
    if (fehlt <= 0)
        return {};
    return u'„' + label.text() + QStringLiteral("“: %1 Bildpunkte der Schrift liegen außerhalb").arg(fehlt);
}

} // namespace kx::test
