#pragma once

#include <QDBusConnection>
#include <QObject>

namespace kx {

// Tells when the computer is about to sleep, through logind on the given bus
// (the system bus in the program). It holds a "delay" sleep inhibitor, so the
// system waits until whoever listens to schlafKommt() has done its work;
// the inhibitor is released right after that signal and taken anew on waking.
// Without logind nothing is announced, and one line says so.
class SchlafWaechter : public QObject {
    Q_OBJECT
public:
    explicit SchlafWaechter(const QDBusConnection& bus, QObject* parent = nullptr);
    ~SchlafWaechter() override;

    bool haeltSperre() const { return m_sperre >= 0; }

Q_SIGNALS:
    // Delivered synchronously; the inhibitor is released once every receiver has returned.
    void schlafKommt();

private Q_SLOTS:
    void prepareForSleep(bool einschlafen);

private:
    void nimmSperre();
    void gibSperreFrei();
    void meldeEinmal(const QString& grund);

    QDBusConnection m_bus;
    int m_sperre = -1; // the inhibitor's file descriptor
    bool m_angefragt = false;
    bool m_gemeldet = false;
};

} // namespace kx
