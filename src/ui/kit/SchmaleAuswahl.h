#pragma once

#include <QComboBox>

namespace kx {

// A combo box that takes the width its layout gives and asks for none for
// its entries, so a long entry (a device's name) never widens its column:
// the hints QComboBox gives under AdjustToMinimumContentsLengthWithIcon.
// That policy's setter builds the popup list at once, in every box of a
// window that is not even shown yet; this box builds it when first opened.
class SchmaleAuswahl : public QComboBox {
    Q_OBJECT
public:
    explicit SchmaleAuswahl(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace kx
