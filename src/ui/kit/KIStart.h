#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace kx {

// The row at the top of AI panels: what the run will do, and the button
// that starts it. The run starts only from this button (or Return while it
// is enabled), never by itself. Without LLM access the button is disabled
// and its tooltip says why.
class KIStart : public QWidget {
    Q_OBJECT
public:
    KIStart(const QString& beschreibung, const QString& knopf, std::function<void()> starten, QWidget* parent = nullptr);

    void setDeaktiviert(bool deaktiviert);
    QPushButton* knopf() const { return m_knopf; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void knopfFolgen();

    QPushButton* m_knopf;
    bool m_deaktiviert = false;
    std::function<void()> m_starten;
};

} // namespace kx
