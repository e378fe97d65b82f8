#pragma once

#include "ui/kit/Kapsel.h"

#include <optional>

namespace kx {

// The name of a responsible person in a capsule: external people get a
// dashed border, nobody reads "— wer?" in orange, and a caller's warning
// follows the name in bold red.
class PersonChip : public Kapsel {
    Q_OBJECT
public:
    PersonChip(const QString& name, bool extern_, std::optional<QString> warnung = std::nullopt,
               QWidget* parent = nullptr);
};

} // namespace kx
