#include "applicationcycle.h"
#include "applicationdata.h"
#include "appsettings.h"
#include "languages.h"
#include "systemproxy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

void touch(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList names(const QList<QLocale> &locales)
{
    QStringList result;
    for (const QLocale &locale : locales)
        result.append(locale.name());
    return result;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("DRQ"));
        QCoreApplication::setApplicationName(QStringLiteral("Korwind Navigator update center"));
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath(QStringLiteral("config")));
    }

    void init()
    {
        QSettings().clear();
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
    }

    void settingsDefaults()
    {
        QCOMPARE(AppSettings::createBackups(), true);
        QCOMPARE(AppSettings::useProxy(), false);
        QCOMPARE(AppSettings::language(), QString());
        QCOMPARE(AppSettings::proxyAddress(), QString());
        QCOMPARE(AppSettings::proxyPort(), QStringLiteral("80"));

        const QString backups = m_home.filePath(QStringLiteral("VKT/backups"));
        QVERIFY(!QDir(backups).exists());
        QCOMPARE(AppSettings::backupsDirectory(), QDir::toNativeSeparators(backups));
        QVERIFY(QDir(backups).exists());
        QCOMPARE(AppSettings::downloadsDirectory(), QDir::toNativeSeparators(m_home.filePath(QStringLiteral("VKT/downloads"))));
        QVERIFY(QDir(m_home.filePath(QStringLiteral("VKT/downloads"))).exists());
    }

    void settingsRoundTrip()
    {
        AppSettings::setCreateBackups(false);
        AppSettings::setUseProxy(true);
        AppSettings::setBackupsDirectory(QStringLiteral("/data/backups"));
        AppSettings::setDownloadsDirectory(QStringLiteral("/data/downloads"));
        AppSettings::setLanguage(QLocale(QLocale::Russian, QLocale::Russia));
        AppSettings::setProxyAddress(QStringLiteral("proxy.local"));
        AppSettings::setProxyPort(QStringLiteral("3128"));

        QCOMPARE(AppSettings::createBackups(), false);
        QCOMPARE(AppSettings::useProxy(), true);
        QCOMPARE(AppSettings::backupsDirectory(), QStringLiteral("/data/backups"));
        QCOMPARE(AppSettings::downloadsDirectory(), QStringLiteral("/data/downloads"));
        QCOMPARE(AppSettings::language(), QStringLiteral("ru_RU"));
        QCOMPARE(AppSettings::proxyAddress(), QStringLiteral("proxy.local"));
        QCOMPARE(AppSettings::proxyPort(), QStringLiteral("3128"));
        // The keys are the ones stored files already use, the proxy host with one d.
        QCOMPARE(QSettings().value(QStringLiteral("proxyAdress")).toString(), QStringLiteral("proxy.local"));
    }

    void settingsOfTheWrongTypeGiveDefaults()
    {
        QSettings settings;
        settings.setValue(QStringLiteral("createBackups"), QStringLiteral("maybe"));
        settings.setValue(QStringLiteral("useProxy"), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        settings.sync();
        QCOMPARE(AppSettings::createBackups(), true);
        QCOMPARE(AppSettings::useProxy(), false);
    }

    void emptyProxySettingsFallBackToTheSystem()
    {
        qputenv("http_proxy", "http://cache.example:8080/");
        QCOMPARE(AppSettings::proxyAddress(), QStringLiteral("cache.example"));
        QCOMPARE(AppSettings::proxyPort(), QStringLiteral("8080"));
    }

    void systemProxyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("http entry among others") << "ftp=ftp.example:21;http=10.0.0.5:8080;https=10.0.0.5:8443"
                                                 << "10.0.0.5" << 8080;
        QTest::newRow("http entry first") << "http=10.0.0.5:3128;https=10.0.0.5:3129" << "10.0.0.5" << 3128;
        QTest::newRow("bare host") << "proxy.example" << "proxy.example" << 80;
        QTest::newRow("host and port") << "proxy.example:3128" << "proxy.example" << 3128;
        QTest::newRow("url form") << "http://proxy.example:8000/" << "proxy.example" << 8000;
        QTest::newRow("url with credentials") << "http://user:secret@proxy.corp:3128/" << "proxy.corp" << 3128;
        QTest::newRow("url with upper-case scheme") << "HTTP://proxy:8080" << "proxy" << 8080;
        QTest::newRow("url without port") << "http://proxy.corp/" << "proxy.corp" << 80;
        QTest::newRow("empty") << "" << "" << 80;
    }
    void systemProxyText()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString parsedHost = QStringLiteral("unchanged");
        int parsedPort = -1;
        QVERIFY(SystemProxy::parse(text, parsedHost, parsedPort));
        QCOMPARE(parsedHost, host);
        QCOMPARE(parsedPort, port);
    }

    void availableLanguages()
    {
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("KorwindNavigatorUpdater_ru_RU.qm")));
        touch(folder.filePath(QStringLiteral("KorwindNavigatorUpdater_de_DE.qm")));
        touch(folder.filePath(QStringLiteral("KorwindNavigatorUpdater_nonsense.qm")));
        touch(folder.filePath(QStringLiteral("KorwindNavigatorUpdater_en_GB.qm")));
        touch(folder.filePath(QStringLiteral("Other_fr_FR.qm")));
        QCOMPARE(names(Languages::available(folder.path())), QStringList({"de_DE", "ru_RU", "en_US"}));

        QTemporaryDir empty;
        QCOMPARE(names(Languages::available(empty.path())), QStringList({"en_US"}));
    }

    void chooseLanguage_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("mustSave");
        const QStringList ruEn = {"ru_RU", "en_US"};
        QTest::newRow("saved and available") << ruEn << "ru_RU" << "de_DE" << "ru_RU" << false;
        QTest::newRow("nothing saved: system") << ruEn << "" << "ru_RU" << "ru_RU" << false;
        QTest::newRow("nothing saved, system untranslated") << ruEn << "" << "de_DE" << "en_US" << false;
        QTest::newRow("saved one removed: system") << QStringList({"de_DE", "en_US"}) << "ru_RU" << "de_DE" << "de_DE" << true;
        QTest::newRow("saved one removed: English") << QStringList({"en_US"}) << "ru_RU" << "de_DE" << "en_US" << true;
        QTest::newRow("saved name is no locale") << ruEn << "klingon!" << "ru_RU" << "ru_RU" << true;
        QTest::newRow("any English") << ruEn << "en_GB" << "ru_RU" << "en_GB" << false;
    }
    void chooseLanguage()
    {
        QFETCH(QStringList, available);
        QFETCH(QString, saved);
        QFETCH(QString, system);
        QFETCH(QString, chosen);
        QFETCH(bool, mustSave);
        QList<QLocale> languages;
        for (const QString &name : available)
            languages.append(QLocale(name));
        bool save = !mustSave;
        QCOMPARE(Languages::choose(languages, saved, QLocale(system), save).name(), chosen);
        QCOMPARE(save, mustSave);
    }

    void unreadableTranslationIsSkipped()
    {
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("KorwindNavigatorUpdater_ru_RU.qm")), "this is no translation");
        ApplicationData data(folder.path());
        AppSettings::setLanguage(QLocale(QLocale::Russian, QLocale::Russia));
        data.installTranslations(data.chooseLanguage());
        QCOMPARE(data.currentLanguage().name(), QStringLiteral("ru_RU"));
        QCOMPARE(QCoreApplication::translate("MainWindow", "Korwind Navigator update center"),
                 QStringLiteral("Korwind Navigator update center"));
        data.installTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(data.currentLanguage().language(), QLocale::English);
    }

    // One text of each part of the program: a source change that loses a part's translations shows here.
    void everyPartIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        const QList<QPair<QByteArray, QByteArray>> texts = {
            {"MainWindow", "Searching for devices..."},
            {"BaseWindow", "Settings"},
            {"SettingsWidget", "Automatically create backups"},
            {"MapViewElement", "Will be updated"},
            {"UpdateStagesWidget", "Downloading files"},
            {"DeviceServices", "(don't unplug device until operation is completed)"},
            {"SelfUpdateInstaller", "Update installation error."},
            {"Utilities", "%1h "},
            {"UpdateCommand", "Installing maps"},
        };
        for (const QString &language : {QStringLiteral("de_DE"), QStringLiteral("ru_RU")}) {
            for (const auto &[context, source] : texts)
                QTest::addRow("%s %s", qPrintable(language), source.constData()) << language << context << source;
        }
    }
    void everyPartIsTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        ApplicationData data(QCoreApplication::applicationDirPath());
        data.installTranslations(QLocale(language));
        const QString translated = QCoreApplication::translate(context.constData(), source.constData());
        data.removeTranslators();
        QVERIFY2(translated != QString::fromUtf8(source), qPrintable(translated));
    }

    void restartCodeStartsAnotherCycle()
    {
        QList<int> results = {RestartExitCode, RestartExitCode, 3};
        int cycles = 0;
        const int exitCode = runApplicationCycles([&] { return results.at(cycles++); });
        QCOMPARE(cycles, 3);
        QCOMPARE(exitCode, 3);

        cycles = 0;
        results = {0};
        QCOMPARE(runApplicationCycles([&] { return results.at(cycles++); }), 0);
        QCOMPARE(cycles, 1);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
