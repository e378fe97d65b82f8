#pragma once

#include <QPlainTextEdit>

namespace kx {

// A borderless text field that grows downwards with its text, from one
// line up to `maxZeilen`. It reports only what the user typed: text set by
// the program raises no `bearbeitet`.
class WachsFeld : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit WachsFeld(const QString& platzhalter, int maxZeilen = 12, QWidget* parent = nullptr);

    // Replaces the text unless the user is typing in the field.
    void folgen(const QString& text);
    QString text() const { return toPlainText(); }

    // Lines the text takes when wrapped at the given widget width, at least one.
    int zeilenBei(int breite) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void bearbeitet(const QString& text);

private:
    int m_maxZeilen;
};

} // namespace kx
