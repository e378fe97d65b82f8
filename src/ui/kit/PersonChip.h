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

    // Shorter forms of a name for a narrow row, longest first: "Henrik
    // Möllering", "H. Möllering", "HM". A row's title keeps its room before
    // the name keeps its letters.
    static QStringList kurzformen(const QString& name);
};

} // namespace kx
