#pragma once

#include <QAbstractButton>

namespace kx {

// A toggle drawn as a small checkbox: the square and the label form one
// button. The square shows the bound value only: a click asks for the
// opposite value through wechselGewuenscht() and leaves the square as it
// is until the owner calls setWert() (a row that waits for the server's
// answer keeps showing the server's value).
class CheckboxLikeToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit CheckboxLikeToggle(const QString& label, QWidget* parent = nullptr);

    bool wert() const { return m_wert; }
    const QString& label() const { return m_label; }
    void setWert(bool an);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A click or the space key: the value the user asks for.
    void wechselGewuenscht(bool neu);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int quadrat() const;

    // Kept apart from QAbstractButton's text, which would turn an "&" into a shortcut.
    QString m_label;
    bool m_wert = false;
};

} // namespace kx
