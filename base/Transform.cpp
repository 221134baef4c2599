/*
 * Picks a unit or pattern for a value, scales the value and puts the number into a translated
 * template. Two locales are at work: the default one, constructed anew in the methods that use it,
 * supplies separators and names, while a copy of the system's, kept from program load, settles
 * units of length and the AM/PM question. Apart from that copy and one cached answer, the methods
 * keep no state, so they can be called in any order. Several of them answer input they cannot show
 * with an empty string.
 */
#include "base/Transform.h"

#include "velmora/core/utf.h"
#include "velmora/emoji/emoji.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <cstdlib>

namespace Base {

namespace {

// Taken while the program loads, before anything can change the default locale. Serves the
// measurement system and the AM/PM question only.
const QLocale systemLocale = QLocale::system();

// The texts of this file belong to the translation context "QCoreApplication"; a text passed on as
// a pointer carries the marker that the catalogue extraction looks for.
QString translated(const char* text, const char* disambiguation = nullptr, int n = -1) {
    // With n at -1 no plural form is chosen and "%n" stays untouched; from 0 up, n selects the
    // form and replaces "%n".
    return QCoreApplication::translate("QCoreApplication", text, disambiguation, n);
}

// A text with its disambiguation ("%1 m" is a number of minutes in a duration, of metres in a distance).
struct Text {
    // QT_TRANSLATE_NOOP3 expands to a braced pair of text and comment, which initialises these two
    // fields, so their order matters.
    const char* source;
    const char* disambiguation;
};

// t tenths: "12k" when whole, "1.2k" otherwise; digits independent of the locale.
QString tenths(long long t, const char* pattern) {
    const QString number = t % 10 == 0 ? QString::number(t / 10) : QString::number(double(t) / 10.0, 'f', 1);
    return translated(pattern).arg(number);
}

// Replaces exactly one QChar, so the length never changes even where the upper case of a letter is
// longer than one character.
QString capitalised(const QString& name, const QLocale& locale) {
    if (name.isEmpty()) return name;
    QString result = name;
    const QString upper = locale.toUpper(name.left(1));
    if (!upper.isEmpty()) result[0] = upper.at(0);
    return result;
}

}  // namespace

// Integer division cuts off and never rounds up: 1299 becomes 12 tenths, "1.2k"; 99999 becomes
// "99.9k"; 123456 loses its decimal and reads "123k". Negative values fall under the first test
// and are written in full.
QString Transform::countToString(int value) {
    if (value < 1000) return QString::number(value);
    if (value < 100000) return tenths(value / 100, QT_TRANSLATE_NOOP("QCoreApplication", "%1k"));
    if (value < 1000000) return QCoreApplication::translate("QCoreApplication", "%1k").arg(value / 1000);
    return tenths(value / 100000, QT_TRANSLATE_NOOP("QCoreApplication", "%1m"));
}

// Writes a value in the unit belonging to another order of magnitude, such as that of an axis.
// Within two orders the plain form is kept; beyond that the unit is forced: 5000000 has order 6,
// so with cutomOrder 3 it reads "5000k", and 50 with cutomOrder 6 reads "0m".
QString Transform::countToString(int value, int cutomOrder) {
    // The logarithm is undefined for zero and negative values, so these count as order 0.
    int order = value > 0 ? int(std::floor(std::log10(double(value)))) : 0;
    if (order < 1) order = 0;
    if (std::abs(order - cutomOrder) <= 2) return countToString(value);
    switch (cutomOrder) {
    case 3:
    case 4:
        return tenths(value / 100, QT_TRANSLATE_NOOP("QCoreApplication", "%1k"));
    case 5:
        return QCoreApplication::translate("QCoreApplication", "%1k").arg(value / 1000);
    case 6:
    case 7:
        return tenths(value / 100000, QT_TRANSLATE_NOOP("QCoreApplication", "%1m"));
    case 8:
        return QCoreApplication::translate("QCoreApplication", "%1m").arg(value / 1000000);
    default:
        return QString::number(value);
    }
}

QString Transform::doubleToString(double value, uint precision, bool removeDecimalZero) {
    QString text = QLocale().toString(value, 'f', int(precision));
    // Only a fraction made up wholly of zeros is dropped: with precision 2, 3.00 becomes "3" but
    // 2.50 stays. The extra character chopped is the decimal separator.
    if (precision > 0 && removeDecimalZero && text.endsWith(QString(int(precision), u'0'))) {
        text.chop(int(precision) + 1);
    }
    return text;
}

QString Transform::timeToString(qlonglong time, QString format) {
    const qlonglong hours = time / 3600000;
    const qlonglong minutes = (time % 3600000) / 60000;
    const qlonglong seconds = (time % 60000) / 1000;
    const qlonglong milliseconds = time % 1000;
    // Overlaps with hours, which is not reduced by whole days; the branches below must therefore
    // test days first.
    const qlonglong days = time / 86400000;

    const bool remain = format == u"remain";
    const bool remainShort = format == u"remain-short";
    const bool left = format == u"left";
    if (remain || remainShort || left) {
        // The short form takes its number through "%1"; the other two pass it as the plural count,
        // so that a translation can inflect the noun.
        auto words = [&](Text shortForm, const char* leftForm, const char* remainForm, qlonglong n) {
            if (remainShort) return translated(shortForm.source, shortForm.disambiguation).arg(n);
            return translated(left ? leftForm : remainForm, "", int(n));
        };
        if (days >= 1) {
            return words(QT_TRANSLATE_NOOP3("QCoreApplication", "%1 d", "duration"),
                         QT_TRANSLATE_N_NOOP("QCoreApplication", "%n day(s) ago"),
                         QT_TRANSLATE_N_NOOP("QCoreApplication", "%n day(s)"), days);
        }
        // Rounds up from 31 minutes: 1 h 30 min gives 1, 1 h 31 min gives 2.
        if (hours >= 1) {
            return words(QT_TRANSLATE_NOOP3("QCoreApplication", "%1 h", "duration"),
                         QT_TRANSLATE_N_NOOP("QCoreApplication", "%n hour(s) ago"),
                         QT_TRANSLATE_N_NOOP("QCoreApplication", "%n hour(s)"), hours + (minutes >= 31 ? 1 : 0));
        }
        // Rounds up from 31 seconds, except in the last minute of the hour: 59 min 40 s stays 59
        // and never reads as 60 minutes.
        if (minutes >= 1) {
            return words(QT_TRANSLATE_NOOP3("QCoreApplication", "%1 m", "duration"),
                         QT_TRANSLATE_N_NOOP("QCoreApplication", "%n minute(s) ago"),
                         QT_TRANSLATE_N_NOOP("QCoreApplication", "%n minute(s)"),
                         minutes + (seconds >= 31 && minutes != 59 ? 1 : 0));
        }
        // Below ten the seconds are exact; above, they go to tens, mostly upwards: 12 gives 10, 13
        // gives 20. Everything from 50 on stays 50, so 60 seconds never appears.
        qlonglong shown = seconds;
        if (seconds >= 10) {
            const qlonglong tens = seconds / 10 * 10;
            shown = (seconds % 10 <= 2 || tens == 50) ? tens : tens + 10;
        }
        return words(QT_TRANSLATE_NOOP3("QCoreApplication", "%1 s", "duration"),
                     QT_TRANSLATE_N_NOOP("QCoreApplication", "%n second(s) ago"),
                     QT_TRANSLATE_N_NOOP("QCoreApplication", "%n second(s)"), shown);
    }

    // Only an upper-case hour field is removed: "HH:mm:ss" at five minutes gives "05:00", while
    // "hh" keeps its zeros.
    if (hours == 0) format.remove(QRegularExpression(QStringLiteral("(H)+:")));
    // QTime holds a time of day, so a day or more has no clock text.
    if (hours >= 24 || time < 0) return {};
    return QTime(int(hours), int(minutes), int(seconds), int(milliseconds)).toString(format);
}

// Minutes are not split into hours, and zero minutes get no padding: 5 gives "0:05", 65 gives
// "01:05", 3700 gives "61:40".
QString Transform::countdownToString(int secs) {
    const int minutes = secs / 60;
    QString text = QString::number(double(minutes), 'g', 6);
    if (minutes >= 1 && minutes <= 9) text.prepend(u'0');
    const int rest = secs % 60;
    return text + u':' + (rest < 10 ? QStringLiteral("0") : QString()) + QString::number(rest);
}

// Formats the whole text first, then formats the month and weekday fields alone to learn which
// names to look for and capitalise in it: French "5 mai" becomes "5 Mai".
QString Transform::dateTimeToString(const QDateTime& time, const QString& format) {
    const QLocale locale;
    QString text = locale.toString(time, format);
    for (const QString& pattern : {QStringLiteral("M{3,4}"), QStringLiteral("d{3,4}")}) {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(format);
        if (!match.hasMatch()) continue;
        const QString token = match.captured(0);
        const QString name = locale.toString(time, token);
        // Replacing an empty string would insert the replacement between all the characters.
        if (name.isEmpty()) continue;
        QString replacement = capitalised(name, locale);
        // Locales may abbreviate to more than three characters: French "janv." is shown as "Jan".
        if (token.size() == 3) replacement = replacement.left(3);
        text.replace(name, replacement, Qt::CaseSensitive);
    }
    return text;
}

int Transform::timezoneOffsetMs(const QDateTime& date) { return date.offsetFromUtc() * 1000; }

// startOfDay() also copes with zones where a clock change skips midnight; it then gives the first
// moment that exists.
QDateTime Transform::today() { return QDate::currentDate().startOfDay(); }

QString Transform::timeToString(const QDateTime& time) {
    return QLocale().toString(time, usingAmPmFormat() ? QStringLiteral("h ap") : QStringLiteral("hh:mm"));
}

QDateTime Transform::parseDateTime(const QString& str, const QString& format) {
    return QLocale().toDateTime(str, format);
}

QDateTime Transform::parseTime(const QString& str, const QString& format, QDateTime dateTime) {
    // A text that does not fit the format yields an invalid time, which setTime() turns into
    // midnight; the date is kept.
    dateTime.setTime(QLocale().toTime(str, format));
    return dateTime;
}

// The format names the largest unit allowed, not a fixed one: 5000000 with "K" stays in kB, but
// with "G" it still reads "5 MB". Units are powers of 1000, and the divisors below count from x,
// which is already in kB.
QString Transform::storageSizeToString(qulonglong size, const QString& format, bool removeDecimalZero) {
    if (size < 1000) return QCoreApplication::translate("QCoreApplication", "%1 b").arg(size);
    const QString unit = format.toUpper();
    const double x = double(size) / 1000.0;
    if (x < 1000 || unit == u"K") {
        return QCoreApplication::translate("QCoreApplication", "%1 kB").arg(QLocale().toString(x, 'f', 0));
    }
    if (x / 1000 < 1000 || unit == u"M") {
        return QCoreApplication::translate("QCoreApplication", "%1 MB")
            .arg(doubleToString(x / 1000, 1, removeDecimalZero));
    }
    if (x / 1000000 < 1000 || unit == u"G") {
        return QCoreApplication::translate("QCoreApplication", "%1 GB")
            .arg(doubleToString(x / 1000000, 1, removeDecimalZero));
    }
    return QCoreApplication::translate("QCoreApplication", "%1 TB")
        .arg(doubleToString(x / 1000000000, 1, removeDecimalZero));
}

// The unit is chosen before rounding to a whole number, so 1500000 reads "2 Mbps".
QString Transform::speedToString(qlonglong size) {
    if (size < 0) return {};
    if (size < 1000) return QCoreApplication::translate("QCoreApplication", "%1 bps").arg(size);
    const QLocale locale;
    const double x = double(size) / 1000.0;
    if (x < 1000) return QCoreApplication::translate("QCoreApplication", "%1 Kbps").arg(locale.toString(x, 'f', 0));
    if (x / 1000 < 1000) {
        return QCoreApplication::translate("QCoreApplication", "%1 Mbps").arg(locale.toString(x / 1000, 'f', 0));
    }
    if (x / 1000000 < 1000) {
        return QCoreApplication::translate("QCoreApplication", "%1 Gbps").arg(locale.toString(x / 1000000, 'f', 0));
    }
    return QCoreApplication::translate("QCoreApplication", "%1 Tbps").arg(locale.toString(x / 1000000000, 'f', 0));
}

QString Transform::distanceToString(int meters) {
    switch (systemLocale.measurementSystem()) {
    case QLocale::MetricSystem:
        if (meters <= 1000) return QCoreApplication::translate("QCoreApplication", "%1 m").arg(meters);
        // A decimal appears only from 100 m past a whole kilometre: 2050 gives "2 km", 1100 gives
        // "1.1 km".
        return QCoreApplication::translate("QCoreApplication", "%1 km")
            .arg(QString::number(meters / 1000.0, 'f', meters % 1000 > 99 ? 1 : 0));
    case QLocale::ImperialUSSystem:
    case QLocale::ImperialUKSystem: {
        const long feet = std::lround(meters * 3.28084);
        if (feet < 5281) return QCoreApplication::translate("QCoreApplication", "%1 ft").arg(feet);
        // The same rule in feet: 528 is a tenth of a mile, so 5282 feet read "1 mi" and 5808 read
        // "1.1 mi".
        return QCoreApplication::translate("QCoreApplication", "%1 mi")
            .arg(QString::number(feet / 5280.0, 'f', feet % 5280 > 527 ? 1 : 0));
    }
    }
    return {};
}

QString Transform::priceToString(double value) {
    // Zero and negative prices also end here and give no text.
    if (value < 1e-15) return {};
    int decimals = 2;
    if (std::fmod(value, 1.0) == 0) {
        decimals = 0;
    } else if (std::fmod(value, 0.1) == 0) {
        decimals = 1;
    }
    return QString::number(value, 'f', decimals);
}

// An integer is taken as a QKeySequence::StandardKey and shown by the platform's first binding, if
// there is one; anything else is parsed as text and rewritten in native spelling.
QString Transform::keySequenceToString(const QVariant& sequence) {
    if (sequence.typeId() == QMetaType::Int) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::StandardKey(sequence.toInt()));
        return bindings.isEmpty() ? QString() : bindings.first().toString(QKeySequence::NativeText);
    }
    return QKeySequence(sequence.toString(), QKeySequence::NativeText).toString(QKeySequence::NativeText);
}

// Expects the QDataStream form of a pixmap as pixmapToBase64() writes it, not an encoded image
// file. Both sides use the stream's default version, so a change to one must be matched in the
// other.
QPixmap Transform::base64ToPixmap(const QString& base64) {
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QPixmap pixmap;
    if (bytes.isEmpty()) return pixmap;
    QDataStream stream(bytes);
    stream >> pixmap;
    return pixmap;
}

QString Transform::pixmapToBase64(const QPixmap& pixmap) {
    if (pixmap.isNull()) return {};
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << pixmap;
    return QString::fromLatin1(bytes.toBase64());
}

qulonglong Transform::countUnicodeSymbols(const QString& str) {
    return velmora::count_utf8_code_points(str.toStdString());
}

// False can also mean that the table is still empty, so an early answer should not be cached.
bool Transform::containsEmoji(const QString& str) {
    // The emoji table answers nothing until it has been filled (splitting would throw then).
    if (!velmora::Emoji::ByIndex(0)) return false;
    return !velmora::Emoji::splitEmoji(str.toStdString()).empty();
}

QString Transform::standaloneMonthName(int month, QLocale::FormatType type) {
    QString name = QLocale().standaloneMonthName(month, type);
    // The guard matters: a month outside the calendar gives an empty name, which has no first
    // character.
    if (!name.isEmpty()) name[0] = name.at(0).toUpper();
    return name;
}

// Never cuts: 1234 in two digits stays "1234".
QString Transform::numberToStringZeroPad(int number, int digitsNum) {
    // Filled on the left of the whole text, sign included: -5 in three digits is "0-5".
    return QString::number(number).rightJustified(digitsNum, u'0');
}

// Zero needs its own answer because its logarithm is infinite. Converting to double before taking
// the magnitude keeps the smallest int from overflowing; the sign is not counted, so -250 gives 3.
int Transform::countDigits(int number) {
    if (number == 0) return 1;
    return int(std::floor(std::log10(std::fabs(double(number))))) + 1;
}

bool Transform::usingAmPmFormat() {
    // Searches the system's time pattern for its AM/PM marker once; later calls reuse the result.
    static const bool amPm = systemLocale.timeFormat(QLocale::LongFormat).contains(QStringLiteral("ap"), Qt::CaseInsensitive);
    return amPm;
}

int Transform::timezoneOffset() { return timezoneOffsetMs(QDateTime::currentDateTime()); }

QDateTime Transform::timePointToDateTime(const std::chrono::system_clock::time_point& point) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(point.time_since_epoch()).count();
    // Fractions of a second are dropped, and the result is in local time.
    return QDateTime::fromSecsSinceEpoch(micros / 1000000);
}

}  // namespace Base
