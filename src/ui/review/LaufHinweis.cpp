/*
 * Builds a row from a small busy bar of fixed size and a wrapping text that takes the remaining
 * width.
 */
#include "ui/review/LaufHinweis.h"

#include "ui/kit/Kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace kx {

LaufHinweis::LaufHinweis(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    auto* bar = new QProgressBar(this);
    // An equal minimum and maximum put a QProgressBar in its busy state, which shows movement
    // instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, Kit::space::medium);
    bar->setAccessibleName(text);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    Kit::setTextRole(label, Kit::Role::secondary);

    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(0, Kit::space::page));
    zeile->setSpacing(Kit::space::medium);
    zeile->addWidget(bar, 0, Qt::AlignVCenter);
    zeile->addWidget(label, 1);
}

} // namespace kx
