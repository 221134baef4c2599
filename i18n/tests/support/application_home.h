// The temporary home the application is started in by the language tests: configuration, data,
// cache and runtime folders of its own, the offscreen platform, no session bus, the agreement
// already accepted so that the main window comes at once, and a probe loaded into it with
// LD_PRELOAD.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace i18n_test {

class ApplicationHome : public ::testing::Test {
protected:
    // The probe library loaded into every start of the application.
    virtual QString probe() const = 0;

    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        const QString root = home_.path();
        for (const char* folder : {"config", "data", "cache", "runtime"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("HOME"), root);
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        environment_.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("LD_PRELOAD"), probe());
        // In an address-sanitizer build the probe is loaded ahead of the sanitizer's runtime.
        environment_.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        settings().setValue(QStringLiteral("Agreement/eula_v1"), true);
    }

    QSettings settings() const {
        return QSettings(home_.path() + QStringLiteral("/config/zelto.app/Zelto Image Compressor.conf"),
                         QSettings::IniFormat);
    }

    QTemporaryDir home_;
    QProcessEnvironment environment_;
};

}  // namespace i18n_test
