#pragma once

#include <QWidget>

class QLabel;

namespace kx {

// The hint box of the time panels: a symbol and a wrapping text on a
// rounded box, orange when emphasised, else quiet.
class ZeitHinweis : public QWidget {
    Q_OBJECT
public:
    ZeitHinweis(const QString& icon, const QString& text, bool betont, QWidget* parent = nullptr);

    void setzen(const QString& icon, const QString& text, bool betont);
    QString icon() const { return m_icon; }
    QString text() const;
    bool betont() const { return m_betont; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void faerben();

    QString m_icon;
    bool m_betont = false;
    QLabel* m_symbol;
    QLabel* m_text;
};

} // namespace kx
