#pragma once

#include <QWidget>

namespace kx {

// The hint over the project screen's main column while files are dragged
// over it: a faint accent fill, a dashed accent border and the label
// "Als Projekt-Dokument hinzufügen". It lets every click through.
class DropHinweis : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal deckkraft READ deckkraft WRITE setDeckkraft)
public:
    explicit DropHinweis(QWidget* parent);

    qreal deckkraft() const { return m_deckkraft; }
    void setDeckkraft(qreal deckkraft);
    static QString text();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_deckkraft = 0;
};

} // namespace kx
