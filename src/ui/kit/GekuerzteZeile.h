#pragma once

#include <QLabel>

namespace kx {

// A one-line plain-text label that shows as much of its text as fits and
// ends it with "…": a long name without blanks never pushes the controls
// beside it off the screen. The whole text stays its tool tip and its
// accessible name.
class GekuerzteZeile : public QLabel {
    Q_OBJECT
public:
    explicit GekuerzteZeile(QWidget* parent = nullptr);

    void setVoll(const QString& text);
    const QString& voll() const { return m_voll; }

    // Cut to a length any screen shows whole before it is measured or shown as tool tip.
    static QString begrenzt(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void kuerzen();

    QString m_voll;
};

} // namespace kx
