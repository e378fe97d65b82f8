#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kx {

// The updater's own failures, each with the German message the user sees.
class UpdateFehler : public std::exception {
public:
    explicit UpdateFehler(QString meldung) : m_meldung(std::move(meldung)), m_utf8(m_meldung.toUtf8()) {}

    const QString& meldung() const { return m_meldung; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_meldung;
    QByteArray m_utf8;
};

} // namespace kx
