#pragma once

#include "ui/kit/Kapsel.h"

namespace kx {

// "fakturierbar" in green or "intern" in grey, on a capsule of that colour.
class AbrechnungsChip : public Kapsel {
    Q_OBJECT
public:
    explicit AbrechnungsChip(bool interaktiv, QWidget* parent = nullptr);

    void setFakturierbar(bool fakturierbar);
    bool fakturierbar() const { return m_fakturierbar; }
    // The width of the wider of its two texts, for a column of chips.
    static int breiteste();

private:
    bool m_fakturierbar = true;
};

} // namespace kx
