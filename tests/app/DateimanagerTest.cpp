#include "app/Dateimanager.h"
#include "support/PrivaterBus.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Stands in for a desktop file manager on the private bus.
class FileManagerErsatz : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> gezeigt;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        gezeigt.append(uris);
    }
};

// Takes what would go to the desktop's opener.
class OeffnerErsatz : public QObject {
    Q_OBJECT
public:
    QList<QUrl> geoeffnet;

public Q_SLOTS:
    void oeffnen(const QUrl& url) { geoeffnet.append(url); }
};

class DateimanagerTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QDesktopServices::setUrlHandler(u"file"_s, &oeffner, "oeffnen");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        IsolatedTest::TearDown();
    }
    OeffnerErsatz oeffner;
};

TEST_F(DateimanagerTest, FileManagerGetsTheLocationAsAURLArgument)
{
    test::PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection dienst = QDBusConnection::connectToBus(bus.adresse, u"kx-filemanager"_s);
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-programm"_s);
    FileManagerErsatz ersatz;
    ASSERT_TRUE(dienst.registerService(u"org.freedesktop.FileManager1"_s));
    ASSERT_TRUE(dienst.registerObject(u"/org/freedesktop/FileManager1"_s, &ersatz, QDBusConnection::ExportAllSlots));

    // Blanks, quotes and shell syntax in a title reach the file manager as one encoded URL.
    const QString pfad = env().dataDir() + u"/Jour fixe \"A\"; $(touch x) & b/protokoll.docx"_s;
    Dateimanager::zeigen(QUrl::fromLocalFile(pfad), programm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ersatz.gezeigt.isEmpty(); }, 5000));
    EXPECT_EQ(ersatz.gezeigt.front(), QStringList{QUrl::fromLocalFile(pfad).toString()});
    EXPECT_EQ(QUrl(ersatz.gezeigt.front().front()).toLocalFile(), pfad);
    EXPECT_TRUE(test::bleibt([&] { return oeffner.geoeffnet.isEmpty(); }, 200)) << "no second way was taken";

    QDBusConnection::disconnectFromBus(u"kx-filemanager"_s);
    QDBusConnection::disconnectFromBus(u"kx-programm"_s);
}

TEST_F(DateimanagerTest, WithoutAFileManagerTheFolderIsOpened)
{
    test::PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-allein"_s);
    const QString ordner = env().dataDir() + u"/recordings/20260305-143000"_s;
    ASSERT_TRUE(QDir().mkpath(ordner));

    // A file opens the folder that holds it; a folder opens itself; a missing one its parent.
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner + u"/protokoll.docx"_s), programm);
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner), programm);
    Dateimanager::zeigen(QUrl::fromLocalFile(ordner + u"-fehlt"_s), programm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return oeffner.geoeffnet.size() == 3; }, 5000));
    // The three answers of the bus may come back in any order.
    QStringList geoeffnet;
    for (const QUrl& url : oeffner.geoeffnet)
        geoeffnet.append(url.toString());
    geoeffnet.sort();
    QStringList erwartet{QUrl::fromLocalFile(ordner).toString(), QUrl::fromLocalFile(ordner).toString(),
                         QUrl::fromLocalFile(env().dataDir() + u"/recordings"_s).toString()};
    erwartet.sort();
    EXPECT_EQ(geoeffnet, erwartet);
    QDBusConnection::disconnectFromBus(u"kx-allein"_s);
}

} // namespace
} // namespace kx

#include "DateimanagerTest.moc"
