#pragma once

#include <QToolButton>

namespace kx {

// A flat tool button whose text comes from data (a project or task name):
// it asks for the room of its whole text, and where the row has less it
// shows as much as fits, ended with "…", so a long name never pushes the
// controls beside it off the screen. An "&" in the text is shown as it is;
// the whole text is the button's accessible name.
class GekuerzterKnopf : public QToolButton {
    Q_OBJECT
public:
    explicit GekuerzterKnopf(QWidget* parent = nullptr);

    void setVoll(const QString& text);
    const QString& voll() const { return m_voll; }
    // The text as shown now, without the escaping of "&".
    QString sichtbarerText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void messen();
    void kuerzen();

    QString m_voll;
    QSize m_vollGroesse;
    int m_textBreite = 0;
};

} // namespace kx
