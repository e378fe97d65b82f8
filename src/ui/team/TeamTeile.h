#pragma once

#include "ui/kit/Kit.h"

#include <QString>

class QLabel;
class QWidget;

namespace kx {

class Kapsel;

// Small pieces the Team tab and the duplicates sheet share.
namespace TeamTeile {

// A symbol at a size in points, in a role colour.
QLabel* symbol(const QString& name, qreal points, Kit::Role role, qreal alpha = 1.0, QWidget* parent = nullptr);
// A plain-text label on one line in a text style and role colour.
QLabel* text(const QString& text, Kit::Text style, Kit::Role role, QWidget* parent = nullptr);
// A small capsule: text in a role colour on a tinted fill.
Kapsel* kapsel(const QString& text, Kit::Role textRole, Kit::Role fuellung, qreal alpha, QWidget* parent = nullptr);

} // namespace TeamTeile
} // namespace kx
