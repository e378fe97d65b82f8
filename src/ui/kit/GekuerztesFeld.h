#pragma once

#include <QLineEdit>

namespace kx {

// A one-line edit field that, while not being edited, shows as much of its
// text as fits and ends it with "…" instead of scrolling it; with the focus
// it shows and edits the whole text. Only the painting changes: text(), the
// signals and what the field saves stay those of QLineEdit. A cut text is
// the field's tool tip.
class GekuerztesFeld : public QLineEdit {
    Q_OBJECT
public:
    explicit GekuerztesFeld(QWidget* parent = nullptr);

    // What the field shows now: the whole text while it has the focus or
    // while it fits, otherwise its start with "…".
    QString sichtbarerText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect textRaum() const;
    void tooltipFolgen();
};

} // namespace kx
