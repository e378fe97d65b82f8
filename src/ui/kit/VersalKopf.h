#pragma once

#include <QLabel>

namespace kx {

// A section head in small bold capitals, secondary colour. The marks over
// capitals ("Ä", "Ü") reach above the font's ascent in small sizes, and a
// label whose text starts at its top edge cut them off ("TATIGKEITEN"); the
// head keeps that room above its text, the same for every head so that
// heads side by side stand on one line.
class VersalKopf : public QLabel {
    Q_OBJECT
public:
    explicit VersalKopf(const QString& text, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void raumLassen();
};

} // namespace kx
