#pragma once

#include <QWidget>

namespace kx {

// The row a review sheet shows while its LLM request runs: a small busy
// bar and what the AI is doing.
class LaufHinweis : public QWidget {
    Q_OBJECT
public:
    explicit LaufHinweis(const QString& text, QWidget* parent = nullptr);
};

} // namespace kx
