// Display texts for numbers, sizes, speeds, distances, prices, durations, dates and key
// sequences; date and time parsing; pixmaps to and from base64; character counts. All static,
// for the main thread; QML reaches them through a singleton object.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <chrono>

namespace Base {

class Transform : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool usingAmPmFormat READ usingAmPmFormat CONSTANT)
    Q_PROPERTY(int timezoneOffset READ timezoneOffset CONSTANT)
public:
    explicit Transform(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString countToString(int value);
    Q_INVOKABLE static QString countToString(int value, int cutomOrder);
    Q_INVOKABLE static QString doubleToString(double value, uint precision = 0, bool removeDecimalZero = true);
    // Milliseconds as a clock text in `format`, or rounded words for "remain", "remain-short", "left".
    Q_INVOKABLE static QString timeToString(qlonglong time, QString format = QStringLiteral("hh:mm:ss.zzz"));
    Q_INVOKABLE static QString countdownToString(int secs);
    Q_INVOKABLE static QString dateTimeToString(const QDateTime& time, const QString& format);
    Q_INVOKABLE static int timezoneOffsetMs(const QDateTime& date);
    Q_INVOKABLE static QDateTime today();
    Q_INVOKABLE static QString timeToString(const QDateTime& time);
    Q_INVOKABLE static QDateTime parseDateTime(const QString& str, const QString& format = QStringLiteral("dd.MM.yyyy hh:mm"));
    Q_INVOKABLE static QDateTime parseTime(const QString& str, const QString& format = QStringLiteral("hh:mm"),
                                           QDateTime dateTime = QDateTime::currentDateTime());
    Q_INVOKABLE static QString storageSizeToString(qulonglong size, const QString& format = QString(),
                                                   bool removeDecimalZero = true);
    Q_INVOKABLE static QString speedToString(qlonglong size);
    Q_INVOKABLE static QString distanceToString(int meters);
    Q_INVOKABLE static QString priceToString(double value);
    Q_INVOKABLE static QString keySequenceToString(const QVariant& sequence);
    Q_INVOKABLE static QPixmap base64ToPixmap(const QString& base64);
    Q_INVOKABLE static QString pixmapToBase64(const QPixmap& pixmap);
    Q_INVOKABLE static qulonglong countUnicodeSymbols(const QString& str);
    Q_INVOKABLE static bool containsEmoji(const QString& str);
    Q_INVOKABLE static QString standaloneMonthName(int month, QLocale::FormatType type = QLocale::LongFormat);
    Q_INVOKABLE static QString numberToStringZeroPad(int number, int digitsNum);
    Q_INVOKABLE static int countDigits(int number);

    static bool usingAmPmFormat();
    static int timezoneOffset();
    static QDateTime timePointToDateTime(const std::chrono::system_clock::time_point& point);
};

}  // namespace Base
