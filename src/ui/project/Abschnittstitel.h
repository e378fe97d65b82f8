#pragma once

#include <QWidget>

namespace kx {

// The heading of a section of the project screen: symbol and text in the
// bold third-level title font.
class Abschnittstitel : public QWidget {
    Q_OBJECT
public:
    Abschnittstitel(const QString& symbol, const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace kx
