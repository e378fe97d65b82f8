#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace kx::testing_records {

// Marks every text of one context as translated, so a test can tell that a
// label goes through the translation layer with its German text as the key.
class LabelTranslator : public QTranslator {
public:
    explicit LabelTranslator(const char* context) : m_context(context) { QCoreApplication::installTranslator(this); }
    ~LabelTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return {};
        return QStringLiteral("en:") + QString::fromUtf8(sourceText);
    }

private:
    const char* m_context;
};

} // namespace kx::testing_records
